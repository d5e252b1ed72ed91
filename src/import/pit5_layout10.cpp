/*
 * Recomputes a layout-10 PIT-5 record for one month inside the shared record buffer, then writes
 * its texts, amounts and results out as numbered values. Recompute runs the steps in a fixed
 * order. Each step reads working-area amounts that earlier steps stored, so moving or skipping one
 * leaves later steps with stale inputs. The base class supplies the income table, group helpers
 * and rounding. WriteValues only reads back what Recompute left in the buffer.
 */
#include "pit5_layout10.h"

#include "ledger_importer.h"

#include "common/shared_routines.h"

#include <cmath>

using namespace Pit5Layout10;

TPit5Layout10::TPit5Layout10(TPit5RecordBuffer &buffer, int month) : TPit5Computation(buffer, month, kTable) {}

void TPit5Layout10::Recompute()
{
    Prepare();
    Incomes();
    // Share must run before ProfitAfterLosses, which reads the month-M amount Share writes into
    // series 10307.
    Share();
    ProfitAfterLosses();
    Deductions();
    TaxBase();
    Tax();
    Advance();
    PercentageAmount();
}

void TPit5Layout10::Prepare()
{
    const int M = m_month;
    m_buffer.setB(kMonth, quint8(M));
    sumGroupSeries({kGroup1Amounts, cGroup1});
    sumGroupSeries({kGroup2Amounts, cGroup2});
    for (int series : {kS10411, kS10515, kS10619, kS10827, kS10931, kS11035, kS11139, kS11243, kS11347, kS11451,
                       kS11555, kS11659, kS11771, kS11883, kS12059, kS13847, kS12179, kS12283, kS12491, kS12603,
                       kS12740})
        m_buffer.sumSeries(series, M);
    // Holds the advances settled up to month M − 1, so M = 4 takes the first three months; January
    // has no earlier month and gets 0 without a call.
    m_buffer.setD(kD14259, M > 1 ? m_buffer.sumOfMonths(kSettledAdvances, M - 1) : 0.0);
}

void TPit5Layout10::Incomes()
{
    // The table and the totals are cleared first so that a repeated Recompute does not add onto
    // the previous run's sums.
    clearT();
    m_buffer.setD(kDTotals, 0);
    const bool perSource = m_buffer.B(kProfitPerSource) != 0;
    TGroupSums group1;
    TGroupSums group2;
    double dTotals = 0;
    addGroup({kGroup1Amounts, cGroup1}, perSource, group1, dTotals);
    addGroup({kGroup2Amounts, cGroup2}, perSource, group2, dTotals);
    m_buffer.setD(kDTotals, dTotals);
    // The separate income amount counts as first-group income, both in the table and in the net
    // that Classify receives for that group.
    const double income = m_buffer.D(kIncomeAmount);
    addT(rIncome, cGroup1, income);
    group1.income += income;
    // Each group's whole net is classified only after the income amount is added, so that amount
    // can offset first-group costs.
    Classify(cGroup1, group1.income - group1.cost);
    Classify(cGroup2, group2.income - group2.cost);
    sumColumns();
}

void TPit5Layout10::Share()
{
    m_buffer.setD(kD14123, m_buffer.total(kS10411));
    m_buffer.setD(kD14131, m_buffer.total(kS10515));
    m_buffer.setD(kD14147, m_buffer.total(kS10619));
    // whole is the sum of both incomes; D14155 takes the 10619 total off it and stops at zero.
    const double whole = m_buffer.D(kD14123) + m_buffer.D(kD14131);
    m_buffer.setD(kD14139, whole);
    m_buffer.setD(kD14155, max0(whole - m_buffer.D(kD14147)));
    double share = 0;
    double amount = 0;
    // Guards the division: with both totals zero, the share and amount stay 0. Example: totals 300
    // and 700 give whole 1000 and share 70; with 200 in 10619, D14155 is 800 and the amount
    // 560.00.
    if (whole != 0) {
        // The ledger keeps the share in whole percent, cut off, not rounded.
        share = std::trunc(100 * m_buffer.D(kD14131) / whole);
        amount = Round2(m_buffer.D(kD14155) * share / 100);
    }
    m_buffer.setD(kShare, share);
    m_buffer.setD(kD14171, amount);
    // Only month M of 10307 receives the amount, and ProfitAfterLosses reads that month rather
    // than the series total.
    m_buffer.setMonthAmount(kS10307, m_month, amount);
}

void TPit5Layout10::ProfitAfterLosses()
{
    const double d14187 = m_buffer.monthAmount(kS10307, m_month) + m_buffer.total(kS10723) + m_buffer.D(kDTotals)
                          + m_buffer.total(kS10827);
    m_buffer.setD(kD14187, d14187);
    // The profit over both groups, less these amounts, never below zero.
    m_buffer.setD(kD14195, max0(T(rProfit, cBoth) - d14187));
}

void TPit5Layout10::Deductions()
{
    const double d14203 = m_buffer.total(kS11035) + m_buffer.total(kS11139) + m_buffer.total(kS11243)
                          + m_buffer.total(kS11347) + m_buffer.total(kS11451) + m_buffer.total(kS11555)
                          + m_buffer.total(kS11659);
    m_buffer.setD(kD14203, d14203);
    const double d14211 = m_buffer.total(kS10931) + d14203 + m_buffer.D(kD11763) + m_buffer.total(kS11771)
                          + m_buffer.D(kD11875) + m_buffer.total(kS11883) + m_buffer.D(kD11987) + m_buffer.D(kD11995)
                          + m_buffer.total(kS12059) + m_buffer.D(kD12163) + m_buffer.total(kS13847)
                          + m_buffer.total(kS12179);
    m_buffer.setD(kD14211, d14211);
    // The income after deductions cannot go negative even when the deductions exceed it.
    m_buffer.setD(kD14219, max0(m_buffer.D(kD14195) - d14211));
}

void TPit5Layout10::TaxBase()
{
    m_buffer.setD(kD14227, taxBase(m_buffer.D(kD14219), m_buffer.D(kTaxBase)));
}

void TPit5Layout10::Tax()
{
    m_buffer.setMonthAmount(kMonthlyTax, m_month, kScale(m_buffer.D(kD14227)));
}

void TPit5Layout10::Advance()
{
    const double tax = m_buffer.monthAmount(kMonthlyTax, m_month);
    const double d14235 = m_buffer.total(kS12491) + m_buffer.D(kD12595) + m_buffer.total(kS12603);
    m_buffer.setD(kD14235, d14235);
    // Credits count only up to the tax, so D14251 is tax − credits − the 12740 total, floored at
    // 0. Example: tax 1000, credits 300, a 12740 total of 50 and 400 settled before give D14251
    // 650, advance 250 and D14275 650.
    m_buffer.setD(kD14243, qMin(tax, d14235));
    m_buffer.setD(kD14251, max0(tax - m_buffer.D(kD14243) - m_buffer.total(kS12740)));
    const double advance = RoundToStep(0.1, max0(m_buffer.D(kD14251) - m_buffer.D(kD14259)));
    m_buffer.setD(kD14267, advance);
    m_buffer.setD(kD14275, m_buffer.D(kD14259) + advance);
}

void TPit5Layout10::PercentageAmount()
{
    const int M = m_month;
    // Both results are zeroed first, so a month without a percentage, or with a non-positive
    // product, writes zeros.
    m_buffer.setD(kD14291, 0);
    m_buffer.setMonthAmount(kS13160, M, 0);
    if (M >= 1) {
        // Each month has a 9-byte pair: an 8-byte amount, then a percent byte. Month 3 reads the
        // amount at 13070 and the percent at 13078. M below 1 skips this, which keeps the offset
        // from falling before the table.
        const int pair = kPercentPairs + kPercentPairSize * (M - 1);
        const double amount = m_buffer.D(pair);
        const quint8 percent = m_buffer.B(pair + 8);
        const double c = percent * amount / 100;
        if (percent != 0 && c > 0) {
            // Example: an amount of 2000 at 5 percent gives 100 after rounding to a step of 1, and
            // 10 as month M of 13160.
            m_buffer.setD(kD14291, RoundToStep(1, c));
            m_buffer.setMonthAmount(kS13160, M, 0.1 * m_buffer.D(kD14291));
        }
    }
    // Month M of 13264 is the tenth plus this month's advance from Advance.
    m_buffer.setMonthAmount(kS13264, M, m_buffer.monthAmount(kS13160, M) + m_buffer.D(kD14267));
}

void TPit5Layout10::WriteValues(TLDGZXDataImporter &out, int year) const
{
    const TPit5RecordBuffer &b = m_buffer;
    writeTaxpayerValues(out, year);
    out.SetFloat(31, writtenTotal(kS10307));
    out.SetFloat(32, writtenTotal(kS10723));
    out.SetFloat(33, writtenTotal(kS10827));
    out.SetFloat(34, b.D(kD14195));
    out.SetFloat(35, writtenTotal(kS10931));
    out.SetFloat(36, b.D(kD14203));
    out.SetFloat(37, b.D(kD11763));
    out.SetFloat(38, writtenTotal(kS11771));
    out.SetFloat(39, b.D(kD11875));
    out.SetFloat(40, writtenTotal(kS11883));
    out.SetFloat(41, b.D(kD11987));
    out.SetFloat(42, b.D(kD11995));
    out.SetString(43, b.text(kText12003, kText12003Capacity));
    out.SetFloat(44, writtenTotal(kS12059));
    out.SetFloat(45, b.D(kD12163));
    out.SetFloat(46, b.D(kD12171));
    out.SetFloat(47, writtenTotal(kS12179));
    out.SetFloat(48, b.D(kD14219));
    out.SetFloat(49, writtenTotal(kS12283));
    out.SetFloat(50, b.D(kD14227));
    // Value 51 is left unwritten by this layout.
    out.SetFloat(52, writtenTotal(kS12491));
    out.SetFloat(53, b.D(kD12595));
    out.SetFloat(54, writtenTotal(kS12603));
    out.SetString(55, b.text(kText12709, kText12709Capacity));
    out.SetFloat(56, writtenTotal(kS12740));
    out.SetText(57, FormatLedgerDate(b.date(kDate12736)));
    out.SetFloat(58, b.D(kD14251));
    out.SetFloat(59, b.D(kD14259));
    out.SetFloat(60, b.D(kD14267));
    out.SetFloat(61, b.D(kD14275));
    out.SetFloat(62, writtenTotal(kS13160));
    out.SetFloat(63, writtenTotal(kS13264));
    out.SetFloat(64, writtenTotal(kS13368));
}
