/*
 * Turns the ledger's person and PIT-11 records into the importer's numbered values.
 * WritePersonRecord parses a person record and writes each value through the typed setters,
 * placing the three address blocks just before value 120, or at the end when there is no value
 * 120, and then blanks the unused numbers. TLDGEmployee::DoImport runs the person window filtered
 * by import mode, keeps the chosen person and PIT-11 records, and writes both. BeginRecords and
 * NextRecord instead walk every record with a counter, and setYear keeps the PIT-11 file name in
 * step with the year.
 */
#include "person_importer.h"

#include "ledger_files.h"
#include "person_file.h"

#include "common/app_paths.h"
#include "common/user_interface.h"

namespace {
// Value numbers of the person record that the ledger leaves unused; they are written as
// empty texts, which takes away any line an earlier person left there.
constexpr int kUnusedPersonValues[] = {16, 33, 34, 35, 36, 37, 39, 40, 41, 42};
} // namespace

TPersonKinds PersonKindsOf(TLDGEmployee::TUOPImportMode mode)
{
    switch (mode) {
    case TLDGEmployee::uopBoss: return TPersonKinds::Owners;
    case TLDGEmployee::uopEmployee: return TPersonKinds::Employees;
    // uopAll, and any value outside the three modes, offers everybody.
    case TLDGEmployee::uopAll: break;
    }
    return TPersonKinds::Everybody;
}

void WritePersonRecord(TLDGZXDataImporter &importer, const QByteArray &record)
{
    const auto person = ReadPersonRecord(record);
    if (!person)
        throw ELedgerReadError(QStringLiteral("dane_pr8.rek"));
    bool addressesWritten = false;
    // Block i writes 13 texts from kAddressValueBase[i] onward, then its number at
    // kAddressValueBase[i] + 13.
    const auto writeAddresses = [&] {
        for (int i = 0; i < 3; ++i) {
            const TAddressBlock &block = person->addresses[i];
            for (int t = 0; t < 13; ++t)
                importer.SetString(kAddressValueBase[i] + t, block.texts[t]);
            importer.SetInteger(kAddressValueBase[i] + 13, block.number);
        }
        addressesWritten = true;
    };
    // Values go out in record order; the flag makes sure the addresses are written once only.
    for (const TRecordValue &v : person->values) {
        // The addresses lie between the short values and the long text 120.
        if (v.number == 120 && !addressesWritten)
            writeAddresses();
        switch (v.kind) {
        case TRecordValue::Text: importer.SetString(v.number, v.text); break;
        // An unset character byte is no character.
        case TRecordValue::Character: importer.SetString(v.number, v.text == QByteArray(1, '\0') ? QByteArray() : v.text); break;
        case TRecordValue::Integer: importer.SetInteger(v.number, v.integer); break;
        case TRecordValue::Amount: importer.SetFloat(v.number, v.amount); break;
        case TRecordValue::Date: importer.SetString(v.number, FormatLedgerDate(v.date).toLatin1()); break;
        }
    }
    if (!addressesWritten)
        writeAddresses();
    for (int number : kUnusedPersonValues)
        importer.SetString(number, QByteArray());
}

// Both buffers start all-zero at their full record sizes. The year goes through setYear so that
// the PIT-11 file name is set too, defaulting to the year before today.
TLDGEmployee::TLDGEmployee(QObject *owner)
    : TLDGZXDataImporter(owner)
    , m_uopFileName(QStringLiteral("dane_pr8.rek"))
    , m_person(LedgerFiles::kPersonRecordSize, '\0')
    , m_pit11(LedgerFiles::kPit11RecordSize, '\0')
{
    setLDGPath(HomeDir() + QStringLiteral("ldg_2008"));
    setYear(Today().year() - 1);
}

void TLDGEmployee::setYear(int year)
{
    m_year = year;
    // Overwrites any PIT11FileName set earlier, so a custom file name must be set after the year.
    m_pit11FileName = LedgerFiles::Pit11FileName(year);
}

void TLDGEmployee::SetPersonRecord(const QByteArray &record)
{
    WritePersonRecord(*this, record);
}

void TLDGEmployee::SetPit11Record(const QByteArray &record)
{
    const auto pit = ReadPit11Record(record);
    if (!pit)
        throw ELedgerReadError(m_pit11FileName);
    SetString(6000, FormatLedgerDate(pit->from).toLatin1());
    SetString(6001, FormatLedgerDate(pit->to).toLatin1());
    SetInteger(6002, pit->word6002);
    // Value number 5000 + 10 × row + column: row 2, column 3 gives 5023; rows 0–13 and columns 1–8
    // span 5001–5138.
    for (int row = 0; row < 14; ++row)
        for (int column = 1; column <= 8; ++column)
            SetFloat(5000 + 10 * row + column, pit->amounts[row][column - 1]);
    SetInteger(6003, pit->word6003);
    SetString(6004, FormatLedgerDate(pit->date6004).toLatin1());
    // A negative flag is written as the integer -1; otherwise its byte is written as a boolean.
    if (pit->flag6005 < 0)
        SetInteger(6005, -1);
    else
        SetBoolean(6005, quint8(pit->flag6005));
}

bool TLDGEmployee::BeginRecords()
{
    m_counter = 0;
    // Count gives -1 for a missing file, which makes this false.
    return PersonFile::Count(LDGPath(), m_uopFileName) >= 0;
}

bool TLDGEmployee::NextRecord()
{
    // The count is taken again at every step, so a file that shrinks or disappears (-1) ends the
    // walk.
    if (m_counter >= PersonFile::Count(LDGPath(), m_uopFileName))
        return false;
    m_person = PersonFile::ReadRecord(LDGPath(), m_uopFileName, m_counter);
    ++m_counter;
    return true;
}

bool TLDGEmployee::DoImport()
{
    QByteArray person;
    QByteArray pit11;
    QString why;
    // After a cancel, why is empty, so fail gets an empty message.
    if (!PersonFile::SelectPerson(LDGPath(), m_uopFileName, PersonKindsOf(m_importMode), PL(), m_caption,
                                  m_pit11FileName, person, &pit11, &why))
        return fail(why);
    // The buffers change only after a successful pick; if SetPersonRecord then throws, m_person
    // already holds the new record.
    m_person = person;
    m_pit11 = pit11;
    SetPersonRecord(m_person);
    SetPit11Record(m_pit11);
    return true;
}

TLDGCompanyOwner::TLDGCompanyOwner(QObject *owner) : TLDGEmployee(owner)
{
    setImportMode(uopBoss);
}

TLDGEmployeeOwner::TLDGEmployeeOwner(QObject *owner) : TLDGEmployee(owner)
{
    setImportMode(uopAll);
}
