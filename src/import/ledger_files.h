#pragma once
// The DOS ledger's data files, read only: where they lie, how they are named, their
// fixed-size little-endian records and the value formats inside them. Every read is
// checked: a short file, a record cut off or a length byte beyond its capacity is an
// error value, never a read past the buffer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TIniFile;

namespace LedgerFiles {

// Record sizes of the files of a company directory.
constexpr int kCompanyListRecordSize = 103;
constexpr int kAddressBlockSize = 224;
constexpr int kPersonRecordSize = 2048;
constexpr int kPit11RecordSize = 1024;
constexpr int kLedgerEntryRecordSize = 384;
constexpr int kLumpSumRecordSize = 13952;
constexpr int kPit5RecordSize = 13952;
constexpr int kPit5v11RecordSize = 13696;

// The ledger root used when none is configured.
QString DefaultLedgerRoot();
// A file of the ledger's directory, found without regard to the case of its name (the
// files come from a DOS system). directory may end in "/" or "\".
QString LedgerFilePath(const QString &directory, const QString &fileName);
bool LedgerFileExists(const QString &directory, const QString &fileName);

// year + "ldg." + month, month without leading zero.
QString LedgerMonthFileName(int year, int month);
QString Pit11FileName(int year);
QString LumpSumFileName(int year);
// version 10, 11, 12, 13 or 15 (13 and 15 share the file "P5.13").
QString Pit5FileName(int year, int version);

// A tax number without its "-" marks; two NIPs are the same when these are equal.
QString NormalizeNip(const QString &nip);
bool SameNip(const QString &a, const QString &b);

} // namespace LedgerFiles

struct TLedgerDate
{
    quint8 day = 0;
    quint8 month = 0;
    quint16 year = 0;
};
// "dd.mm.yyyy" for a plausible date, otherwise "  .  .    ".
QString FormatLedgerDate(const TLedgerDate &date);

// A checked cursor over one record's bytes. Every read at a position that does not fit
// the record fails; the first failure sticks, so a caller may read a whole record and ask
// ok() once. Values read after a failure are zero or empty.
class TRecordReader
{
public:
    explicit TRecordReader(const QByteArray &record) : m_data(record) {}

    bool ok() const { return m_ok; }
    qsizetype size() const { return m_data.size(); }

    quint8 byte(qsizetype offset);
    quint16 word(qsizetype offset);
    qint64 id(qsizetype offset);
    // An amount that is no number (NaN, an infinity) is a damaged record.
    double amount(qsizetype offset);
    TLedgerDate date(qsizetype offset);
    // text[capacity]: a length byte and capacity character bytes; a length byte larger
    // than the capacity is a damaged record.
    QByteArray text(qsizetype offset, int capacity);
    // The same text for a list that must show every record: a length byte larger than the
    // capacity is cut to the capacity (never read past it) instead of failing.
    QByteArray clippedText(qsizetype offset, int capacity);
    QByteArray bytes(qsizetype offset, qsizetype count);

private:
    bool fits(qsizetype offset, qsizetype count);
    QByteArray m_data;
    bool m_ok = true;
};

// A file of fixed-size records, read whole. A missing file is no error (it holds no
// record); a size that is not a multiple of the record size is.
class TLedgerRecordFile
{
public:
    enum TStatus { Ok, Missing, Unreadable, BadSize };

    TLedgerRecordFile(const QString &directory, const QString &fileName, int recordSize);

    TStatus status() const { return m_status; }
    bool exists() const { return m_status != Missing; }
    // Ok or Missing.
    bool readable() const { return m_status == Ok || m_status == Missing; }
    // The whole records, in file order (the records before a cut-off end, too).
    qsizetype count() const;
    QByteArray record(qsizetype index) const;
    QString path() const { return m_path; }

    // Files larger than this are refused as unreadable rather than read into memory.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

private:
    QString m_path;
    int m_recordSize;
    TStatus m_status = Missing;
    QByteArray m_data;
};

// ---- records ----

struct TCompanyListRecord
{
    QByteArray name;      // text[31], ledger code page
    QByteArray directory; // text[8]
};
std::optional<TCompanyListRecord> ReadCompanyListRecord(const QByteArray &record);
// The company list "spisfirm.dat" (or listFile) of a ledger root, names converted from the
// code page. Missing file: an empty list and true. A damaged record (a length byte beyond
// its text) is passed over, since the records have a fixed size and the next one starts
// where it always does: false, every readable company, and in damaged the numbers of the
// records passed over (from 1; a cut-off end counts as one more record).
struct TLedgerCompany
{
    QString name;
    QString directory;
};
bool ReadCompanyList(const QString &root, const QString &listFile, int codePage, QList<TLedgerCompany> &companies,
                     QList<qint64> *damaged = nullptr);
// The lines a damaged company list leaves in the error log, one per record passed over.
QStringList CompanyListDamageReport(const QString &root, const QString &listFile, const QList<qint64> &damaged);

// One value of a person record as the importers write it: value number and text (or an
// integer, an amount, a date, already formatted). Texts are still in the ledger's code page.
struct TRecordValue
{
    enum TKind { Text, Integer, Amount, Date, Character };
    int number = 0;
    TKind kind = Text;
    QByteArray text;  // Text and Character
    qint64 integer = 0;
    double amount = 0;
    TLedgerDate date;
};

struct TAddressBlock
{
    QByteArray texts[13];
    quint16 number = 0;
};
std::optional<TAddressBlock> ReadAddressBlock(const QByteArray &record, qsizetype offset);

struct TPersonRecord
{
    qint64 id = 0;
    quint8 deleted = 0;
    quint16 owner = 0;
    QByteArray nip;
    QByteArray surname;
    QByteArray firstName;
    QByteArray secondName;
    // Every value of the record with its value number, in record order (addresses included).
    QList<TRecordValue> values;
    TAddressBlock addresses[3];
    bool listed() const { return id >= 0 && deleted == 0; }
};
// The person record; when secondAddressFromFirst is set and the seventh text of the second
// address is empty, the second address is a copy of the first (as the person window does).
std::optional<TPersonRecord> ReadPersonRecord(const QByteArray &record, bool secondAddressFromFirst = false);
// Value numbers of the address blocks.
constexpr int kAddressValueBase[3] = {60, 80, 100};

struct TPit11Record
{
    qint64 id = 0;
    TLedgerDate from;
    TLedgerDate to;
    quint16 word6002 = 0;
    double amounts[14][8] = {};
    quint16 word6003 = 0;
    TLedgerDate date6004;
    // 1, 0, or -1 when both dates are all zero.
    int flag6005 = -1;
};
std::optional<TPit11Record> ReadPit11Record(const QByteArray &record);

struct TLedgerEntry
{
    quint8 column[2] = {};
    double amount[2] = {};
    // Column numbers above this mean "no amount here".
    static constexpr int kLastColumn = 20;
};
std::optional<TLedgerEntry> ReadLedgerEntryRecord(const QByteArray &record);

struct TLumpSumMonth
{
    quint16 rate = 0; // hundredths of a percent
    double first[6] = {};
    double second[6] = {};
    double third[3] = {};
};
struct TLumpSumRecord
{
    QByteArray nip;
    TLumpSumMonth months[12];
};
std::optional<TLumpSumRecord> ReadLumpSumRecord(const QByteArray &record);

// The key fields every PIT-5 layout shares; kind only in layouts 13 and 15 (else -1).
struct TPit5Key
{
    QByteArray nip;
    int kind = -1;
};
std::optional<TPit5Key> ReadPit5Key(const QByteArray &record, int version);
// Record size of a PIT-5 layout version, 0 for an unknown version.
int Pit5RecordSize(int version);

// "firmatxt.ini" of a company directory, read in the ledger's code page. False when the
// file is missing or unreadable (ini is then empty).
bool ReadLedgerIni(const QString &companyDirectory, int codePage, TIniFile &ini);
// Another INI file of the company directory, read the same way.
bool ReadLedgerIni(const QString &companyDirectory, const QString &fileName, int codePage, TIniFile &ini);

#include <stdexcept>

// A ledger file that cannot be read as its layout says (cut off, damaged, unreadable), or
// one damaged record of it. The importers throw it from deep inside a run; Execute turns
// it into "not done" and tells the user what message() says.
class ELedgerReadError : public std::runtime_error
{
public:
    explicit ELedgerReadError(const QString &path);
    // record counts from 1, as the user counts; subject says whose the record is, in the
    // genitive ("osoby Kowalski Jan"), when that is known.
    ELedgerReadError(const QString &path, qint64 record, const QString &subject = QString());

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
