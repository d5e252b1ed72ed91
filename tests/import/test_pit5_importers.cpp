// The PIT-5 importers of the "P5.13" and "P5.12" files (layouts 15, 13 and 12): records
// written byte by byte, imported from a file, and the values compared with results worked
// out by hand from the ledger's rules.

#include "pit5_records.h"
#include "test_support.h"

#include "import/importer_classes.h"
#include "import/pit5_importers.h"
#include "import/pit5_layout13.h"

#include "common/shared_routines.h"
#include "common/user_interface.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup1 = 1212; // amount block of the first source of group 1
constexpr int kGroup2 = 5428;
constexpr int kPartnership1 = 9158;
constexpr int kPartnership2 = 9680;

// One taxpayer with a first source of each group and amounts in the series the steps read;
// M = 3 is the month the hand computations below assume.
TPit5TestRecord BaseRecord(quint8 kind = 0, quint8 quarterly = 0)
{
    TPit5TestRecord r(13952);
    r.text(91, 13, "1234567890")
        .text(20, 70, "Kowalski Jan")
        .text(105, 31, "\x9C\xA2\x64\xA6") // Mazovia "Łódź"
        .text(137, 22, "mazowieckie")
        .date(160, 15, 4, 2007)
        .text(164, 18, "Polska")
        .word(164 + 222, 7);
    // group 1, source 1: texts, A, B, C, D
    r.text(388, 13, "Handel").text(388 + 14, 14, "52.11").text(388 + 29, 36, "Sklep").text(388 + 66, 36, "D\x92uga 1");
    r.month(kGroup1, 3, 777)
        .months(kGroup1 + 104, {1000, 2000, 3000, 9999})
        .months(kGroup1 + 208, {500, 500, 500})
        .months(kGroup1 + 312, {100, 100, 100});
    // group 2, source 1
    r.text(4604 + 29, 36, "Najem").text(4604 + 66, 36, "Lokal");
    r.month(kGroup2 + 104, 1, 400).month(kGroup2 + 208, 2, 100).month(kGroup2 + 312, 1, 50);
    r.amount(10298, 250);
    r.months(10306, {120, 0, 7}).storedTotal(10306, 80);
    r.month(10410, 2, 20).month(10410, 5, 999);
    r.month(10514, 1, 70);
    r.month(10618, 1, 10).month(10722, 3, 20);
    r.month(11242, 1, 5).storedTotal(11242, 999);
    r.text(11346, 40, "Ulga A");
    r.month(11718, 2, 100);
    r.month(11926, 3, 9);
    r.months(12030, {1000.4, 0, 2});
    r.month(12238, 1, 30);
    r.month(12832, 2, 55).month(12832, 3, 200);
    for (int k = 1; k <= 12; ++k)
        r.month(12944, k, 10 * k);
    r.text(13048, 35, "Uwagi");
    r.months(13192, {300, 300, 300});
    r.months(13296, {100, 90});
    r.pair(13400, 3, 1234, 5);
    r.month(13508, 1, 4);
    r.month(13612, 3, 8);
    r.byte(13929, kind).byte(13943, quarterly);
    return r;
}

struct TImport
{
    bool done = false;
    QMap<int, QString> values;
    QStringList lines;
};

template <class TImporter>
TImport Import(const QByteArray &file, int month, const QString &nip = QStringLiteral("123-456-78-90"),
               bool pit5l = false, const QString &fileName = QStringLiteral("2007P5.13"))
{
    TTestDir dir;
    dir.write(fileName, file);
    TImporter importer;
    importer.setLDGPath(dir.path());
    importer.setNIP(nip);
    importer.setYear(2007);
    importer.setMonth(month);
    if constexpr (requires { importer.setPIT5L(true); })
        importer.setPIT5L(pit5l);
    TImport result;
    result.done = importer.Execute();
    result.lines = importer.Results();
    result.values = Pit5Values(result.lines);
    return result;
}

void ExpectValues(const QMap<int, QString> &values, std::initializer_list<std::pair<int, const char *>> expected,
                  const char *what)
{
    for (const auto &[number, text] : expected) {
        if (text == nullptr)
            EXPECT_FALSE(values.contains(number)) << what << ": value " << number << " should not be written";
        else
            EXPECT_EQ(values.value(number, QStringLiteral("<none>")), QString::fromUtf8(text))
                << what << ": value " << number;
    }
}

} // namespace

TEST(Pit5Scale, ThresholdsOfEveryLayout)
{
    const struct
    {
        const char *layout;
        const TPit5TaxScale &scale;
        double income;
        const char *tax;
    } cases[] = {
        {"15", Pit5Layout13::kScale15, 43405, "7674.41"},
        {"15", Pit5Layout13::kScale15, 43406, "7674.71"},
        {"15", Pit5Layout13::kScale15, 2000, "0.00"},
        {"15", Pit5Layout13::kScale15, 3014, "0.12"},
        {"15", Pit5Layout13::kScale15, 85528, "20311.31"},
        {"15", Pit5Layout13::kScale15, 85529, "20311.71"},
        {"13", Pit5Layout13::kScale13, 37024, "6504.48"},
        {"13", Pit5Layout13::kScale13, 37025, "6504.78"},
        {"13", Pit5Layout13::kScale13, 74048, "17611.68"},
        {"13", Pit5Layout13::kScale13, 74049, "17612.08"},
        {"13", Pit5Layout13::kScale13, 2789, "0.00"},
        {"13", Pit5Layout13::kScale13, 2790, "0.02"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatAmount(c.scale(c.income)), QString::fromLatin1(c.tax)) << c.layout << " " << c.income;
}

TEST(Pit5Layout15, MonthlyPayerEveryStep)
{
    const TImport r = Import<TLDGpit5_15>(BaseRecord().bytes(), 3);
    ASSERT_TRUE(r.done);
    ExpectValues(r.values,
                 {{0, "TRUE"}, {1, "1234567890"}, {2, "0"}, {3, "0"}, {4, "03-2007"}, {5, "Kowalski Jan"},
                  {6, "Łódź"}, {7, "mazowieckie"}, {8, "15.04.2007"}, {9, "Polska"},
                  // table T: income, cost, profit, loss of group 1, group 2, both
                  {19, "6250.00"}, {20, "1500.00"}, {21, "4750.00"}, {22, "0.00"},
                  {23, "400.00"}, {24, "100.00"}, {25, "300.00"}, {26, "0.00"},
                  {27, "6650.00"}, {28, "1600.00"}, {29, "5050.00"}, {30, "0.00"},
                  // totals summed by the writer (10306 and 11242 are stored with other totals)
                  {31, "127.00"}, {32, "20.00"}, {34, "70.00"}, {36, "5.00"}, {41, "100.00"}, {43, "9.00"},
                  {45, "1002.40"}, {48, "30.00"}, {59, "900.00"}, {63, "10.00"}, {65, "8.00"},
                  {37, "Ulga A"}, {237, nullptr}, {57, "Uwagi"}, {47, nullptr},
                  // steps 2 … 11 (step 2 takes the stored total 80 of the series at 10306)
                  {33, "4600.00"}, {35, "30.00"}, {44, "4391.00"}, {46, "5393.00"}, {53, "422.13"},
                  {54, "200.00"}, {55, "222.00"}, {56, "422.00"}, {60, "190.00"}, {62, "0.00"}, {64, "6.00"},
                  {61, "770.00"},
                  // per source
                  {1001, "Handel"}, {1002, "52.11"}, {1003, "Sklep"}, {1004, "Długa 1"}, {1005, "777.00"},
                  {1006, "6000.00"}, {1007, "1500.00"}, {1008, "300.00"}, {1009, "1800.00"}, {1010, nullptr},
                  {1011, nullptr}, {1015, "0.00"},
                  {1103, "Najem"}, {1104, "Lokal"}, {1105, "0.00"}, {1106, "400.00"}, {1107, "100.00"},
                  {1108, "50.00"}, {1109, "150.00"}, {1205, "0.00"}, {1208, nullptr},
                  {1301, "10.00"}, {1309, "90.00"}, {1312, "120.00"}},
                 "K=0 Q=0 M=3");
}

TEST(Pit5Layout15, ComputedResultsInTheBuffer)
{
    // What the values do not show: the monthly tax, the credits and the settled advance.
    TPit5RecordBuffer buffer(BaseRecord().bytes(), Pit5Layout13::kBufferSize);
    TPit5Layout13 computation(15, buffer, 3);
    computation.Recompute();
    EXPECT_EQ(buffer.B(13953), 3);
    EXPECT_DOUBLE_EQ(buffer.D(14123), 350);
    EXPECT_DOUBLE_EQ(buffer.D(14131), 450);
    EXPECT_DOUBLE_EQ(buffer.D(14155), 209);
    EXPECT_EQ(FormatAmount(buffer.D(12134 + 16)), QStringLiteral("452.13")); // Scale(5393)
    EXPECT_DOUBLE_EQ(buffer.D(14179), 30);
    EXPECT_DOUBLE_EQ(buffer.D(14187), 30);
    EXPECT_DOUBLE_EQ(buffer.D(13296 + 16), 222);  // min(222, 900 - 190)
    EXPECT_DOUBLE_EQ(buffer.D(14259), 62);        // 5 % of 1234 = 61.7
    EXPECT_DOUBLE_EQ(buffer.D(13508 + 16), 6);    // a tenth, in whole units
    EXPECT_DOUBLE_EQ(buffer.D(1212 + 96), 777);   // A's month-M amount
    EXPECT_DOUBLE_EQ(buffer.D(10306 + 96), 80);   // not summed without a settlement
}

TEST(Pit5Layout15, DeclarationKindPit5L)
{
    // A file holding both declarations of the taxpayer: PIT5L picks the second.
    const QByteArray file = BaseRecord(0).bytes() + BaseRecord(1).bytes();
    const TImport pit5 = Import<TLDGpit5_15>(file, 3);
    ASSERT_TRUE(pit5.done);
    EXPECT_EQ(pit5.values.value(55), QStringLiteral("222.00"));

    const TImport pit5l = Import<TLDGpit5_15>(file, 3, QStringLiteral("1234567890"), true);
    ASSERT_TRUE(pit5l.done);
    // K = 1: group 1 only, the short formulas of steps 2, 3 and 7, a flat 19 % in step 6.
    ExpectValues(pit5l.values,
                 {{3, "1"}, {19, "6250.00"}, {21, "4750.00"}, {23, "0.00"}, {25, "0.00"}, {29, "4750.00"},
                  {33, "4430.00"}, {35, "30.00"}, {44, "4360.00"}, {46, "5362.00"}, {53, "988.78"},
                  {55, "789.00"}, {56, "989.00"}, {62, "79.00"}, {64, "85.00"}},
                 "K=1");

    EXPECT_FALSE(Import<TLDGpit5_15>(BaseRecord(0).bytes(), 3, QStringLiteral("1234567890"), true).done);
}

TEST(Pit5Layout15, QuarterlyPayerPaysAtQuarterEnds)
{
    // Only the amount beside the series: the base 20000 is the same in every month, the tax
    // Scale(20000) = 3227.46.
    const struct
    {
        quint8 quarterly;
        int month;
        const char *advance;
    } cases[] = {
        {0, 1, "3227.00"}, {0, 2, "3227.00"}, {0, 11, "3227.00"}, {1, 1, "0.00"},   {1, 2, "0.00"},
        {1, 3, "3227.00"}, {1, 6, "3227.00"}, {1, 9, "3227.00"},  {1, 11, "0.00"}, {1, 12, "3227.00"},
    };
    for (const auto &c : cases) {
        TPit5TestRecord r(13952);
        r.text(91, 13, "1234567890").amount(10298, 20000).byte(13943, c.quarterly);
        const TImport i = Import<TLDGpit5_15>(r.bytes(), c.month);
        ASSERT_TRUE(i.done);
        EXPECT_EQ(i.values.value(2), c.quarterly ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(i.values.value(53), QStringLiteral("3227.46"));
        EXPECT_EQ(i.values.value(55), QString::fromLatin1(c.advance)) << int(c.quarterly) << " " << c.month;
        EXPECT_EQ(i.values.value(62), QString::fromLatin1(c.advance)) << int(c.quarterly) << " " << c.month;
    }
    // Value 61 of a quarterly payer: months 1 … 9 and month 9 again.
    EXPECT_EQ(Import<TLDGpit5_15>(BaseRecord(0, 1).bytes(), 3).values.value(61), QStringLiteral("540.00"));
}

TEST(Pit5Layout15, PartnershipSettlementLetters)
{
    const struct
    {
        quint8 kind;
        char l1, l2;     // of partnership 1
        char other;      // first letter of partnership 2
        const char *v31; // total 10306
        const char *v33; // D[14139]
        const char *v43; // total 11926
        const char *v45; // total 12030
    } cases[] = {
        {0, 0, 0, 0, "127.00", "5200.00", "9.00", "1002.40"},     // no settlement
        {0, 'D', 0, 0, "153.00", "5127.00", "0.00", "1000.40"},   // D into 10306
        {0, 'd', 0, 0, "153.00", "5127.00", "0.00", "1000.40"},
        {0, 'G', 0, 0, "120.00", "5160.00", "33.00", "1000.40"},  // D into 11926
        {0, 'g', 0, 0, "120.00", "5160.00", "33.00", "1000.40"},
        {0, 0, 'I', 0, "120.00", "5160.00", "0.00", "1044.40"},   // E into 12030
        {0, 0, 'i', 0, "120.00", "5160.00", "0.00", "1044.40"},
        {0, 'D', 'I', 0, "153.00", "5127.00", "0.00", "1044.40"},
        {0, 'X', 'X', 0, "127.00", "5200.00", "9.00", "1002.40"}, // other letters settle nothing
        {0, 0, 0, 'g', "120.00", "5160.00", "0.00", "1000.40"},   // partnership 2 sets the flag
        {1, 'D', 'I', 0, "127.00", "4430.00", "9.00", "1002.40"}, // never in a PIT-5L
    };
    for (const auto &c : cases) {
        TPit5TestRecord r = BaseRecord(c.kind);
        r.text(8820, 13, "Sp\xA2\x92ka A").text(8820 + 66, 100, "Wsp\xA2lnicy");
        r.month(kPartnership1, 3, 5)
            .month(kPartnership1 + 104, 3, 1000)
            .month(kPartnership1 + 208, 3, 400)
            .month(kPartnership1 + 312, 3, 33)
            .month(kPartnership1 + 417, 3, 44)
            .byte(kPartnership1 + 416, quint8(c.l1))
            .byte(kPartnership1 + 521, quint8(c.l2))
            .byte(kPartnership2 + 416, quint8(c.other));
        const TImport i = Import<TLDGpit5_15>(r.bytes(), 3, QStringLiteral("1234567890"), c.kind == 1);
        ASSERT_TRUE(i.done);
        const std::string what = std::to_string(c.kind) + " '" + (c.l1 ? c.l1 : '-') + (c.l2 ? c.l2 : '-')
                                 + (c.other ? c.other : '-') + "'";
        ExpectValues(i.values, {{31, c.v31}, {33, c.v33}, {43, c.v43}, {45, c.v45}}, what.c_str());
        if (c.kind == 0)
            ExpectValues(i.values,
                         {{1201, "Spółka A"}, {1204, "Wspólnicy"}, {1205, "5.00"}, {1206, "1000.00"},
                          {1207, "400.00"}, {1208, nullptr}, {1209, "400.00"}, {19, "7250.00"}, {20, "1900.00"}},
                         what.c_str());
    }
}

TEST(Pit5Layout15, PartnershipResultClassifiedByKindOrPerSource)
{
    // A partnership with a loss of 600: summed with the sources, or classified by itself
    // when its kind is 2 or the record asks for results per source.
    const struct
    {
        quint16 kind;
        quint8 perSource;
        const char *profit1;
        const char *loss1;
    } cases[] = {
        {0, 0, "4150.00", "0.00"},
        {2, 0, "4750.00", "600.00"},
        {1, 0, "4150.00", "0.00"},
        {0, 1, "4750.00", "600.00"},
    };
    for (const auto &c : cases) {
        TPit5TestRecord r = BaseRecord();
        r.month(kPartnership1 + 104, 3, 400).month(kPartnership1 + 208, 3, 1000).word(8820 + 167, c.kind);
        r.byte(13885, c.perSource);
        const TImport i = Import<TLDGpit5_15>(r.bytes(), 3);
        ASSERT_TRUE(i.done);
        ExpectValues(i.values, {{21, c.profit1}, {22, c.loss1}},
                     ("kind " + std::to_string(c.kind) + " per source " + std::to_string(c.perSource)).c_str());
    }
}

TEST(Pit5Layout15, LossOfGroupOneAgainstTheCarriedAmount)
{
    // Step 5: without a first-group profit a smaller first-group loss is set against the
    // carried amount; a loss that reaches it leaves the base alone.
    const struct
    {
        double cost;
        const char *base;
    } cases[] = {{1050, "50.00"}, {1300, "0.00"}, {1100.4, "0.00"}, {900, "200.00"}};
    for (const auto &c : cases) {
        TPit5TestRecord r(13952);
        r.text(91, 13, "1234567890").month(kGroup1 + 104, 1, 1000).month(kGroup1 + 208, 1, c.cost);
        r.month(12030, 1, 100.4);
        const TImport i = Import<TLDGpit5_15>(r.bytes(), 1);
        ASSERT_TRUE(i.done);
        EXPECT_EQ(i.values.value(46), QString::fromLatin1(c.base)) << c.cost;
    }
}

TEST(Pit5Layout15, MonthZeroAndTwelve)
{
    TPit5TestRecord r = BaseRecord();
    r.pair(13400, 12, 500, 10);
    const TImport december = Import<TLDGpit5_15>(r.bytes(), 12);
    ASSERT_TRUE(december.done);
    ExpectValues(december.values,
                 {{4, "12-2007"}, {32, "1019.00"}, {1006, "15999.00"}, {1005, "0.00"}, {61, "770.00"},
                  {1312, "120.00"}},
                 "M=12");

    // Month 0 is no month: every total is 0, nothing is read from or written to a month slot.
    const TImport none = Import<TLDGpit5_15>(r.bytes(), 0);
    ASSERT_TRUE(none.done);
    ExpectValues(none.values,
                 {{4, "00-2007"}, {31, "0.00"}, {32, "0.00"}, {45, "0.00"}, {59, "0.00"}, {63, "0.00"},
                  {1005, "0.00"}, {1006, "0.00"}, {54, "0.00"}, {60, "0.00"}, {61, "0.00"}, {1301, "10.00"}},
                 "M=0");

    TPit5RecordBuffer buffer(r.bytes(), Pit5Layout13::kBufferSize);
    TPit5Layout13(15, buffer, 0).Recompute();
    EXPECT_DOUBLE_EQ(buffer.D(12126), 0);    // the total of 12030, not the tax
    EXPECT_DOUBLE_EQ(buffer.D(13288), 0);    // the total of 13192, not an advance
    EXPECT_DOUBLE_EQ(buffer.D(13499), 500);  // December's pair, untouched
    EXPECT_EQ(buffer.B(13507), 10);
    EXPECT_DOUBLE_EQ(buffer.D(14259), 0);

    for (int month : {-1, 13, 100})
        EXPECT_FALSE(Import<TLDGpit5_15>(r.bytes(), month).done) << month;
}

TEST(Pit5Layout15, SearchByNip)
{
    TPit5TestRecord other(13952);
    other.text(91, 13, "9999999999").amount(10298, 1);
    TPit5TestRecord dashed = BaseRecord();
    dashed.text(91, 13, "123-456-78-90");
    const QByteArray file = other.bytes() + BaseRecord().bytes();
    for (const QString &nip : {QStringLiteral("123-456-78-90"), QStringLiteral("1234567890"), QStringLiteral("12-34567890")})
        EXPECT_EQ(Import<TLDGpit5_15>(file, 3, nip).values.value(55), QStringLiteral("222.00")) << nip.toStdString();
    const TImport stored = Import<TLDGpit5_15>(dashed.bytes(), 3, QStringLiteral("1234567890"));
    ASSERT_TRUE(stored.done);
    EXPECT_EQ(stored.values.value(1), QStringLiteral("123-456-78-90")); // as stored

    // The first record of the taxpayer wins.
    TPit5TestRecord second = BaseRecord();
    second.amount(10298, 0);
    EXPECT_EQ(Import<TLDGpit5_15>(file + second.bytes(), 3).values.value(19), QStringLiteral("6250.00"));

    EXPECT_FALSE(Import<TLDGpit5_15>(file, 3, QString()).done);
    EXPECT_FALSE(Import<TLDGpit5_15>(file, 3, QStringLiteral("1234567891")).done);
    EXPECT_FALSE(Import<TLDGpit5_15>(file, 3, QStringLiteral("1234567890"), false, QStringLiteral("2006P5.13")).done);
    // The file name is found whatever its case.
    EXPECT_TRUE(Import<TLDGpit5_15>(file, 3, QStringLiteral("1234567890"), false, QStringLiteral("2007p5.13")).done);
}

TEST(Pit5Layout15, DamagedRecordsImportNothing)
{
    TPit5TestRecord longText = BaseRecord();
    longText.byte(20, 71); // a length beyond the field
    const TImport damaged = Import<TLDGpit5_15>(longText.bytes(), 3);
    EXPECT_FALSE(damaged.done);
    EXPECT_TRUE(damaged.lines.isEmpty());

    // A file cut inside the taxpayer's record.
    EXPECT_FALSE(Import<TLDGpit5_15>(BaseRecord().bytes().left(13000), 3).done);
}

TEST(Pit5Layout13, DifferencesFromLayout15)
{
    // Stored totals the preparation does not sum: 11138 (as 11234) and 11822 (as 11918)
    // count in layout 13's deductions, and so does the stored total of 11242. The 20 zł of
    // 11822 lower the income (44) and the base (46) by 20 and the tax by 19 % of it, 3.80.
    TPit5TestRecord r = BaseRecord(0, 1);
    r.storedTotal(11138, 11).storedTotal(11822, 20);
    r.month(kPartnership1 + 104, 3, 1000).byte(kPartnership1 + 416, 'D'); // ignored by layout 13
    for (bool pit5l : {false, true}) {
        r.byte(13929, pit5l ? 1 : 0);
        const TImport i = Import<TLDGpit5_13>(r.bytes(), 3, QStringLiteral("1234567890"), pit5l);
        ASSERT_TRUE(i.done);
        ExpectValues(i.values,
                     {{0, "TRUE"}, {2, nullptr}, {3, pit5l ? "1" : "0"}, {19, "6250.00"}, {23, "400.00"},
                      {31, "127.00"}, {33, "4600.00"}, {35, "41.00"}, {44, "3361.00"}, {46, "4363.00"},
                      {53, "268.89"}, {55, "68.90"}, {56, "268.90"}, {62, "0.00"}, {63, "10.20"},
                      {64, "6.20"}, {61, "770.00"}, {1006, "6000.00"}, {1206, "1000.00"}, {1312, "120.00"}},
                     pit5l ? "13 PIT-5L" : "13 PIT-5");
    }

    // Layout 13 rounds the advance to a tenth.
    TPit5TestRecord tenth(13952);
    tenth.text(91, 13, "1234567890").amount(10298, 20000.7);
    const TImport rounded = Import<TLDGpit5_13>(tenth.bytes(), 5);
    ExpectValues(rounded.values, {{46, "20001.00"}, {53, "3270.11"}, {55, "3270.10"}}, "13, a tenth");
}

TEST(Pit5Layout12, ComputedAsLayout13WithFewerValues)
{
    TPit5TestRecord r = BaseRecord(1, 1);
    r.storedTotal(11138, 11);
    const TImport i = Import<TLDGpit5_12>(r.bytes(), 3, QStringLiteral("1234567890"), false, QStringLiteral("2007P5.12"));
    ASSERT_TRUE(i.done);
    ExpectValues(i.values,
                 {{0, nullptr}, {1, "1234567890"}, {2, nullptr}, {3, nullptr}, {4, "03-2007"}, {33, "4600.00"},
                  {46, "4383.00"}, {55, "72.70"}, {61, "770.00"}, {65, "8.00"}, {1001, nullptr}, {1006, nullptr},
                  {1103, nullptr}, {1201, nullptr}, {1301, nullptr}},
                 "12");
    // Layout 12 reads its own file only.
    EXPECT_FALSE(Import<TLDGpit5_12>(r.bytes(), 3).done);
}

TEST(Pit5Importers, RegisteredWithTheirProperties)
{
    ImporterClasses::RegisterStandardImporters();
    SetNowForTesting(QDateTime(QDate(2008, 2, 10), QTime(9, 0)));
    for (const char *name : {"TLDGpit5_15", "tldgpit5_13", "TLDGpit5_12", "TLDGpit5_11", "TLDGPit5_10"}) {
        const QMetaObject *meta = ImporterClasses::Find(QString::fromLatin1(name));
        ASSERT_TRUE(meta) << name;
        EXPECT_EQ(TBaseDataImporter::Description(meta), QStringLiteral("Pobierz dane z deklaracji PIT-5")) << name;
        std::unique_ptr<TBaseDataImporter> importer(ImporterClasses::Create(meta, nullptr));
        ASSERT_TRUE(importer);
        EXPECT_EQ(importer->property("NIP").toString(), QString());
        EXPECT_EQ(importer->property("Year").toInt(), 2007) << name;
        EXPECT_EQ(importer->property("Month").toInt(), 12);
        EXPECT_EQ(importer->PL(), 1);
        const bool kinds = QByteArray(name).endsWith("15") || QByteArray(name).endsWith("13");
        EXPECT_EQ(meta->indexOfProperty("PIT5L") >= 0, kinds) << name;
        if (kinds) {
            EXPECT_EQ(importer->property("PIT5L").toBool(), false);
        }
    }
    SetNowForTesting(QDateTime());
}
