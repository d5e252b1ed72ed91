#include "lump_sum_importer.h"

#include "ledger_files.h"
#include "person_file.h"

#include "common/code_page.h"
#include "common/user_interface.h"

TLDGRyczalt::TLDGRyczalt(QObject *owner)
    : TLDGZXDataImporter(owner)
    , m_year(Today().year() - 1)
    , m_uopFileName(QStringLiteral("dane_pr8.rek"))
    , m_person(LedgerFiles::kPersonRecordSize, '\0')
{
}

bool TLDGRyczalt::DoImport()
{
    QByteArray person;
    QString why;
    if (PersonFile::SelectPerson(LDGPath(), m_uopFileName, PersonKindsOf(m_importMode), PL(), m_caption, QString(),
                                 person, nullptr, &why)) {
        m_person = person;
        TRecordReader r(m_person);
        m_nip = LedgerText(PL(), r.clippedText(14, 13));
    }
    if (m_nip.trimmed().isEmpty())
        return fail(why);
    const QString fileName = LedgerFiles::LumpSumFileName(m_year);
    const TLedgerRecordFile file(LDGPath(), fileName, LedgerFiles::kLumpSumRecordSize);
    if (!file.exists())
        return fail(QStringLiteral("Nie można pobrać danych ryczałtu: w katalogu firmy %1 nie ma pliku ryczałtu za rok %2 "
                                   "(%3).")
                        .arg(LDGPath())
                        .arg(m_year)
                        .arg(fileName));
    if (!file.readable() && file.status() != TLedgerRecordFile::BadSize)
        throw ELedgerReadError(file.path());
    for (qsizetype i = 0; i < file.count(); ++i) {
        // The taxpayer is found by the NIP alone; only his own record must be whole.
        const QByteArray bytes = file.record(i);
        TRecordReader key(bytes);
        const QByteArray nip = key.text(91, 13);
        if (!key.ok())
            throw ELedgerReadError(file.path(), i + 1);
        if (!LedgerFiles::SameNip(LedgerText(PL(), nip), m_nip))
            continue;
        const auto record = ReadLumpSumRecord(bytes);
        if (!record)
            throw ELedgerReadError(file.path(), i + 1);
        WritePersonRecord(*this, m_person);
        writeLumpSum(*record);
        return true;
    }
    if (file.status() == TLedgerRecordFile::BadSize)
        throw ELedgerReadError(file.path());
    return fail(QStringLiteral("Nie można pobrać danych ryczałtu: w pliku %1 nie ma danych podatnika o NIP %2.")
                    .arg(file.path(), m_nip.trimmed()));
}

void TLDGRyczalt::writeLumpSum(const TLumpSumRecord &record)
{
    double sums[9] = {};
    for (int m = 1; m <= 12; ++m) {
        const TLumpSumMonth &month = record.months[m - 1];
        const int base = 200 + 100 * m;
        SetFloat(base, month.rate / 100.0);
        // The amounts at 380, 388, 396; 330, 322, 314, 306, 298, 338; 42, 34, 26, 18, 10; 50.
        const double values[15] = {month.third[0],  month.third[1],  month.third[2],  month.second[4], month.second[3],
                                   month.second[2], month.second[1], month.second[0], month.second[5], month.first[4],
                                   month.first[3],  month.first[2],  month.first[1],  month.first[0],  month.first[5]};
        for (int i = 0; i < 15; ++i)
            SetFloat(base + 1 + i, values[i]);
        // 2000: 396, 2001-2005: 42, 34, 26, 18, 10, 2006: 50, 2007: 388, 2008: 380.
        const double summed[9] = {month.third[2], month.first[4], month.first[3], month.first[2], month.first[1],
                                  month.first[0], month.first[5], month.third[1], month.third[0]};
        for (int i = 0; i < 9; ++i)
            sums[i] += summed[i];
    }
    for (int i = 0; i < 9; ++i)
        SetFloat(2000 + i, sums[i]);
}

TLDGRyczaltSpolka::TLDGRyczaltSpolka(QObject *owner) : TLDGRyczalt(owner) {}

bool TLDGRyczaltSpolka::CollectPartners()
{
    TLDGCompanyOwner partner;
    partner.setLDGPath(LDGPath());
    partner.setPL(PL());
    partner.setFieldShift(0);
    partner.setCaption(PartnerCaption());
    if (!partner.Execute()) {
        for (const QString &message : partner.messages())
            addMessage(message);
        return false;
    }
    m_picked = partner.personBuffer();
    TRecordReader picked(m_picked);
    setrNIP(LedgerText(PL(), picked.clippedText(14, 13)));
    const QByteArray pickedKey = PersonFile::NameKey(m_picked);
    // The walk sees deleted and negative-id owners too: a partner is known by the owner mark
    // and the name alone.
    partner.BeginRecords();
    for (qint64 number = 1; partner.NextRecord(); ++number) {
        const QByteArray &record = partner.personBuffer();
        TRecordReader r(record);
        if (r.word(9) == 0 || PersonFile::NameKey(record) == pickedKey)
            continue;
        if (!ReadPersonRecord(record))
            throw ELedgerReadError(LedgerFiles::LedgerFilePath(LDGPath(), partner.UOPFileName()), number,
                                   QStringLiteral("wspólnika ")
                                       + LedgerText(PL(), r.clippedText(40, 31) + ' ' + r.clippedText(72, 22)).trimmed());
        partner.setFieldShift(partner.FieldShift() + 200);
        partner.SetPersonRecord(record);
    }
    results() = partner.Results();
    return true;
}

bool TLDGRyczaltSpolka::DoImport()
{
    if (!CollectPartners())
        return false;
    setFieldShift(0);
    // Cancelling the second pick keeps the partner picked first, whose person values then
    // stand at 1-132 beside his lump-sum record.
    setPersonBuffer(m_picked);
    return TLDGRyczalt::DoImport();
}
