/*
 * Reads the ledger's person file, which holds fixed-size records. List reads the file a chunk of
 * records at a time, keeps the records offered for the requested kinds, builds each one's display
 * name, converts it to Windows-1250 and sorts the rows by those bytes. SelectPerson shows that
 * list in the pick window and rereads the chosen record by its number. It checks that the record
 * is whole, can look up its PIT-11 record by id, and fills an empty second address from the first.
 * Count and ReadRecord let callers walk the file record by record, and read failures throw
 * ELedgerReadError.
 */
#include "person_file.h"

#include "import_dialogs.h"
#include "ledger_files.h"

#include "common/code_page.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// List's chunk arithmetic and every offset below assume records of exactly this size.
constexpr int kRecord = LedgerFiles::kPersonRecordSize;
// The length byte of the second address's place: empty means "same as the first".
constexpr qsizetype kSecondAddressPlace = 808 + 116;
constexpr qsizetype kFirstAddress = 584;
constexpr qsizetype kSecondAddress = 808;
// Records read at a time while listing, so a large file never sits in memory whole.
constexpr qint64 kListChunk = 512;

QString pathOf(const QString &directory, const QString &fileName)
{
    return LedgerFiles::LedgerFilePath(directory, fileName);
}

// Only shortens: a text already within the length is left as it is.
void cut(QByteArray &text, qsizetype length)
{
    if (text.size() > length)
        text.truncate(length);
}

// Surname, blank, first name, blank, second first name, blank, cut after every step as the
// ledger's list does.
QByteArray listName(TRecordReader &r)
{
    // Each cut caps the running length, so the finished name, trailing blank included, never
    // exceeds 78 bytes.
    QByteArray name = r.clippedText(40, 31);
    name += ' ';
    cut(name, 32);
    name += r.clippedText(72, 22);
    cut(name, 54);
    name += ' ';
    cut(name, 55);
    name += r.clippedText(95, 22);
    cut(name, 77);
    name += ' ';
    cut(name, 78);
    return name;
}

// A record is offered only when its id at offset 0 is non-negative and byte 8 is zero; the word at
// offset 9 then tells owners (non-zero) from employees (zero).
bool offered(TRecordReader &r, TPersonKinds kinds)
{
    if (r.id(0) < 0 || r.byte(8) != 0)
        return false;
    const quint16 owner = r.word(9);
    switch (kinds) {
    case TPersonKinds::Owners: return owner != 0;
    case TPersonKinds::Employees: return owner == 0;
    case TPersonKinds::Everybody: return true;
    }
    // Reached only for a kinds value outside the three enumerators; such a value lists everybody.
    return true;
}

} // namespace

namespace PersonFile {

QString DefaultCaption()
{
    return QStringLiteral("Wybierz...");
}

// A missing file is reported by directory and file name; in every other case the message names the
// full path and the kind.
QString NobodyListed(const QString &directory, const QString &fileName, TPersonKinds kinds)
{
    const QString path = pathOf(directory, fileName);
    if (!QFileInfo::exists(path))
        return QStringLiteral("Nie można pobrać danych osoby: w katalogu firmy %1 nie ma pliku osób %2.")
            .arg(directory, fileName);
    switch (kinds) {
    case TPersonKinds::Employees:
        return QStringLiteral("Nie można pobrać danych pracownika: plik osób %1 nie podaje żadnego pracownika.").arg(path);
    case TPersonKinds::Owners:
        return QStringLiteral("Nie można pobrać danych właściciela: plik osób %1 nie podaje żadnego właściciela firmy.")
            .arg(path);
    case TPersonKinds::Everybody: break;
    }
    return QStringLiteral("Nie można pobrać danych osoby: plik osób %1 nie podaje żadnej osoby.").arg(path);
}

// A missing path gives an empty list, but a path that exists and is not a regular file, or cannot
// be opened, throws.
QList<TPersonListRow> List(const QString &directory, const QString &fileName, TPersonKinds kinds, int codePage)
{
    QList<TPersonListRow> rows;
    const QString path = pathOf(directory, fileName);
    const QFileInfo info(path);
    if (!info.exists())
        return rows;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw ELedgerReadError(path);
    // Counts every record across chunks, offered or not, so each row's number is the record's
    // index in the whole file, which ReadRecord later seeks to.
    qint64 number = 0;
    for (;;) {
        // For example, a file of 1300 records is read as 512, 512 and 276; the short third chunk
        // ends the loop. With exactly 1024 records, a third read comes back empty instead.
        const QByteArray chunk = file.read(kListChunk * kRecord);
        if (chunk.isEmpty())
            break;
        // A cut-off last record is a damaged file, as the ledger's own reader finds it.
        if (chunk.size() % kRecord != 0)
            throw ELedgerReadError(path);
        for (qsizetype at = 0; at < chunk.size(); at += kRecord, ++number) {
            // Wraps the chunk's bytes without copying them; the chunk stays alive for the whole
            // inner loop.
            TRecordReader one(QByteArray::fromRawData(chunk.constData() + at, kRecord));
            if (offered(one, kinds))
                rows.append({ConvertCodePage(codePage, LedgerCodePage::kWindows1250, listName(one)), number});
        }
        if (chunk.size() < kListChunk * kRecord)
            break;
    }
    // A failed read also returns an empty chunk and ends the loop like the end of the file, so the
    // error is checked here.
    if (file.error() != QFileDevice::NoError)
        throw ELedgerReadError(path);
    // Compares the converted bytes; stable_sort keeps file order among equal names.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TPersonListRow &a, const TPersonListRow &b) { return a.name < b.name; });
    return rows;
}

qint64 Count(const QString &directory, const QString &fileName)
{
    const QFileInfo info(pathOf(directory, fileName));
    if (!info.exists())
        return -1;
    // Integer division drops a cut-off tail: two and a half records' worth of bytes counts as 2.
    return info.size() / kRecord;
}

QByteArray ReadRecord(const QString &directory, const QString &fileName, qint64 index)
{
    const QString path = pathOf(directory, fileName);
    QFile file(path);
    // Opens the file afresh on every call. An index past the end seeks successfully but then reads
    // short and throws below.
    if (index < 0 || !file.open(QIODevice::ReadOnly) || !file.seek(index * kRecord))
        throw ELedgerReadError(path);
    const QByteArray record = file.read(kRecord);
    if (record.size() != kRecord)
        throw ELedgerReadError(path);
    return record;
}

QByteArray FindPit11(const QString &directory, const QString &fileName, qint64 id)
{
    const TLedgerRecordFile file(directory, fileName, LedgerFiles::kPit11RecordSize);
    // A file that is not readable for any reason other than a bad size throws at once. A bad-size
    // file is still searched through its whole records.
    if (!file.readable() && file.status() != TLedgerRecordFile::BadSize)
        throw ELedgerReadError(file.path());
    for (qsizetype i = 0; i < file.count(); ++i) {
        const QByteArray record = file.record(i);
        TRecordReader r(record);
        // The first record with the id wins; later records of the same id are never looked at.
        if (r.id(0) != id)
            continue;
        // The record number in the error is one-based.
        if (!ReadPit11Record(record))
            throw ELedgerReadError(file.path(), i + 1);
        return record;
    }
    // The search reached the cut-off end of the file without finding the person.
    if (file.status() == TLedgerRecordFile::BadSize)
        throw ELedgerReadError(file.path());
    return QByteArray(LedgerFiles::kPit11RecordSize, '\0');
}

QByteArray NameKey(const QByteArray &record)
{
    TRecordReader r(record);
    // The same fields as listName without the blanks, so "KOWALSKI" and "JAN" give "KOWALSKIJAN";
    // the caps are 53 and then 75 bytes.
    QByteArray key = r.clippedText(40, 31) + r.clippedText(72, 22);
    cut(key, 53);
    key += r.clippedText(95, 22);
    cut(key, 75);
    return key;
}

QByteArray WithSecondAddress(const QByteArray &record)
{
    // A record of the wrong size is returned untouched; a copy is made only when the place byte is
    // zero, so the caller's record is never changed.
    if (record.size() != kRecord || record[kSecondAddressPlace] != 0)
        return record;
    QByteArray copy = record;
    std::memcpy(copy.data() + kSecondAddress, copy.constData() + kFirstAddress, LedgerFiles::kAddressBlockSize);
    return copy;
}

bool SelectPerson(const QString &directory, const QString &fileName, TPersonKinds kinds, int codePage,
                  const QString &caption, const QString &pit11File, QByteArray &person, QByteArray *pit11,
                  QString *why)
{
    // Read errors from List pass straight to the caller.
    const QList<TPersonListRow> rows = List(directory, fileName, kinds, codePage);
    if (rows.isEmpty()) {
        if (why)
            *why = NobodyListed(directory, fileName, kinds);
        return false;
    }
    TImportPickRequest request;
    request.kind = TImportPick::Person;
    request.caption = caption.isEmpty() ? DefaultCaption() : caption;
    request.headers = {QStringLiteral("Nazwisko i imię")};
    request.rows.reserve(rows.size());
    for (const TPersonListRow &row : rows)
        request.rows.append({Cp1250::decode(row.name), QString::number(row.record)});
    const int picked = ImportDialogs::Pick(request);
    // A cancelled or out-of-range pick returns false and leaves why, person and pit11 as they
    // were.
    if (picked < 0 || picked >= rows.size())
        return false;
    const QByteArray record = ReadRecord(directory, fileName, rows[picked].record);
    // The list shows a name whatever its record holds; what is taken over must be whole.
    if (!ReadPersonRecord(record))
        throw ELedgerReadError(pathOf(directory, fileName), rows[picked].record + 1,
                               QStringLiteral("osoby ") + Cp1250::decode(rows[picked].name).trimmed());
    if (pit11) {
        TRecordReader r(record);
        *pit11 = FindPit11(directory, pit11File, r.id(0));
    }
    // Person is assigned last, so a throw from the PIT-11 search leaves it unchanged.
    person = WithSecondAddress(record);
    return true;
}

} // namespace PersonFile
