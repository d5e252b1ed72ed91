#pragma once
// One taxpayer's PIT-5 record with the working area behind it, where the recomputation
// keeps its results. Every read and write goes through a checked accessor: an offset that
// does not fit the buffer of the layout throws EPit5Offset instead of touching memory, so a
// mistyped offset shows up as a failed import (and a failed test), never as corruption.

#include "ledger_files.h"

#include <QByteArray>

#include <stdexcept>

class EPit5Offset : public std::out_of_range
{
public:
    explicit EPit5Offset(int offset, int count, int size);
};

class TPit5RecordBuffer
{
public:
    // A series: twelve monthly amounts and, behind them, the total.
    static constexpr int kSeriesSize = 104;
    static constexpr int kSeriesTotal = 96;
    static constexpr int kMonths = 12;

    // The record is copied to the front of a zero-filled buffer of bufferSize bytes; a
    // record longer than the buffer is refused.
    TPit5RecordBuffer(const QByteArray &record, int bufferSize);

    int size() const { return int(m_data.size()); }
    int recordSize() const { return m_recordSize; }
    // The record part only, as read from the file.
    QByteArray record() const { return m_data.left(m_recordSize); }

    double D(int offset) const;
    void setD(int offset, double value);
    quint8 B(int offset) const;
    void setB(int offset, quint8 value);
    quint16 W(int offset) const;
    // text[capacity]; a length byte above the capacity is a damaged record (throws).
    QByteArray text(int offset, int capacity) const;
    TLedgerDate date(int offset) const;

    // Month 0 means "no month": nothing is read from or written to a month slot then, and
    // every sum up to it is 0. Months above twelve are refused, since their slots would be
    // the total or the next series.
    double monthAmount(int series, int month) const;
    void setMonthAmount(int series, int month, double value);
    void addToMonthAmount(int series, int month, double value);
    // Months 1 .. month of the series.
    double sumOfMonths(int series, int month) const;
    // The total at +96 := months 1 .. month.
    void sumSeries(int series, int month);
    double total(int series) const { return D(series + kSeriesTotal); }

private:
    void check(int offset, int count) const;
    static void checkMonth(int month);

    QByteArray m_data;
    int m_recordSize = 0;
};
