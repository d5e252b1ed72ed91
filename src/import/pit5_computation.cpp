/*
 * Provides what the PIT-5 layouts share: a progressive tax scale, and the table T of incomes,
 * costs, profits and losses by column. T is stored inside the record buffer itself at offset
 * m_table. Layouts fill T from the amount blocks with addGroup, Classify, sumColumns and
 * sumGroupSeries, derive the base with taxBase, and emit the taxpayer values and T with
 * writeTaxpayerValues.
 */
#include "pit5_computation.h"

#include "ledger_importer.h"

#include "common/shared_routines.h"

#include <QString>

namespace {
constexpr double kRateLow = 0.19;
constexpr double kRateMiddle = 0.3;
constexpr double kRateHigh = 0.4;
constexpr int kRowStep = 24;
constexpr int kColumnStep = 8;
} // namespace

double TPit5TaxScale::operator()(double income) const
{
    double tax;
    // With thresholds 40000/80000, taxAtFirst 7000 and deduction 500: an income of 50000 gives
    // 10000 × 0.3 + 7000 = 10000, an income of 10000 gives 1900 − 500 = 1400, and a negative
    // result gives 0.
    if (income > secondThreshold)
        tax = (income - secondThreshold) * kRateHigh + taxAtSecond;
    else if (income > firstThreshold)
        tax = (income - firstThreshold) * kRateMiddle + taxAtFirst;
    else
        tax = kRateLow * income - deduction;
    return tax > 0 ? RoundToStep(0.01, tax) : 0.0;
}

TPit5Computation::TPit5Computation(TPit5RecordBuffer &buffer, int month, int table)
    : m_buffer(buffer)
    , m_month(month)
    , m_table(table)
{
}

double TPit5Computation::T(TRow row, TColumn column) const
{
    // The cell sits at table + 24 × row + 8 × column: loss/both is at table + 72 + 16 = table +
    // 88.
    return m_buffer.D(m_table + kRowStep * row + kColumnStep * column);
}

void TPit5Computation::setT(TRow row, TColumn column, double value)
{
    m_buffer.setD(m_table + kRowStep * row + kColumnStep * column, value);
}

void TPit5Computation::addT(TRow row, TColumn column, double value)
{
    // Accumulates on whatever the record already holds unless clearT ran first.
    setT(row, column, T(row, column) + value);
}

void TPit5Computation::clearT()
{
    for (TRow r : {rIncome, rCost, rProfit, rLoss})
        for (TColumn c : {cGroup1, cGroup2, cBoth})
            setT(r, c, 0);
}

double TPit5Computation::taxBase(double afterDeductions, double carried) const
{
    const double profit1 = T(rProfit, cGroup1);
    const double loss1 = T(rLoss, cGroup1);
    double base;
    // Example: with no profit in group 1, a loss of 300 and 1000 carried, the base is
    // afterDeductions + 700; a loss of 1200 carries nothing.
    if (profit1 > 0)
        base = afterDeductions + carried;
    else if (profit1 == 0 && loss1 < carried)
        base = afterDeductions + carried - loss1;
    else
        base = afterDeductions;
    return RoundToStep(1, base);
}

void TPit5Computation::Classify(TColumn column, double x)
{
    // A zero result counts as profit and adds nothing.
    if (x >= 0)
        addT(rProfit, column, x);
    else
        addT(rLoss, column, -x);
}

void TPit5Computation::addGroup(const TSourceGroup &group, bool perSource, TGroupSums &sums, double &dTotals)
{
    for (int i = 0; i < kSourcesPerGroup; ++i) {
        const int block = amountBlock(group, i);
        const double a = m_buffer.total(block + kSeriesB);
        const double b = m_buffer.total(block + kSeriesC);
        addT(rIncome, group.column, a);
        addT(rCost, group.column, b);
        if (perSource) {
            Classify(group.column, a - b);
        } else {
            sums.income += a;
            sums.cost += b;
        }
        // D totals are added whether or not perSource is set.
        dTotals += m_buffer.total(block + kSeriesD);
    }
}

void TPit5Computation::sumColumns()
{
    for (TRow r : {rIncome, rCost, rProfit, rLoss})
        setT(r, cBoth, T(r, cGroup1) + T(r, cGroup2));
}

void TPit5Computation::sumGroupSeries(const TSourceGroup &group)
{
    for (int i = 0; i < kSourcesPerGroup; ++i) {
        const int block = amountBlock(group, i);
        for (int series : {kSeriesB, kSeriesC, kSeriesD})
            m_buffer.sumSeries(block + series, m_month);
    }
}

QString TPit5Computation::monthAndYear(int year) const
{
    // Month 3 gives "03-" followed by the year zero-padded to four digits.
    return QStringLiteral("%1-%2").arg(m_month, 2, 10, QLatin1Char('0')).arg(year, 4, 10, QLatin1Char('0'));
}

void TPit5Computation::writeTaxpayerValues(TLDGZXDataImporter &out, int year) const
{
    using namespace Pit5Taxpayer;
    const TPit5RecordBuffer &b = m_buffer;
    out.SetString(1, b.text(kNip, kNipCapacity));
    out.SetText(4, monthAndYear(year));
    out.SetString(5, b.text(kText20, kText20Capacity));
    out.SetString(6, b.text(kText105, kText105Capacity));
    out.SetString(7, b.text(kText137, kText137Capacity));
    out.SetText(8, FormatLedgerDate(b.date(kDate)));
    out.SetAddress(9, b.record(), kAddress);
    for (TColumn c : {cGroup1, cGroup2, cBoth})
        for (TRow r : {rIncome, rCost, rProfit, rLoss})
            out.SetFloat(19 + 4 * c + r, T(r, c));
}
