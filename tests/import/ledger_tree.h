#pragma once
// Ledger records and trees written by the tests, byte by byte as the DOS ledger writes them.

#include <QByteArray>
#include <QString>

#include <cstring>

namespace LedgerTree {

// A length byte and capacity bytes.
inline void putText(QByteArray &record, int offset, int capacity, const QByteArray &text)
{
    record[offset] = char(text.size());
    std::memcpy(record.data() + offset + 1, text.constData(), size_t(qMin<qsizetype>(text.size(), capacity)));
}
inline void putWord(QByteArray &record, int offset, quint16 value)
{
    record[offset] = char(value & 0xFF);
    record[offset + 1] = char(value >> 8);
}
inline void putId(QByteArray &record, int offset, qint64 value)
{
    for (int i = 0; i < 8; ++i)
        record[offset + i] = char((quint64(value) >> (8 * i)) & 0xFF);
}
inline void putAmount(QByteArray &record, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putId(record, offset, qint64(bits));
}
inline void putDate(QByteArray &record, int offset, int day, int month, int year)
{
    record[offset] = char(day);
    record[offset + 1] = char(month);
    putWord(record, offset + 2, quint16(year));
}
// A person of the person file with the fields the person window lists by.
inline QByteArray personRecord(qint64 id, quint16 owner, const QByteArray &surname, const QByteArray &first,
                               const QByteArray &nip)
{
    QByteArray r(2048, '\0');
    putId(r, 0, id);
    putWord(r, 9, owner);
    putText(r, 14, 13, nip);
    putText(r, 40, 31, surname);
    putText(r, 72, 22, first);
    return r;
}
// An entry of a month of the book: two columns with their amounts (255: no amount).
inline QByteArray ledgerEntry(int column1, double amount1, int column2, double amount2)
{
    QByteArray r(384, '\0');
    r[352] = char(column1);
    putAmount(r, 353, amount1);
    r[361] = char(column2);
    putAmount(r, 362, amount2);
    return r;
}
inline QByteArray companyRecord(const QByteArray &name, const QByteArray &directory)
{
    QByteArray r(103, '\0');
    putText(r, 0, 31, name);
    putText(r, 32, 8, directory);
    return r;
}

} // namespace LedgerTree
