#pragma once
// The ledger's person file as the person importers use it: the list the person window
// offers, one record fetched again by its number, and the person's PIT-11 record. Reads
// that fail throw ELedgerReadError.

#include <QByteArray>
#include <QList>
#include <QString>

// Which persons the list offers.
enum class TPersonKinds { Everybody, Employees, Owners };

struct TPersonListRow
{
    QByteArray name; // Windows-1250
    qint64 record = 0;
};

namespace PersonFile {

// The listed persons of the file sorted by name (byte by byte; equal names keep their file
// order). Deleted records and negative ids are never listed. A missing file lists nobody.
QList<TPersonListRow> List(const QString &directory, const QString &fileName, TPersonKinds kinds, int codePage);
// The number of whole records; -1 when the file does not exist.
qint64 Count(const QString &directory, const QString &fileName);
// The record with the given number, read from the file afresh.
QByteArray ReadRecord(const QString &directory, const QString &fileName, qint64 index);
// The first PIT-11 record of the person's id, or an all-zero record when the file or the
// record is missing. A damaged record of the person throws ELedgerReadError.
QByteArray FindPit11(const QString &directory, const QString &fileName, qint64 id);
// Surname, first and second first name run together (as the partner walk compares them).
QByteArray NameKey(const QByteArray &record);
// The second address replaced by the first when its place is empty, as a person picked
// in the window is used.
QByteArray WithSecondAddress(const QByteArray &record);

// The person window: lists the file, asks the user and fetches the chosen record (and its
// PIT-11 record when pit11File is given). False when nobody is listed (why then says so,
// naming the file) or the user cancels (why stays empty). A chosen person whose record is
// damaged throws ELedgerReadError naming the person.
bool SelectPerson(const QString &directory, const QString &fileName, TPersonKinds kinds, int codePage,
                  const QString &caption, const QString &pit11File, QByteArray &person, QByteArray *pit11,
                  QString *why = nullptr);

// The window's caption unless the importer gives one.
QString DefaultCaption();
// Why the person window has nobody of the kinds to offer.
QString NobodyListed(const QString &directory, const QString &fileName, TPersonKinds kinds);

} // namespace PersonFile
