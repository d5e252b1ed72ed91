#pragma once
// The PIT-5 file "P5.11" (layout 11) and its recomputation: both groups of sources always,
// no declaration kind, no quarterly rule, no partnerships. Offsets at or above the record
// size belong to the working area.

#include "pit5_computation.h"

namespace Pit5Layout11 {

constexpr int kRecordSize = 13696;

constexpr int kGroup1Amounts = 1212;
constexpr int kGroup2Amounts = 5428;
constexpr int kIncomeAmount = 10298;
constexpr int kS10306 = 10306;
constexpr int kS10410 = 10410;
constexpr int kS10514 = 10514;
constexpr int kS10618 = 10618;
constexpr int kS10722 = 10722;
constexpr int kS10826 = 10826;
constexpr int kS10930 = 10930;
constexpr int kS11034 = 11034;
constexpr int kS11138 = 11138;
constexpr int kD11242 = 11242;
constexpr int kS11250 = 11250;
constexpr int kD11354 = 11354;
constexpr int kS11362 = 11362;
constexpr int kD11466 = 11466;
constexpr int kD11474 = 11474;
constexpr int kText11482 = 11482;
constexpr int kText11482Capacity = 55;
constexpr int kS11538 = 11538;
constexpr int kD11642 = 11642;
constexpr int kS11650 = 11650;
constexpr int kS11754 = 11754;
constexpr int kS11858 = 11858;
constexpr int kTaxBase = 11954; // the total of 11858; the monthly tax's month M at kTaxBase + 8·M
constexpr int kMonthlyTax = kTaxBase + 8;
constexpr int kS12066 = 12066;
constexpr int kD12170 = 12170;
constexpr int kS12178 = 12178;
constexpr int kText12282 = 12282;
constexpr int kText12282Capacity = 26;
constexpr int kDate12309 = 12309;
constexpr int kS12313 = 12313;
constexpr int kSettledAdvances = 12521;
constexpr int kPercentPairs = 12625;
constexpr int kPercentPairSize = 9;
constexpr int kS12733 = 12733; // month M: a tenth of the percentage amount
constexpr int kS12837 = 12837; // month M: that tenth plus the advance
constexpr int kS12941 = 12941;
constexpr int kProfitPerSource = 13214;

// Working area.
constexpr int kMonth = 13697;
constexpr int kTable = 13699;
constexpr int kDTotals = 13867;
constexpr int kD13875 = 13875;
constexpr int kD13883 = 13883;
constexpr int kD13891 = 13891;
constexpr int kD13899 = 13899;
constexpr int kD13907 = 13907;
constexpr int kD13915 = 13915;
constexpr int kD13923 = 13923;
constexpr int kD13931 = 13931;
constexpr int kD13939 = 13939;
constexpr int kD13947 = 13947;
constexpr int kD13955 = 13955;
constexpr int kD13963 = 13963;
constexpr int kD13979 = 13979;
constexpr int kBufferSize = kD13979 + 8;

constexpr TPit5TaxScale kScale{37024, 74048, 6516.40, 17623.60, 518.16};

} // namespace Pit5Layout11

class TPit5Layout11 : public TPit5Computation
{
public:
    TPit5Layout11(TPit5RecordBuffer &buffer, int month);

    void Recompute() override;
    void WriteValues(TLDGZXDataImporter &out, int year) const override;

    void Prepare();
    void Incomes();           // step 1
    void ProfitAfterLosses(); // step 2
    void Deductions();        // steps 3, 4
    void TaxBase();           // step 5
    void Tax();               // step 6
    void Advance();           // steps 7, 8
    void PercentageAmount();  // steps 9, 10
};
