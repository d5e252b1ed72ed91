#include "pit5_record_buffer.h"

#include <QtEndian>

#include <cstring>
#include <string>

EPit5Offset::EPit5Offset(int offset, int count, int size)
    : std::out_of_range("PIT-5 buffer: " + std::to_string(count) + " bytes at " + std::to_string(offset)
                        + " do not fit " + std::to_string(size))
{
}

TPit5RecordBuffer::TPit5RecordBuffer(const QByteArray &record, int bufferSize)
    : m_data(qMax(bufferSize, 0), '\0')
    , m_recordSize(int(record.size()))
{
    if (record.size() > m_data.size())
        throw EPit5Offset(0, int(record.size()), int(m_data.size()));
    std::memcpy(m_data.data(), record.constData(), size_t(record.size()));
}

void TPit5RecordBuffer::check(int offset, int count) const
{
    if (offset < 0 || count < 0 || offset > m_data.size() || count > m_data.size() - offset)
        throw EPit5Offset(offset, count, int(m_data.size()));
}

void TPit5RecordBuffer::checkMonth(int month)
{
    if (month < 0 || month > kMonths)
        throw std::out_of_range("PIT-5 buffer: month " + std::to_string(month));
}

double TPit5RecordBuffer::D(int offset) const
{
    check(offset, 8);
    const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TPit5RecordBuffer::setD(int offset, double value)
{
    check(offset, 8);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, m_data.data() + offset);
}

quint8 TPit5RecordBuffer::B(int offset) const
{
    check(offset, 1);
    return static_cast<quint8>(m_data[offset]);
}

void TPit5RecordBuffer::setB(int offset, quint8 value)
{
    check(offset, 1);
    m_data[offset] = char(value);
}

quint16 TPit5RecordBuffer::W(int offset) const
{
    check(offset, 2);
    return qFromLittleEndian<quint16>(m_data.constData() + offset);
}

QByteArray TPit5RecordBuffer::text(int offset, int capacity) const
{
    check(offset, capacity + 1);
    const int length = static_cast<quint8>(m_data[offset]);
    if (length > capacity)
        throw std::runtime_error("PIT-5 record: text at " + std::to_string(offset) + " longer than its field");
    return m_data.mid(offset + 1, length);
}

TLedgerDate TPit5RecordBuffer::date(int offset) const
{
    check(offset, 4);
    TLedgerDate d;
    d.day = B(offset);
    d.month = B(offset + 1);
    d.year = W(offset + 2);
    return d;
}

double TPit5RecordBuffer::monthAmount(int series, int month) const
{
    checkMonth(month);
    return month == 0 ? 0.0 : D(series + 8 * (month - 1));
}

void TPit5RecordBuffer::setMonthAmount(int series, int month, double value)
{
    checkMonth(month);
    if (month != 0)
        setD(series + 8 * (month - 1), value);
}

void TPit5RecordBuffer::addToMonthAmount(int series, int month, double value)
{
    setMonthAmount(series, month, monthAmount(series, month) + value);
}

double TPit5RecordBuffer::sumOfMonths(int series, int month) const
{
    check(series, kSeriesSize);
    double sum = 0;
    for (int k = 1; k <= qMin(month, kMonths); ++k)
        sum += D(series + 8 * (k - 1));
    return sum;
}

void TPit5RecordBuffer::sumSeries(int series, int month)
{
    setD(series + kSeriesTotal, sumOfMonths(series, month));
}
