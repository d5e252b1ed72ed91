#pragma once
// PIT-5 records written by the tests byte by byte, as the ledger writes them: amounts,
// series, texts and the percentage pairs at the layout's offsets.

#include "ledger_tree.h"

#include <QByteArray>
#include <QMap>

#include <initializer_list>

class TPit5TestRecord
{
public:
    explicit TPit5TestRecord(int size) : m_data(size, '\0') {}

    const QByteArray &bytes() const { return m_data; }

    TPit5TestRecord &amount(int offset, double value)
    {
        LedgerTree::putAmount(m_data, offset, value);
        return *this;
    }
    // Month k (1 … 12) of the series at offset.
    TPit5TestRecord &month(int series, int k, double value) { return amount(series + 8 * (k - 1), value); }
    TPit5TestRecord &months(int series, std::initializer_list<double> values)
    {
        int k = 1;
        for (double v : values)
            month(series, k++, v);
        return *this;
    }
    // The total the ledger stored at +96.
    TPit5TestRecord &storedTotal(int series, double value) { return amount(series + 96, value); }
    TPit5TestRecord &byte(int offset, quint8 value)
    {
        m_data[offset] = char(value);
        return *this;
    }
    TPit5TestRecord &word(int offset, quint16 value)
    {
        LedgerTree::putWord(m_data, offset, value);
        return *this;
    }
    TPit5TestRecord &text(int offset, int capacity, const QByteArray &value)
    {
        LedgerTree::putText(m_data, offset, capacity, value);
        return *this;
    }
    TPit5TestRecord &date(int offset, int day, int monthOfYear, int year)
    {
        LedgerTree::putDate(m_data, offset, day, monthOfYear, year);
        return *this;
    }
    TPit5TestRecord &pair(int table, int k, double value, quint8 percent)
    {
        amount(table + 9 * (k - 1), value);
        return byte(table + 9 * (k - 1) + 8, percent);
    }

private:
    QByteArray m_data;
};

// "number=value" lines as a map, for looking values up.
inline QMap<int, QString> Pit5Values(const QStringList &results)
{
    QMap<int, QString> values;
    for (const QString &line : results) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values.insert(line.left(eq).toInt(), line.mid(eq + 1));
    }
    return values;
}
