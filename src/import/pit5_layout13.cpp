/*
 * Recomputes a layout-13 PIT-5 record for one month, with m_version choosing the variant. Version
 * 15 adds the declaration kind's PIT-5L path, the quarterly rule, partnership settlement and
 * whole-unit rounding. Version 12 writes fewer values. Recompute runs ten steps in order through
 * the shared buffer; each stores working-area amounts that later steps read, and SettledAdvance
 * must come before Balance. In version 15, partnership blocks feed the first group's table and,
 * when settlement applies, month M of three series.
 */
#include "pit5_layout13.h"

#include "ledger_importer.h"

#include "common/shared_routines.h"

using namespace Pit5Layout13;

namespace {

constexpr int kSeriesTotal = TPit5RecordBuffer::kSeriesTotal;

// letter is expected in upper case, since the lower-case form is derived from it with the 'A' to
// 'a' offset.
bool isLetter(quint8 byte, char letter)
{
    return byte == quint8(letter) || byte == quint8(letter - 'A' + 'a');
}

// Gives partnership j's text block; every caller keeps j below kPartnerships.
int partnershipTexts(int j)
{
    return kPartnershipTexts + kPartnershipTextBlockSize * j;
}

int partnershipAmounts(int j)
{
    return kPartnershipAmounts + kPartnershipAmountBlockSize * j;
}

} // namespace

TPit5Layout13::TPit5Layout13(int version, TPit5RecordBuffer &buffer, int month)
    : TPit5Computation(buffer, month, kTable)
    , m_version(version)
{
}

const TPit5TaxScale &TPit5Layout13::scale() const
{
    // Version 15 has its own scale; every other version uses the layout-13 one.
    return isVersion15() ? kScale15 : kScale13;
}

int TPit5Layout13::kind() const
{
    return m_buffer.B(kDeclarationKind);
}

bool TPit5Layout13::quarterly() const
{
    // Only version 15 applies the quarterly rule; in other versions the byte is ignored.
    return isVersion15() && m_buffer.B(kQuarterly) == 1;
}

// True for a PIT-5 (kind 0) when any partnership's first letter is D or G, or its second letter is
// I, in either case. A PIT-5L never settles.
bool TPit5Layout13::settlementFlag() const
{
    if (kind() != 0)
        return false;
    for (int j = 0; j < kPartnerships; ++j) {
        const int block = partnershipAmounts(j);
        const quint8 l1 = m_buffer.B(block + kPartnershipLetter1);
        const quint8 l2 = m_buffer.B(block + kPartnershipLetter2);
        if (isLetter(l1, 'D') || isLetter(l1, 'G') || isLetter(l2, 'I'))
            return true;
    }
    return false;
}

void TPit5Layout13::Recompute()
{
    Prepare();
    Incomes();
    ProfitAfterLosses();
    Deductions();
    TaxBase();
    Tax();
    TaxAfterCredits();
    SettledAdvance();
    PercentageAmount();
    Balance();
}

void TPit5Layout13::Prepare()
{
    const int M = m_month;
    m_buffer.setB(kMonth, quint8(M));
    // Stored before Incomes, which recomputes it in version 15 for a full declaration.
    m_buffer.setB(kSettlementFlag, settlementFlag() ? 1 : 0);

    for (const TSourceGroup &group : {TSourceGroup{kGroup1Amounts, cGroup1}, TSourceGroup{kGroup2Amounts, cGroup2}}) {
        for (int i = 0; i < kSourcesPerGroup; ++i) {
            const int block = amountBlock(group, i);
            // Series A is not summed: its total slot holds just month M's amount, which
            // WriteValues also writes for each source.
            m_buffer.setD(block + kSeriesA + kSeriesTotal, m_buffer.monthAmount(block + kSeriesA, M));
        }
        sumGroupSeries(group);
    }
    for (int j = 0; j < kPartnerships; ++j) {
        const int block = partnershipAmounts(j);
        m_buffer.setD(block + kSeriesA + kSeriesTotal, m_buffer.monthAmount(block + kSeriesA, M));
        for (int series : {kSeriesB, kSeriesC, kSeriesD, kPartnershipSeriesE})
            m_buffer.sumSeries(block + series, M);
    }
    for (int series : {kS10410, kS10514, kS10618, kS10722, kS10826, kS10930, kS11034, kS11428, kS11614, kS11718,
                       kS11926, kS12030, kS12238, kS12342, kS12446, kS12632, kS13192})
        m_buffer.sumSeries(series, M);

    // Taken as month M of 12832 rather than as a sum over months; January uses 0.
    m_buffer.setD(kD14203, M > 1 ? m_buffer.monthAmount(kS12832, M) : 0.0);
    // Holds the advances settled in months before M; SettledAdvance caps this month's settlement
    // against it.
    m_buffer.setD(kD14227, M > 1 ? m_buffer.sumOfMonths(kSettledAdvances, M - 1) : 0.0);
}

void TPit5Layout13::Incomes()
{
    const int M = m_month;
    clearT();
    m_buffer.setD(kDTotals, 0);
    TGroupSums group1;
    TGroupSums group2;
    const bool perSource = m_buffer.B(kProfitPerSource) != 0;
    double dTotals = 0;
    addGroup({kGroup1Amounts, cGroup1}, perSource, group1, dTotals);
    // Layout 15 leaves the second group and the partnerships out of a PIT-5L.
    const bool fullDeclaration = !isVersion15() || kind() == 0;
    if (fullDeclaration)
        addGroup({kGroup2Amounts, cGroup2}, perSource, group2, dTotals);
    m_buffer.setD(kDTotals, dTotals);

    // The partnership pass runs only in version 15 and only for a PIT-5; other versions never add
    // partnerships to the table.
    if (isVersion15() && fullDeclaration) {
        const bool settle = settlementFlag();
        m_buffer.setB(kSettlementFlag, settle ? 1 : 0);
        // With settlement, month M of the three series is rebuilt from zero out of the
        // partnerships' own months, then summed again below so that their totals include it.
        if (settle) {
            m_buffer.setMonthAmount(kS10306, M, 0);
            m_buffer.setMonthAmount(kS11926, M, 0);
            m_buffer.setMonthAmount(kS12030, M, 0);
        }
        for (int j = 0; j < kPartnerships; ++j) {
            const int block = partnershipAmounts(j);
            const double a = m_buffer.total(block + kSeriesB);
            const double b = m_buffer.total(block + kSeriesC);
            addT(rIncome, cGroup1, a);
            addT(rCost, cGroup1, b);
            // A partnership of kind 2, or any partnership in per-source mode, is classified on its
            // own; the others join the first group's net. Example: income 500 and cost 200 either
            // go to Classify as 300 alone, or raise group1's income and cost before the single
            // group call.
            if (perSource || m_buffer.W(partnershipTexts(j) + kPartnershipKind) == 2) {
                Classify(cGroup1, a - b);
            } else {
                group1.income += a;
                group1.cost += b;
            }
            if (!settle)
                continue;
            const quint8 l1 = m_buffer.B(block + kPartnershipLetter1);
            const quint8 l2 = m_buffer.B(block + kPartnershipLetter2);
            if (isLetter(l1, 'D'))
                m_buffer.addToMonthAmount(kS10306, M, m_buffer.monthAmount(block + kSeriesD, M));
            else if (isLetter(l1, 'G'))
                m_buffer.addToMonthAmount(kS11926, M, m_buffer.monthAmount(block + kSeriesD, M));
            if (isLetter(l2, 'I'))
                m_buffer.addToMonthAmount(kS12030, M, m_buffer.monthAmount(block + kPartnershipSeriesE, M));
        }
        if (settle) {
            m_buffer.sumSeries(kS10306, M);
            m_buffer.sumSeries(kS11926, M);
            m_buffer.sumSeries(kS12030, M);
        }
    }

    // The separate income amount joins the first group before its net is classified.
    const double income = m_buffer.D(kIncomeAmount);
    addT(rIncome, cGroup1, income);
    group1.income += income;
    Classify(cGroup1, group1.income - group1.cost);
    Classify(cGroup2, group2.income - group2.cost);
    sumColumns();
}

void TPit5Layout13::ProfitAfterLosses()
{
    // A version-15 PIT-5L leaves the 10306 total out of the amounts taken off the profit.
    const double d14131 = isVersion15() && kind() == 1
                              ? m_buffer.D(kDTotals) + m_buffer.total(kS10410)
                              : m_buffer.total(kS10306) + m_buffer.D(kDTotals) + m_buffer.total(kS10410);
    m_buffer.setD(kD14131, d14131);
    m_buffer.setD(kD14139, max0(T(rProfit, cBoth) - d14131));
}

void TPit5Layout13::Deductions()
{
    double d14147;
    double d14155;
    if (isVersion15()) {
        d14147 = m_buffer.total(kS10618) + m_buffer.total(kS10722) + m_buffer.total(kS10826)
                 + m_buffer.total(kS10930) + m_buffer.total(kS11034);
        // A version-15 PIT-5L deducts only the 10514 total; D14147 is still stored but not added.
        d14155 = kind() == 0 ? m_buffer.total(kS10514) + d14147 + m_buffer.total(kS11428) + m_buffer.total(kS11614)
                                   + m_buffer.total(kS11718) + m_buffer.total(kS11926)
                             : m_buffer.total(kS10514);
    } else {
        d14147 = m_buffer.total(kS10618) + m_buffer.total(kS10722) + m_buffer.total(kS10826)
                 + m_buffer.total(kS10930) + m_buffer.total(kS11034) + m_buffer.total(kS11138);
        d14155 = m_buffer.total(kS10514) + d14147 + m_buffer.total(kS11242) + m_buffer.total(kS11428)
                 + m_buffer.total(kS11614) + m_buffer.total(kS11718) + m_buffer.total(kS11822)
                 + m_buffer.total(kS11926);
    }
    m_buffer.setD(kD14147, d14147);
    m_buffer.setD(kD14155, d14155);
    m_buffer.setD(kD14163, max0(m_buffer.D(kD14139) - d14155));
}

void TPit5Layout13::TaxBase()
{
    // D[12126], the total of the series before the monthly tax, is carried into the base;
    // a first-group loss is set against it when there is no first-group profit.
    m_buffer.setD(kD14171, taxBase(m_buffer.D(kD14163), m_buffer.total(kS12030)));
}

void TPit5Layout13::Tax()
{
    const double base = m_buffer.D(kD14171);
    // A version-15 PIT-5L is taxed at a flat 19% through Round2, so a base of 10000 gives 1900.00;
    // every other case uses the scale.
    const double tax = isVersion15() && kind() == 1 ? Round2(0.19 * base) : scale()(base);
    m_buffer.setMonthAmount(kMonthlyTax, m_month, tax);
}

void TPit5Layout13::TaxAfterCredits()
{
    const int M = m_month;
    const double tax = m_buffer.monthAmount(kMonthlyTax, M);
    // A version-15 PIT-5L counts only the 12238 total as credit.
    const double d14179 = isVersion15() && kind() == 1 ? m_buffer.total(kS12238)
                                                       : m_buffer.total(kS12238) + m_buffer.total(kS12342)
                                                             + m_buffer.total(kS12446) + m_buffer.total(kS12632);
    m_buffer.setD(kD14179, d14179);
    // Credits count only up to the tax, so D14195 never goes below zero.
    m_buffer.setD(kD14187, qMin(tax, d14179));

    m_buffer.setD(kD14195, max0(tax - m_buffer.D(kD14187)));
    double due;
    if (isVersion15()) {
        // A quarterly payer pays in the last month of each quarter only.
        const bool quarterEnd = M == 3 || M == 6 || M == 9 || M == 12;
        // Example: tax 1200, credits 200 and 400 paid before give D14195 1000 and a due of 600 in
        // month 6; a quarterly payer owes 0 in month 5.
        due = !quarterly() || quarterEnd ? max0(m_buffer.D(kD14195) - m_buffer.D(kD14203)) : 0.0;
        due = RoundToStep(1, due);
    } else {
        due = RoundToStep(0.1, max0(m_buffer.D(kD14195) - m_buffer.D(kD14203)));
    }
    m_buffer.setD(kD14211, due);
    // D14219 is the earlier amount plus this month's due.
    m_buffer.setD(kD14219, m_buffer.D(kD14203) + due);
}

void TPit5Layout13::SettledAdvance()
{
    // The settled advance is the due amount, capped by what the 13192 total leaves after earlier
    // settlements. Example: a due of 600, a 13192 total of 1000 and 700 settled before give 300.
    m_buffer.setMonthAmount(kSettledAdvances, m_month,
                            qMin(m_buffer.D(kD14211), m_buffer.total(kS13192) - m_buffer.D(kD14227)));
}

void TPit5Layout13::PercentageAmount()
{
    const int M = m_month;
    // Zeroed first, so each early return below leaves zeros.
    m_buffer.setD(kD14259, 0);
    m_buffer.setMonthAmount(kS13508, M, 0);
    if (M < 1)
        return;
    const int pair = kPercentPairs + kPercentPairSize * (M - 1);
    const double amount = m_buffer.D(pair);
    const quint8 percent = m_buffer.B(pair + 8);
    if (percent == 0)
        return;
    const double c = percent * amount / 100;
    if (c <= 0)
        return;
    const double whole = RoundToStep(1, c);
    m_buffer.setD(kD14259, whole);
    // Version 15 also rounds the tenth to a step of 1; the other versions keep the exact tenth.
    // Example: 5% of 2000 gives 100, and a tenth of 10.
    m_buffer.setMonthAmount(kS13508, M, isVersion15() ? RoundToStep(1, 0.1 * whole) : 0.1 * whole);
}

void TPit5Layout13::Balance()
{
    const int M = m_month;
    // Needs SettledAdvance to have run: D14235 is what remains of the due after this month's
    // settlement, 300 of the 600 in the example above.
    const double d14235 = m_buffer.D(kD14211) - m_buffer.monthAmount(kSettledAdvances, M);
    m_buffer.setD(kD14235, d14235);
    m_buffer.setD(kD14243, m_buffer.monthAmount(kS13508, M) + d14235);
}

double TPit5Layout13::advances() const
{
    if (m_month < 1)
        return 0;
    // The cut-off month is 9 for a quarterly payer and 11 otherwise; once m_month is at least 1,
    // the result does not depend on it.
    const int last = quarterly() ? 9 : 11;
    return m_buffer.sumOfMonths(kAdvanceSeries, last) + m_buffer.monthAmount(kAdvanceSeries, last);
}

void TPit5Layout13::WriteValues(TLDGZXDataImporter &out, int year) const
{
    const TPit5RecordBuffer &b = m_buffer;
    const int M = m_month;
    const bool layout12 = m_version == 12;

    writeTaxpayerValues(out, year);
    // Value 2 (quarterly) exists only in version 15, and value 3 (kind) in every version but 12.
    if (isVersion15())
        out.SetBoolean(2, b.B(kQuarterly));
    if (!layout12)
        out.SetBoolean(3, b.B(kDeclarationKind));

    out.SetFloat(31, writtenTotal(kS10306));
    out.SetFloat(32, writtenTotal(kS10410));
    out.SetFloat(33, b.D(kD14139));
    out.SetFloat(34, writtenTotal(kS10514));
    out.SetFloat(35, b.D(kD14147));
    out.SetFloat(36, writtenTotal(kS11242));
    out.SetString(37, b.text(kText11346, kText40Capacity));
    out.SetString(237, b.text(kText11387, kText40Capacity));
    out.SetFloat(38, writtenTotal(kS11428));
    out.SetString(39, b.text(kText11532, kText40Capacity));
    out.SetString(239, b.text(kText11573, kText40Capacity));
    out.SetFloat(40, writtenTotal(kS11614));
    out.SetFloat(41, writtenTotal(kS11718));
    out.SetFloat(42, writtenTotal(kS11822));
    out.SetFloat(43, writtenTotal(kS11926));
    out.SetFloat(44, b.D(kD14163));
    out.SetFloat(45, writtenTotal(kS12030));
    out.SetFloat(46, b.D(kD14171));
    out.SetFloat(48, writtenTotal(kS12238));
    out.SetFloat(49, writtenTotal(kS12342));
    out.SetFloat(50, writtenTotal(kS12446));
    out.SetString(51, b.text(kText12550, kText40Capacity));
    out.SetString(251, b.text(kText12591, kText40Capacity));
    out.SetFloat(52, writtenTotal(kS12632));
    out.SetFloat(53, b.D(kD14195));
    out.SetFloat(54, b.D(kD14203));
    out.SetFloat(55, b.D(kD14211));
    out.SetFloat(56, b.D(kD14219));
    out.SetString(57, b.text(kText13048, kText35Capacity));
    out.SetString(257, b.text(kText13084, kText35Capacity));
    out.SetString(58, b.text(kText13120, kText35Capacity));
    out.SetString(258, b.text(kText13156, kText35Capacity));
    out.SetFloat(59, writtenTotal(kS13192));
    out.SetFloat(60, b.D(kD14227));
    out.SetFloat(61, advances());
    out.SetFloat(62, b.D(kD14235));
    out.SetFloat(63, writtenTotal(kS13508));
    out.SetFloat(64, b.D(kD14243));
    out.SetFloat(65, writtenTotal(kS13612));

    // Version 12 stops here, without the per-source, partnership and monthly-advance values.
    if (layout12)
        return;

    for (int i = 0; i < kSourcesPerGroup; ++i) {
        const int texts = kGroup1Texts + kSourceTextBlockSize * i;
        const int block = kGroup1Amounts + kAmountBlockSize * i;
        // Each first-group source owns ten value numbers from 1001. Source 2 writes 1021 to 1029,
        // and its slot 8 holds the C and D totals combined.
        const int v = 1001 + 10 * i;
        out.SetString(v + 0, b.text(texts + kSourceText0, kSourceText0Capacity));
        out.SetString(v + 1, b.text(texts + kSourceText14, kSourceText14Capacity));
        out.SetString(v + 2, b.text(texts + kSourceText29, kSourceText29Capacity));
        out.SetString(v + 3, b.text(texts + kSourceText66, kSourceText66Capacity));
        out.SetFloat(v + 4, b.monthAmount(block + kSeriesA, M));
        out.SetFloat(v + 5, writtenTotal(block + kSeriesB));
        out.SetFloat(v + 6, writtenTotal(block + kSeriesC));
        out.SetFloat(v + 7, writtenTotal(block + kSeriesD));
        out.SetFloat(v + 8, writtenTotal(block + kSeriesC) + writtenTotal(block + kSeriesD));
    }
    for (int i = 0; i < kSourcesPerGroup; ++i) {
        const int texts = kGroup2Texts + kSourceTextBlockSize * i;
        const int block = kGroup2Amounts + kAmountBlockSize * i;
        // Second-group sources start at 1103 and write only two texts, so slots 7 to 9 stay free.
        const int v = 1103 + 10 * i;
        out.SetString(v + 0, b.text(texts + kSourceText29, kSourceText29Capacity));
        out.SetString(v + 1, b.text(texts + kSourceText66, kSourceText66Capacity));
        out.SetFloat(v + 2, b.monthAmount(block + kSeriesA, M));
        out.SetFloat(v + 3, writtenTotal(block + kSeriesB));
        out.SetFloat(v + 4, writtenTotal(block + kSeriesC));
        out.SetFloat(v + 5, writtenTotal(block + kSeriesD));
        out.SetFloat(v + 6, writtenTotal(block + kSeriesC) + writtenTotal(block + kSeriesD));
    }
    for (int j = 0; j < kPartnerships; ++j) {
        const int texts = partnershipTexts(j);
        const int block = partnershipAmounts(j);
        // Partnerships take ten value numbers each from 1201.
        const int v = 1201 + 10 * j;
        out.SetString(v + 0, b.text(texts + kSourceText0, kSourceText0Capacity));
        out.SetString(v + 1, b.text(texts + kSourceText14, kSourceText14Capacity));
        out.SetString(v + 2, b.text(texts + kSourceText29, kSourceText29Capacity));
        out.SetString(v + 3, b.text(texts + kSourceText66, kPartnershipText66Capacity));
        out.SetFloat(v + 4, b.monthAmount(block + kSeriesA, M));
        out.SetFloat(v + 5, writtenTotal(block + kSeriesB));
        out.SetFloat(v + 6, writtenTotal(block + kSeriesC));
        // +7 stays unwritten and the cost is repeated at +8, where the forms' scripts read it.
        out.SetFloat(v + 8, writtenTotal(block + kSeriesC));
    }
    // Month k of the advance series lies at kAdvanceSeries + 8·(k − 1) and is written as value
    // 1300 + k, so month 1 becomes 1301.
    for (int k = 1; k <= TPit5RecordBuffer::kMonths; ++k)
        out.SetFloat(1300 + k, b.D(kAdvanceSeries + 8 * (k - 1)));
}
