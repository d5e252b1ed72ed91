#include "ledger_files.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/ini_file.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace LedgerFiles {

QString DefaultLedgerRoot()
{
    return HomeDir() + QStringLiteral("ldg_zx");
}

QString LedgerFilePath(const QString &directory, const QString &fileName)
{
    return ResolvePath(IncludeTrailingBackslash(ToLinuxPath(directory)) + fileName);
}

bool LedgerFileExists(const QString &directory, const QString &fileName)
{
    return QFileInfo(LedgerFilePath(directory, fileName)).isFile();
}

QString LedgerMonthFileName(int year, int month)
{
    return QString::number(year) + QStringLiteral("ldg.") + QString::number(month);
}

QString Pit11FileName(int year)
{
    return QString::number(year) + QStringLiteral("p11p.15");
}

QString LumpSumFileName(int year)
{
    return QString::number(year) + QStringLiteral("_p28.rek");
}

QString Pit5FileName(int year, int version)
{
    const int suffix = version == 15 ? 13 : version;
    return QString::number(year) + QStringLiteral("P5.") + QString::number(suffix);
}

QString NormalizeNip(const QString &nip)
{
    QString out = nip;
    out.remove(QLatin1Char('-'));
    return out;
}

bool SameNip(const QString &a, const QString &b)
{
    return NormalizeNip(a) == NormalizeNip(b);
}

} // namespace LedgerFiles

QString FormatLedgerDate(const TLedgerDate &date)
{
    if (date.day < 1 || date.day > 31 || date.month < 1 || date.month > 12 || date.year < 1800 || date.year > 2500)
        return QStringLiteral("  .  .    ");
    return QStringLiteral("%1.%2.%3")
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.year, 4, 10, QLatin1Char('0'));
}

// --- TRecordReader -------------------------------------------------------------------

bool TRecordReader::fits(qsizetype offset, qsizetype count)
{
    if (!m_ok)
        return false;
    if (offset < 0 || count < 0 || offset > m_data.size() || count > m_data.size() - offset) {
        m_ok = false;
        return false;
    }
    return true;
}

quint8 TRecordReader::byte(qsizetype offset)
{
    return fits(offset, 1) ? static_cast<quint8>(m_data[offset]) : 0;
}

quint16 TRecordReader::word(qsizetype offset)
{
    return fits(offset, 2) ? qFromLittleEndian<quint16>(m_data.constData() + offset) : 0;
}

qint64 TRecordReader::id(qsizetype offset)
{
    return fits(offset, 8) ? qFromLittleEndian<qint64>(m_data.constData() + offset) : 0;
}

double TRecordReader::amount(qsizetype offset)
{
    if (!fits(offset, 8))
        return 0;
    const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // The ledger never writes one; formatted, it would reach a form as ".na" or ".in".
    if (!std::isfinite(value)) {
        m_ok = false;
        return 0;
    }
    return value;
}

TLedgerDate TRecordReader::date(qsizetype offset)
{
    TLedgerDate d;
    if (!fits(offset, 4))
        return d;
    d.day = byte(offset);
    d.month = byte(offset + 1);
    d.year = word(offset + 2);
    return d;
}

QByteArray TRecordReader::text(qsizetype offset, int capacity)
{
    if (!fits(offset, qsizetype(capacity) + 1))
        return QByteArray();
    const int length = static_cast<quint8>(m_data[offset]);
    if (length > capacity) {
        m_ok = false;
        return QByteArray();
    }
    return m_data.mid(offset + 1, length);
}

QByteArray TRecordReader::clippedText(qsizetype offset, int capacity)
{
    if (!fits(offset, qsizetype(capacity) + 1))
        return QByteArray();
    const int length = qMin(int(static_cast<quint8>(m_data[offset])), capacity);
    return m_data.mid(offset + 1, length);
}

QByteArray TRecordReader::bytes(qsizetype offset, qsizetype count)
{
    return fits(offset, count) ? m_data.mid(offset, count) : QByteArray();
}

// --- TLedgerRecordFile ---------------------------------------------------------------

TLedgerRecordFile::TLedgerRecordFile(const QString &directory, const QString &fileName, int recordSize)
    : m_path(LedgerFiles::LedgerFilePath(directory, fileName))
    , m_recordSize(recordSize > 0 ? recordSize : 1)
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        m_status = Missing;
        return;
    }
    QFile f(m_path);
    if (!info.isFile() || info.size() > kMaxFileSize || !f.open(QIODevice::ReadOnly)) {
        m_status = Unreadable;
        return;
    }
    // The size was checked above; a file that grew meanwhile is refused rather than read on.
    // (Reading with the bound as the length would make room for the whole bound each time.)
    m_data = f.readAll();
    if (m_data.size() > kMaxFileSize) {
        m_data.clear();
        m_status = Unreadable;
        return;
    }
    m_status = m_data.size() % m_recordSize == 0 ? Ok : BadSize;
}

qsizetype TLedgerRecordFile::count() const
{
    return m_data.size() / m_recordSize;
}

QByteArray TLedgerRecordFile::record(qsizetype index) const
{
    if (index < 0 || index >= count())
        return QByteArray();
    return m_data.mid(index * m_recordSize, m_recordSize);
}

// --- records -------------------------------------------------------------------------

std::optional<TCompanyListRecord> ReadCompanyListRecord(const QByteArray &record)
{
    TRecordReader r(record);
    TCompanyListRecord out;
    if (record.size() != LedgerFiles::kCompanyListRecordSize)
        return std::nullopt;
    out.name = r.text(0, 31);
    out.directory = r.text(32, 8);
    if (!r.ok())
        return std::nullopt;
    return out;
}

bool ReadCompanyList(const QString &root, const QString &listFile, int codePage, QList<TLedgerCompany> &companies,
                     QList<qint64> *damaged)
{
    companies.clear();
    if (damaged)
        damaged->clear();
    const TLedgerRecordFile file(root, listFile, LedgerFiles::kCompanyListRecordSize);
    if (!file.readable() && file.status() != TLedgerRecordFile::BadSize)
        return false;
    companies.reserve(file.count());
    bool whole = true;
    const auto passOver = [&](qint64 number) {
        whole = false;
        if (damaged)
            damaged->append(number);
    };
    for (qsizetype i = 0; i < file.count(); ++i) {
        const auto rec = ReadCompanyListRecord(file.record(i));
        if (rec)
            companies.append({LedgerText(codePage, rec->name), LedgerText(codePage, rec->directory)});
        else
            passOver(i + 1);
    }
    if (file.status() == TLedgerRecordFile::BadSize)
        passOver(file.count() + 1);
    return whole;
}

QStringList CompanyListDamageReport(const QString &root, const QString &listFile, const QList<qint64> &damaged)
{
    const QString path = LedgerFiles::LedgerFilePath(root, listFile);
    QStringList lines;
    for (const qint64 record : damaged)
        lines << QStringLiteral("Lista firm LDG_ZX %1: rekord nr %2 jest uszkodzony, firmy z niego nie pokazano.")
                     .arg(path)
                     .arg(record);
    return lines;
}

ELedgerReadError::ELedgerReadError(const QString &path)
    : std::runtime_error(path.toStdString())
    , m_message(QStringLiteral("Nie można odczytać pliku %1: plik jest uszkodzony.").arg(path))
{
}

ELedgerReadError::ELedgerReadError(const QString &path, qint64 record, const QString &subject)
    : std::runtime_error(path.toStdString())
    , m_message(subject.isEmpty()
                    ? QStringLiteral("Rekord nr %1 w pliku %2 jest uszkodzony; nie pobrano z niego danych.").arg(record).arg(path)
                    : QStringLiteral("Dane %1 (rekord nr %2 w pliku %3) są uszkodzone; nie pobrano ich.")
                          .arg(subject)
                          .arg(record)
                          .arg(path))
{
}

std::optional<TAddressBlock> ReadAddressBlock(const QByteArray &record, qsizetype offset)
{
    static const struct
    {
        int offset;
        int capacity;
    } kTexts[13] = {{0, 18},   {19, 22},  {42, 26},  {69, 30},  {100, 7},  {108, 7}, {116, 26},
                    {143, 6},  {150, 26}, {177, 5},  {183, 12}, {196, 12}, {209, 12}};
    TRecordReader r(record);
    TAddressBlock block;
    for (int i = 0; i < 13; ++i)
        block.texts[i] = r.text(offset + kTexts[i].offset, kTexts[i].capacity);
    block.number = r.word(offset + 222);
    if (!r.ok())
        return std::nullopt;
    return block;
}

namespace {

struct TPersonField
{
    int offset;
    TRecordValue::TKind kind;
    int capacity; // texts; 1 byte, 2 word for integers
    int number;
};

// The person record's values in record order, addresses apart.
const TPersonField kPersonFields[] = {
    {9, TRecordValue::Integer, 2, 122},    {14, TRecordValue::Text, 13, 1},      {28, TRecordValue::Text, 11, 2},
    {40, TRecordValue::Text, 31, 3},       {72, TRecordValue::Text, 22, 4},      {95, TRecordValue::Text, 22, 5},
    {118, TRecordValue::Text, 22, 6},      {141, TRecordValue::Text, 22, 7},     {164, TRecordValue::Date, 0, 8},
    {168, TRecordValue::Text, 40, 9},      {209, TRecordValue::Date, 0, 10},     {213, TRecordValue::Date, 0, 11},
    {217, TRecordValue::Integer, 1, 12},   {219, TRecordValue::Text, 31, 13},    {251, TRecordValue::Text, 22, 14},
    {274, TRecordValue::Integer, 2, 15},   {276, TRecordValue::Character, 0, 17}, {277, TRecordValue::Text, 16, 18},
    {294, TRecordValue::Integer, 2, 22},   {296, TRecordValue::Integer, 2, 23},  {298, TRecordValue::Date, 0, 24},
    {302, TRecordValue::Integer, 2, 25},   {304, TRecordValue::Date, 0, 26},     {308, TRecordValue::Integer, 2, 27},
    {310, TRecordValue::Date, 0, 28},      {314, TRecordValue::Date, 0, 29},     {318, TRecordValue::Date, 0, 30},
    {322, TRecordValue::Date, 0, 31},      {326, TRecordValue::Amount, 0, 32},   {334, TRecordValue::Text, 7, 38},
    {342, TRecordValue::Text, 9, 43},      {352, TRecordValue::Date, 0, 44},     {356, TRecordValue::Date, 0, 45},
    {360, TRecordValue::Text, 3, 46},      {364, TRecordValue::Text, 23, 47},    {388, TRecordValue::Date, 0, 48},
    {400, TRecordValue::Integer, 2, 49},   {402, TRecordValue::Integer, 2, 50},  {404, TRecordValue::Date, 0, 51},
    {426, TRecordValue::Character, 0, 130}, {427, TRecordValue::Text, 36, 131},  {464, TRecordValue::Text, 48, 132},
    {513, TRecordValue::Text, 70, 121},    {1256, TRecordValue::Text, 255, 120}, {1708, TRecordValue::Integer, 2, 129},
    {1743, TRecordValue::Integer, 2, 123}, {1777, TRecordValue::Date, 0, 124},   {1781, TRecordValue::Date, 0, 125},
    {1785, TRecordValue::Date, 0, 126},    {1789, TRecordValue::Text, 3, 127},   {1793, TRecordValue::Integer, 2, 128},
};

constexpr qsizetype kAddressOffsets[3] = {584, 808, 1032};
// The seventh text of the second address: its length byte.
constexpr qsizetype kSecondAddressCityLength = 808 + 116;

} // namespace

std::optional<TPersonRecord> ReadPersonRecord(const QByteArray &source, bool secondAddressFromFirst)
{
    if (source.size() != LedgerFiles::kPersonRecordSize)
        return std::nullopt;
    QByteArray record = source;
    if (secondAddressFromFirst && record[kSecondAddressCityLength] == 0)
        std::memcpy(record.data() + kAddressOffsets[1], record.constData() + kAddressOffsets[0],
                    LedgerFiles::kAddressBlockSize);
    TRecordReader r(record);
    TPersonRecord p;
    p.id = r.id(0);
    p.deleted = r.byte(8);
    p.owner = r.word(9);
    for (const TPersonField &f : kPersonFields) {
        TRecordValue v;
        v.number = f.number;
        v.kind = f.kind;
        switch (f.kind) {
        case TRecordValue::Text: v.text = r.text(f.offset, f.capacity); break;
        case TRecordValue::Character: v.text = r.bytes(f.offset, 1); break;
        case TRecordValue::Integer: v.integer = f.capacity == 1 ? r.byte(f.offset) : r.word(f.offset); break;
        case TRecordValue::Amount: v.amount = r.amount(f.offset); break;
        case TRecordValue::Date: v.date = r.date(f.offset); break;
        }
        p.values.append(v);
        switch (f.number) {
        case 1: p.nip = v.text; break;
        case 3: p.surname = v.text; break;
        case 4: p.firstName = v.text; break;
        case 5: p.secondName = v.text; break;
        default: break;
        }
    }
    if (!r.ok())
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        const auto block = ReadAddressBlock(record, kAddressOffsets[i]);
        if (!block)
            return std::nullopt;
        p.addresses[i] = *block;
    }
    return p;
}

std::optional<TPit11Record> ReadPit11Record(const QByteArray &record)
{
    if (record.size() != LedgerFiles::kPit11RecordSize)
        return std::nullopt;
    TRecordReader r(record);
    TPit11Record p;
    p.id = r.id(0);
    p.from = r.date(8);
    p.to = r.date(12);
    p.word6002 = r.word(16);
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 8; ++col)
            p.amounts[row][col] = r.amount(18 + (row * 8 + col) * 8);
    p.word6003 = r.word(930);
    p.date6004 = r.date(932);
    const bool datesEmpty = r.bytes(8, 8) == QByteArray(8, '\0');
    p.flag6005 = datesEmpty ? -1 : (r.byte(936) == 1 ? 1 : 0);
    if (!r.ok())
        return std::nullopt;
    return p;
}

std::optional<TLedgerEntry> ReadLedgerEntryRecord(const QByteArray &record)
{
    if (record.size() != LedgerFiles::kLedgerEntryRecordSize)
        return std::nullopt;
    TRecordReader r(record);
    TLedgerEntry e;
    e.column[0] = r.byte(352);
    e.amount[0] = r.amount(353);
    e.column[1] = r.byte(361);
    e.amount[1] = r.amount(362);
    if (!r.ok())
        return std::nullopt;
    return e;
}

std::optional<TLumpSumRecord> ReadLumpSumRecord(const QByteArray &record)
{
    if (record.size() != LedgerFiles::kLumpSumRecordSize)
        return std::nullopt;
    TRecordReader r(record);
    TLumpSumRecord l;
    l.nip = r.text(91, 13);
    for (int m = 0; m < 12; ++m) {
        const qsizetype base = 393 + 490 * m;
        TLumpSumMonth &month = l.months[m];
        month.rate = r.word(base);
        for (int i = 0; i < 6; ++i) {
            month.first[i] = r.amount(base + 10 + 8 * i);
            month.second[i] = r.amount(base + 298 + 8 * i);
        }
        for (int i = 0; i < 3; ++i)
            month.third[i] = r.amount(base + 380 + 8 * i);
    }
    if (!r.ok())
        return std::nullopt;
    return l;
}

int Pit5RecordSize(int version)
{
    switch (version) {
    case 10: case 12: case 13: case 15: return LedgerFiles::kPit5RecordSize;
    case 11: return LedgerFiles::kPit5v11RecordSize;
    default: return 0;
    }
}

std::optional<TPit5Key> ReadPit5Key(const QByteArray &record, int version)
{
    const int size = Pit5RecordSize(version);
    if (size == 0 || record.size() != size)
        return std::nullopt;
    TRecordReader r(record);
    TPit5Key k;
    k.nip = r.text(91, 13);
    if (version == 13 || version == 15)
        k.kind = r.byte(13929);
    if (!r.ok())
        return std::nullopt;
    return k;
}

bool ReadLedgerIni(const QString &companyDirectory, int codePage, TIniFile &ini)
{
    return ReadLedgerIni(companyDirectory, QStringLiteral("firmatxt.ini"), codePage, ini);
}

bool ReadLedgerIni(const QString &companyDirectory, const QString &fileName, int codePage, TIniFile &ini)
{
    ini.parse(QString());
    const QString path = LedgerFiles::LedgerFilePath(companyDirectory, fileName);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > TLedgerRecordFile::kMaxFileSize)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    ini.parse(LedgerText(codePage, f.readAll()));
    return true;
}
