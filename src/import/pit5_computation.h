#pragma once
// What the recomputations of every PIT-5 layout share: the tax scale and the table of
// incomes, costs, profits and losses by group of sources.

#include "pit5_record_buffer.h"

class TLDGZXDataImporter;

// The taxpayer's part of the record, at the same offsets in every layout.
namespace Pit5Taxpayer {
constexpr int kText20 = 20;
constexpr int kText20Capacity = 70;
constexpr int kNip = 91;
constexpr int kNipCapacity = 13;
constexpr int kText105 = 105;
constexpr int kText105Capacity = 31;
constexpr int kText137 = 137;
constexpr int kText137Capacity = 22;
constexpr int kDate = 160;
constexpr int kAddress = 164;
} // namespace Pit5Taxpayer

// The progressive scale of one year's layout: 19 % less a deduction up to the first
// threshold, then 30 % and 40 % above the amounts due at each threshold.
struct TPit5TaxScale
{
    double firstThreshold;
    double secondThreshold;
    double taxAtFirst;
    double taxAtSecond;
    double deduction;

    // Rounded to the grosz; nothing when the result is not positive.
    double operator()(double income) const;
};

class TPit5Computation
{
public:
    // Rows and columns of the table T.
    enum TRow { rIncome = 0, rCost = 1, rProfit = 2, rLoss = 3 };
    enum TColumn { cGroup1 = 0, cGroup2 = 1, cBoth = 2 };

    TPit5Computation(TPit5RecordBuffer &buffer, int month, int table);
    virtual ~TPit5Computation() = default;

    TPit5RecordBuffer &buffer() { return m_buffer; }
    const TPit5RecordBuffer &buffer() const { return m_buffer; }
    int month() const { return m_month; }

    double T(TRow row, TColumn column) const;

    // The preparation and every step of the recomputation, in the layout's order.
    virtual void Recompute() = 0;
    // The record's texts, the amounts and the results as numbered values.
    virtual void WriteValues(TLDGZXDataImporter &out, int year) const = 0;

protected:
    // Offsets of the amount blocks of one group of sources; the series inside a block.
    struct TSourceGroup
    {
        int firstBlock;
        TColumn column;
    };
    static constexpr int kSourcesPerGroup = 8;
    static constexpr int kAmountBlockSize = 424;
    static constexpr int kSeriesA = 0;
    static constexpr int kSeriesB = 104;
    static constexpr int kSeriesC = 208;
    static constexpr int kSeriesD = 312;
    static int amountBlock(const TSourceGroup &group, int i) { return group.firstBlock + kAmountBlockSize * i; }

    void setT(TRow row, TColumn column, double value);
    void addT(TRow row, TColumn column, double value);
    void clearT();
    // Profit into the profit row, a loss (by its size) into the loss row.
    void Classify(TColumn column, double x);
    // Income and cost of every source of the group into the table, each source's result
    // classified when perSource is set, otherwise added to the group's sums; the sources'
    // D totals are added to dTotals one by one.
    struct TGroupSums
    {
        double income = 0;
        double cost = 0;
    };
    void addGroup(const TSourceGroup &group, bool perSource, TGroupSums &sums, double &dTotals);
    // Column "both" of every row.
    void sumColumns();
    // Sums B, C and D of every source of the group up to the month.
    void sumGroupSeries(const TSourceGroup &group);
    // The value writer's "total X": the series summed up to the month by the writer itself.
    double writtenTotal(int series) const { return m_buffer.sumOfMonths(series, m_month); }
    // M with two digits, "-", the year with four.
    QString monthAndYear(int year) const;
    // Values 1 and 4 … 30: the NIP, month and year, the texts, the date, the address block
    // (whose last values 19 … 22 the table then takes over) and the table T.
    void writeTaxpayerValues(TLDGZXDataImporter &out, int year) const;

    // The tax base in whole złoty: the income after deductions with the carried amount
    // added while the first group makes a profit; with neither profit nor a loss as large
    // as the carried amount, the loss is set against it; otherwise nothing is carried.
    double taxBase(double afterDeductions, double carried) const;

    static double max0(double x) { return x > 0 ? x : 0; }

    TPit5RecordBuffer &m_buffer;
    const int m_month;
    const int m_table;
};
