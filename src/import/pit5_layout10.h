#pragma once
// The PIT-5 file "P5.10" (layout 10) and its recomputation: both groups of sources always,
// a share of the income of the series at 10411 and 10515 taken over into the series at
// 10307, no declaration kind, no quarterly rule, no partnerships. Offsets at or above the
// record size belong to the working area.

#include "pit5_computation.h"

namespace Pit5Layout10 {

constexpr int kRecordSize = 13952;

constexpr int kGroup1Amounts = 1287;
constexpr int kGroup2Amounts = 5503;
constexpr int kIncomeAmount = 10299;
constexpr int kS10307 = 10307; // month M: the share computed in step 2
constexpr int kS10411 = 10411;
constexpr int kS10515 = 10515;
constexpr int kS10619 = 10619;
constexpr int kS10723 = 10723;
constexpr int kS10827 = 10827;
constexpr int kS10931 = 10931;
constexpr int kS11035 = 11035;
constexpr int kS11139 = 11139;
constexpr int kS11243 = 11243;
constexpr int kS11347 = 11347;
constexpr int kS11451 = 11451;
constexpr int kS11555 = 11555;
constexpr int kS11659 = 11659;
constexpr int kD11763 = 11763;
constexpr int kS11771 = 11771;
constexpr int kD11875 = 11875;
constexpr int kS11883 = 11883;
constexpr int kD11987 = 11987;
constexpr int kD11995 = 11995;
constexpr int kText12003 = 12003;
constexpr int kText12003Capacity = 55;
constexpr int kS12059 = 12059;
constexpr int kD12163 = 12163;
constexpr int kD12171 = 12171;
constexpr int kS12179 = 12179;
constexpr int kS12283 = 12283;
constexpr int kTaxBase = 12379; // the total of 12283; the monthly tax's month M at kTaxBase + 8·M
constexpr int kMonthlyTax = kTaxBase + 8;
constexpr int kS12491 = 12491;
constexpr int kD12595 = 12595;
constexpr int kS12603 = 12603;
constexpr int kText12709 = 12709;
constexpr int kText12709Capacity = 26;
constexpr int kDate12736 = 12736;
constexpr int kS12740 = 12740;
constexpr int kSettledAdvances = 12948;
constexpr int kPercentPairs = 13052;
constexpr int kPercentPairSize = 9;
constexpr int kS13160 = 13160; // month M: a tenth of the percentage amount
constexpr int kS13264 = 13264; // month M: that tenth plus the advance
constexpr int kS13368 = 13368;
constexpr int kProfitPerSource = 13569;
constexpr int kS13847 = 13847;

// Working area.
constexpr int kMonth = 13953;
constexpr int kTable = 13955;
constexpr int kD14123 = 14123;
constexpr int kD14131 = 14131;
constexpr int kD14139 = 14139;
constexpr int kD14147 = 14147;
constexpr int kD14155 = 14155;
constexpr int kShare = 14163; // whole percent
constexpr int kD14171 = 14171;
constexpr int kDTotals = 14179;
constexpr int kD14187 = 14187;
constexpr int kD14195 = 14195;
constexpr int kD14203 = 14203;
constexpr int kD14211 = 14211;
constexpr int kD14219 = 14219;
constexpr int kD14227 = 14227;
constexpr int kD14235 = 14235;
constexpr int kD14243 = 14243;
constexpr int kD14251 = 14251;
constexpr int kD14259 = 14259;
constexpr int kD14267 = 14267;
constexpr int kD14275 = 14275;
constexpr int kD14291 = 14291;
constexpr int kBufferSize = kD14291 + 8;

constexpr TPit5TaxScale kScale{37024, 74048, 6541.24, 17648.44, 493.32};

} // namespace Pit5Layout10

class TPit5Layout10 : public TPit5Computation
{
public:
    TPit5Layout10(TPit5RecordBuffer &buffer, int month);

    void Recompute() override;
    void WriteValues(TLDGZXDataImporter &out, int year) const override;

    void Prepare();
    void Incomes();           // step 1
    void Share();             // step 2
    void ProfitAfterLosses(); // step 3
    void Deductions();        // steps 4, 5
    void TaxBase();           // step 6
    void Tax();               // step 7
    void Advance();           // steps 8, 9
    void PercentageAmount();  // steps 10, 11
};
