#pragma once
// The PIT-5 file "P5.13" (layouts 15 and 13; layout 12 of "P5.12" is the same record) and
// its recomputation. Offsets are those of the ledger's record; the ones at or above the
// record size belong to the working area behind it.

#include "pit5_computation.h"

namespace Pit5Layout13 {

constexpr int kRecordSize = 13952;

// Business sources: eight in each group, a text block and an amount block each.
constexpr int kGroup1Texts = 388;
constexpr int kGroup1Amounts = 1212;
constexpr int kGroup2Texts = 4604;
constexpr int kGroup2Amounts = 5428;
constexpr int kSourceTextBlockSize = 103;
constexpr int kSourceText0 = 0;
constexpr int kSourceText0Capacity = 13;
constexpr int kSourceText14 = 14;
constexpr int kSourceText14Capacity = 14;
constexpr int kSourceText29 = 29;
constexpr int kSourceText29Capacity = 36;
constexpr int kSourceText66 = 66;
constexpr int kSourceText66Capacity = 36;

// Partnerships: two, each a text block and an amount block.
constexpr int kPartnerships = 2;
constexpr int kPartnershipTexts = 8820;
constexpr int kPartnershipTextBlockSize = 169;
constexpr int kPartnershipText66Capacity = 100;
constexpr int kPartnershipKind = 167; // word in the text block; 2: its result is classified apart
constexpr int kPartnershipAmounts = 9158;
constexpr int kPartnershipAmountBlockSize = 522;
constexpr int kPartnershipLetter1 = 416;
constexpr int kPartnershipSeriesE = 417;
constexpr int kPartnershipLetter2 = 521;

// Amounts and series of the declaration.
constexpr int kIncomeAmount = 10298;
constexpr int kS10306 = 10306;
constexpr int kS10410 = 10410;
constexpr int kS10514 = 10514;
constexpr int kS10618 = 10618;
constexpr int kS10722 = 10722;
constexpr int kS10826 = 10826;
constexpr int kS10930 = 10930;
constexpr int kS11034 = 11034;
constexpr int kS11138 = 11138; // read by layouts 13 and 12 only, as stored
constexpr int kS11242 = 11242;
constexpr int kText11346 = 11346;
constexpr int kText11387 = 11387;
constexpr int kS11428 = 11428;
constexpr int kText11532 = 11532;
constexpr int kText11573 = 11573;
constexpr int kS11614 = 11614;
constexpr int kS11718 = 11718;
constexpr int kS11822 = 11822;
constexpr int kS11926 = 11926;
constexpr int kS12030 = 12030;
constexpr int kMonthlyTax = 12134;
constexpr int kS12238 = 12238;
constexpr int kS12342 = 12342;
constexpr int kS12446 = 12446;
constexpr int kText12550 = 12550;
constexpr int kText12591 = 12591;
constexpr int kS12632 = 12632;
constexpr int kS12832 = 12832;
constexpr int kAdvanceSeries = 12944; // value 61 and values 1301 … 1312
constexpr int kText13048 = 13048;
constexpr int kText13084 = 13084;
constexpr int kText13120 = 13120;
constexpr int kText13156 = 13156;
constexpr int kS13192 = 13192;
constexpr int kSettledAdvances = 13296;
constexpr int kPercentPairs = 13400; // (amount, percentage byte) per month
constexpr int kPercentPairSize = 9;
constexpr int kS13508 = 13508;
constexpr int kS13612 = 13612;
constexpr int kText40Capacity = 40;  // the texts at 11346 … 12591
constexpr int kText35Capacity = 35;  // the texts at 13048 … 13156
constexpr int kProfitPerSource = 13885;
constexpr int kDeclarationKind = 13929; // K: 0 PIT-5, 1 PIT-5L
constexpr int kQuarterly = 13943;       // Q: 1 quarterly payer

// Working area.
constexpr int kMonth = 13953;
constexpr int kSettlementFlag = 13954;
constexpr int kTable = 13955;
constexpr int kDTotals = 14123;
constexpr int kD14131 = 14131;
constexpr int kD14139 = 14139;
constexpr int kD14147 = 14147;
constexpr int kD14155 = 14155;
constexpr int kD14163 = 14163;
constexpr int kD14171 = 14171;
constexpr int kD14179 = 14179;
constexpr int kD14187 = 14187;
constexpr int kD14195 = 14195;
constexpr int kD14203 = 14203;
constexpr int kD14211 = 14211;
constexpr int kD14219 = 14219;
constexpr int kD14227 = 14227;
constexpr int kD14235 = 14235;
constexpr int kD14243 = 14243;
constexpr int kD14259 = 14259;
constexpr int kBufferSize = kD14259 + 8;

// Tax scales of the years these layouts serve.
constexpr TPit5TaxScale kScale15{43405, 85528, 7674.41, 20311.31, 572.54};
constexpr TPit5TaxScale kScale13{37024, 74048, 6504.48, 17611.68, 530.08};

} // namespace Pit5Layout13

class TPit5Layout13 : public TPit5Computation
{
public:
    // 15, 13 or 12.
    TPit5Layout13(int version, TPit5RecordBuffer &buffer, int month);

    void Recompute() override;
    void WriteValues(TLDGZXDataImporter &out, int year) const override;

    // The steps, public for their tests; Recompute runs them in this order.
    void Prepare();
    void Incomes();             // step 1
    void ProfitAfterLosses();   // step 2
    void Deductions();          // steps 3, 4
    void TaxBase();             // step 5
    void Tax();                 // step 6
    void TaxAfterCredits();     // steps 7, 8
    void SettledAdvance();      // step 9
    void PercentageAmount();    // step 10
    void Balance();             // step 11

    const TPit5TaxScale &scale() const;
    bool settlementFlag() const;

private:
    bool isVersion15() const { return m_version == 15; }
    int kind() const;
    bool quarterly() const;
    double advances() const;

    const int m_version;
};
