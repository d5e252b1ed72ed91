/*
 * Recomputes a layout-11 PIT-5 record for one month in the shared buffer and writes its texts and
 * results as numbered values. The steps follow layout 10 without the share step. Recompute runs
 * them in order, each reading working-area amounts the earlier ones stored, and WriteValues reads
 * what they leave. Every offset differs from layout 10, so a formula copied between the two needs
 * each constant renamed.
 */
#include "pit5_layout11.h"

#include "ledger_importer.h"

#include "common/shared_routines.h"

using namespace Pit5Layout11;

TPit5Layout11::TPit5Layout11(TPit5RecordBuffer &buffer, int month) : TPit5Computation(buffer, month, kTable) {}

void TPit5Layout11::Recompute()
{
    Prepare();
    Incomes();
    ProfitAfterLosses();
    Deductions();
    TaxBase();
    Tax();
    Advance();
    PercentageAmount();
}

void TPit5Layout11::Prepare()
{
    const int M = m_month;
    m_buffer.setB(kMonth, quint8(M));
    sumGroupSeries({kGroup1Amounts, cGroup1});
    sumGroupSeries({kGroup2Amounts, cGroup2});
    for (int series : {kS10410, kS10514, kS10618, kS10722, kS10826, kS10930, kS11034, kS11138, kS11250, kS11362,
                       kS11538, kS11650, kS11754, kS11858, kS12066, kS12178, kS12313})
        m_buffer.sumSeries(series, M);
    // Holds the advances settled in months before M, and 0 in January; Advance subtracts this from
    // the tax still due.
    m_buffer.setD(kD13947, M > 1 ? m_buffer.sumOfMonths(kSettledAdvances, M - 1) : 0.0);
}

void TPit5Layout11::Incomes()
{
    // Cleared so that a repeated run does not add onto the last run's table and totals.
    clearT();
    m_buffer.setD(kDTotals, 0);
    const bool perSource = m_buffer.B(kProfitPerSource) != 0;
    TGroupSums group1;
    TGroupSums group2;
    double dTotals = 0;
    addGroup({kGroup1Amounts, cGroup1}, perSource, group1, dTotals);
    addGroup({kGroup2Amounts, cGroup2}, perSource, group2, dTotals);
    m_buffer.setD(kDTotals, dTotals);
    const double income = m_buffer.D(kIncomeAmount);
    addT(rIncome, cGroup1, income);
    // The extra income amount joins the first group before that group's net is classified.
    group1.income += income;
    Classify(cGroup1, group1.income - group1.cost);
    Classify(cGroup2, group2.income - group2.cost);
    sumColumns();
}

void TPit5Layout11::ProfitAfterLosses()
{
    // There is no share step here: the whole 10306 total is taken off together with the other
    // amounts.
    const double d13875 = m_buffer.total(kS10306) + m_buffer.D(kDTotals) + m_buffer.total(kS10410);
    m_buffer.setD(kD13875, d13875);
    // The profit over both groups, less these amounts, floored at zero.
    m_buffer.setD(kD13883, max0(T(rProfit, cBoth) - d13875));
}

void TPit5Layout11::Deductions()
{
    const double d13891 = m_buffer.total(kS10618) + m_buffer.total(kS10722) + m_buffer.total(kS10826)
                          + m_buffer.total(kS10930) + m_buffer.total(kS11034) + m_buffer.total(kS11138);
    m_buffer.setD(kD13891, d13891);
    const double d13899 = m_buffer.total(kS10514) + d13891 + m_buffer.D(kD11242) + m_buffer.total(kS11250)
                          + m_buffer.D(kD11354) + m_buffer.total(kS11362) + m_buffer.D(kD11466) + m_buffer.D(kD11474)
                          + m_buffer.total(kS11538) + m_buffer.D(kD11642) + m_buffer.total(kS11650)
                          + m_buffer.total(kS11754);
    m_buffer.setD(kD13899, d13899);
    // The income after deductions is floored at zero when the deductions exceed it.
    m_buffer.setD(kD13907, max0(m_buffer.D(kD13883) - d13899));
}

void TPit5Layout11::TaxBase()
{
    m_buffer.setD(kD13915, taxBase(m_buffer.D(kD13907), m_buffer.D(kTaxBase)));
}

void TPit5Layout11::Tax()
{
    m_buffer.setMonthAmount(kMonthlyTax, m_month, kScale(m_buffer.D(kD13915)));
}

void TPit5Layout11::Advance()
{
    const double tax = m_buffer.monthAmount(kMonthlyTax, m_month);
    const double d13923 = m_buffer.total(kS12066) + m_buffer.D(kD12170) + m_buffer.total(kS12178);
    m_buffer.setD(kD13923, d13923);
    // Credits count only up to the tax. Example: with tax 800 and credits 1000, D13931 is 800 and
    // D13939 is 0, so the advance works from 0 whatever was settled before.
    m_buffer.setD(kD13931, qMin(tax, d13923));
    m_buffer.setD(kD13939, max0(tax - m_buffer.D(kD13931) - m_buffer.total(kS12313)));
    const double advance = RoundToStep(0.1, max0(m_buffer.D(kD13939) - m_buffer.D(kD13947)));
    m_buffer.setD(kD13955, advance);
    // D13963 holds all advances to date: the earlier ones plus this month's.
    m_buffer.setD(kD13963, m_buffer.D(kD13947) + advance);
}

void TPit5Layout11::PercentageAmount()
{
    const int M = m_month;
    // Zeroed first, so a month with no percent or a non-positive product keeps zeros.
    m_buffer.setD(kD13979, 0);
    m_buffer.setMonthAmount(kS12733, M, 0);
    if (M >= 1) {
        // Month M's pair holds an 8-byte amount and then a percent byte. For M = 12 the amount is
        // at 12724 and the percent at 12732, so the last pair ends just before series 12733.
        const int pair = kPercentPairs + kPercentPairSize * (M - 1);
        const double amount = m_buffer.D(pair);
        const quint8 percent = m_buffer.B(pair + 8);
        const double c = percent * amount / 100;
        if (percent != 0 && c > 0) {
            m_buffer.setD(kD13979, RoundToStep(1, c));
            // Only a tenth of the amount, rounded to a step of 1, goes into month M of 12733.
            m_buffer.setMonthAmount(kS12733, M, 0.1 * m_buffer.D(kD13979));
        }
    }
    // Month M of 12837 adds this month's advance from Advance to that tenth.
    m_buffer.setMonthAmount(kS12837, M, m_buffer.monthAmount(kS12733, M) + m_buffer.D(kD13955));
}

void TPit5Layout11::WriteValues(TLDGZXDataImporter &out, int year) const
{
    const TPit5RecordBuffer &b = m_buffer;
    writeTaxpayerValues(out, year);
    out.SetFloat(31, writtenTotal(kS10306));
    out.SetFloat(32, writtenTotal(kS10410));
    // Values 33, 46 and 51 are left unwritten by this layout.
    out.SetFloat(34, b.D(kD13883));
    out.SetFloat(35, writtenTotal(kS10514));
    out.SetFloat(36, b.D(kD13891));
    out.SetFloat(37, b.D(kD11242));
    out.SetFloat(38, writtenTotal(kS11250));
    out.SetFloat(39, b.D(kD11354));
    out.SetFloat(40, writtenTotal(kS11362));
    out.SetFloat(41, b.D(kD11466));
    out.SetFloat(42, b.D(kD11474));
    out.SetString(43, b.text(kText11482, kText11482Capacity));
    out.SetFloat(44, writtenTotal(kS11538));
    out.SetFloat(45, b.D(kD11642));
    out.SetFloat(47, writtenTotal(kS11754));
    out.SetFloat(48, b.D(kD13907));
    out.SetFloat(49, writtenTotal(kS11858));
    out.SetFloat(50, b.D(kD13915));
    out.SetFloat(52, writtenTotal(kS12066));
    out.SetFloat(53, b.D(kD12170));
    out.SetFloat(54, writtenTotal(kS12178));
    out.SetString(55, b.text(kText12282, kText12282Capacity));
    out.SetFloat(56, writtenTotal(kS12313));
    out.SetText(57, FormatLedgerDate(b.date(kDate12309)));
    out.SetFloat(58, b.D(kD13939));
    out.SetFloat(59, b.D(kD13947));
    out.SetFloat(60, b.D(kD13955));
    out.SetFloat(61, b.D(kD13963));
    out.SetFloat(62, writtenTotal(kS12733));
    out.SetFloat(63, writtenTotal(kS12837));
    out.SetFloat(64, writtenTotal(kS12941));
}
