// The PIT-5 importers of the older files "P5.11" and "P5.10", and the checked record buffer
// every layout computes in.

#include "pit5_records.h"
#include "test_support.h"

#include "import/pit5_importers.h"
#include "import/pit5_layout10.h"
#include "import/pit5_layout11.h"
#include "import/pit5_layout13.h"

#include "common/shared_routines.h"

#include <gtest/gtest.h>

namespace {

// Collects one import run: whether Execute reported success, and the importer's results keyed by
// value number through Pit5Values.
struct TImport
{
    bool done = false;
    QMap<int, QString> values;
};

// Writes the record under the given file name into a fresh test directory. It points the importer
// there with a fixed NIP, year 2005 and the chosen month, then runs it. The result holds both the
// success flag and the values, so a test can check values even when the run failed.
template <class TImporter>
TImport Import(const QByteArray &file, const QString &fileName, int month)
{
    TTestDir dir;
    dir.write(fileName, file);
    TImporter importer;
    importer.setLDGPath(dir.path());
    importer.setNIP(QStringLiteral("123-456-78-90"));
    importer.setYear(2005);
    importer.setMonth(month);
    TImport result;
    result.done = importer.Execute();
    result.values = Pit5Values(importer.Results());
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

void Taxpayer(TPit5TestRecord &r)
{
    // Writes the fields that come back as values 1, 5, 8 and 9; the date is given day first and
    // comes back as "01.02.2005".
    r.text(91, 13, "1234567890").text(20, 70, "Nowak Anna").date(160, 1, 2, 2005).text(164, 18, "Polska");
}

// Layout 11, worked out for March.
TPit5TestRecord Record11()
{
    // The record length 13696 is the one the layout table at the end of this file gives for layout
    // 11.
    TPit5TestRecord r(13696);
    Taxpayer(r);
    // The fourth entry, 9999, falls in April. The March computation must leave it out, and
    // expected value 19 (6250.00) does not contain it.
    r.months(1212 + 104, {1000, 2000, 3000, 9999}).months(1212 + 208, {500, 500, 500}).months(1212 + 312, {100, 100, 100});
    r.month(5428 + 104, 1, 400).month(5428 + 208, 2, 100).month(5428 + 312, 1, 50);
    r.amount(10298, 250);
    r.month(10306, 1, 120).storedTotal(10306, 80);
    r.month(10410, 2, 20);
    r.month(10514, 1, 70);
    r.month(10618, 1, 10).month(10722, 3, 20).month(11138, 1, 11);
    r.amount(11242, 5).month(11250, 2, 6).amount(11354, 7);
    r.text(11482, 55, "Darowizny");
    r.month(11754, 1, 100);
    r.month(11858, 1, 1000.4);
    r.month(12066, 1, 30);
    r.text(12282, 26, "Urz\x86\x64 Skarbowy"); // Mazovia "Urząd"
    r.date(12309, 20, 4, 2005);
    r.month(12313, 2, 2.33);
    r.months(12521, {100, 90.07});
    r.pair(12625, 3, 1234, 5);
    r.month(12941, 1, 3);
    return r;
}

// Layout 10, worked out for March.
TPit5TestRecord Record10()
{
    // Layout 10 uses the longer 13952-byte record, and most fields sit at different offsets from
    // layout 11.
    TPit5TestRecord r(13952);
    Taxpayer(r);
    r.months(1287 + 104, {1000, 2000, 3000, 9999}).months(1287 + 208, {500, 500, 500}).months(1287 + 312, {100, 100, 100});
    r.month(5503 + 104, 1, 400).month(5503 + 208, 2, 100).month(5503 + 312, 1, 50);
    r.amount(10299, 250);
    r.month(10307, 1, 120);
    r.month(10411, 1, 200).month(10515, 1, 100).month(10619, 1, 60);
    r.month(10723, 1, 4).storedTotal(10723, 15);
    r.month(10827, 1, 20);
    r.month(10931, 1, 70);
    r.month(11035, 1, 10).month(11139, 3, 20);
    r.amount(11763, 5).month(11771, 2, 6).amount(11875, 7);
    r.text(12003, 55, "Darowizny");
    r.amount(12171, 12);
    r.month(12179, 1, 100);
    r.month(12283, 1, 1000.4);
    r.month(12491, 1, 30);
    r.text(12709, 26, "US");
    r.date(12736, 20, 4, 2005);
    r.month(12740, 2, 2.03);
    r.months(12948, {100, 90.07});
    r.pair(13052, 3, 1234, 5);
    r.month(13368, 2, 3);
    r.month(13847, 1, 3);
    return r;
}

} // namespace

TEST(Pit5Scale, OlderLayouts)
{
    // Each pair of incomes lies one unit apart across a threshold, so the gap between the paired
    // taxes shows the rate on the next unit. That gap is 0.30 past 37024 and 0.40 past 74048.
    // Below 2728 (layout 11) and 2597 (layout 10) the tax is zero.
    const struct
    {
        const char *layout;
        const TPit5TaxScale &scale;
        double income;
        const char *tax;
    } cases[] = {
        {"11", Pit5Layout11::kScale, 37024, "6516.40"}, {"11", Pit5Layout11::kScale, 37025, "6516.70"},
        {"11", Pit5Layout11::kScale, 74048, "17623.60"}, {"11", Pit5Layout11::kScale, 74049, "17624.00"},
        {"11", Pit5Layout11::kScale, 2727, "0.00"},      {"11", Pit5Layout11::kScale, 2728, "0.16"},
        {"10", Pit5Layout10::kScale, 37024, "6541.24"}, {"10", Pit5Layout10::kScale, 37025, "6541.54"},
        {"10", Pit5Layout10::kScale, 74048, "17648.44"}, {"10", Pit5Layout10::kScale, 74049, "17648.84"},
        {"10", Pit5Layout10::kScale, 2596, "0.00"},      {"10", Pit5Layout10::kScale, 2597, "0.11"},
    };
    // The scale is called like a function on the income, and FormatAmount gives the two-decimal
    // text compared here.
    for (const auto &c : cases)
        EXPECT_EQ(FormatAmount(c.scale(c.income)), QString::fromLatin1(c.tax)) << c.layout << " " << c.income;
}

TEST(Pit5Layout11, EveryStep)
{
    // The file name is the year followed by the layout's extension; month 3 selects March in every
    // series.
    const TImport i = Import<TLDGpit5_11>(Record11().bytes(), QStringLiteral("2005P5.11"), 3);
    ASSERT_TRUE(i.done);
    ExpectValues(i.values,
                 {{0, nullptr}, {1, "1234567890"}, {2, nullptr}, {3, nullptr}, {4, "03-2005"}, {5, "Nowak Anna"},
                  {8, "01.02.2005"}, {9, "Polska"},
                  {19, "6250.00"}, {20, "1500.00"}, {21, "4750.00"}, {22, "0.00"}, {23, "400.00"}, {25, "300.00"},
                  {29, "5050.00"}, {30, "0.00"},
                  {31, "120.00"}, {32, "20.00"}, {33, nullptr}, {34, "4600.00"}, {35, "70.00"}, {36, "41.00"},
                  {37, "5.00"}, {38, "6.00"}, {39, "7.00"}, {43, "Darowizny"}, {46, nullptr}, {47, "100.00"},
                  {48, "4371.00"}, {49, "1000.40"}, {50, "5371.00"}, {51, nullptr}, {52, "30.00"},
                  {55, "Urząd Skarbowy"}, {56, "2.33"}, {57, "20.04.2005"}, {58, "470.00"}, {59, "190.07"},
                  // the advance to a tenth, the percentage amount in whole units and a tenth of it unrounded
                  {60, "279.90"}, {61, "469.97"}, {62, "6.20"}, {63, "286.10"}, {64, "3.00"},
                  {65, nullptr}, {1001, nullptr}, {1301, nullptr}},
                 "11");

    // Runs the layout directly on a buffer so the intermediate amounts it leaves past the record's
    // 13696 bytes can be read back.
    TPit5RecordBuffer buffer(Record11().bytes(), Pit5Layout11::kBufferSize);
    TPit5Layout11(buffer, 3).Recompute();
    // The month is stored as a byte right after the end of the record.
    EXPECT_EQ(buffer.B(13697), 3);
    EXPECT_DOUBLE_EQ(buffer.D(13867), 350);
    EXPECT_DOUBLE_EQ(buffer.D(13899), 229);
    EXPECT_EQ(FormatAmount(buffer.D(11954 + 24)), QStringLiteral("502.33")); // Scale(5371)
    EXPECT_DOUBLE_EQ(buffer.D(13931), 30);
    EXPECT_DOUBLE_EQ(buffer.D(13979), 62);
}

TEST(Pit5Layout10, EveryStep)
{
    // The same March import over the layout 10 file, with a partly different set of expected value
    // numbers.
    const TImport i = Import<TLDGPit5_10>(Record10().bytes(), QStringLiteral("2005P5.10"), 3);
    ASSERT_TRUE(i.done);
    ExpectValues(i.values,
                 {{0, nullptr}, {1, "1234567890"}, {4, "03-2005"}, {19, "6250.00"}, {25, "300.00"}, {29, "5050.00"},
                  // the month's share 79.20 lands in the series at 10307
                  {31, "199.20"}, {32, "4.00"}, {33, "20.00"}, {34, "4585.80"}, {35, "70.00"}, {36, "30.00"},
                  {37, "5.00"}, {38, "6.00"}, {39, "7.00"}, {43, "Darowizny"}, {46, "12.00"}, {47, "100.00"},
                  {48, "4364.80"}, {49, "1000.40"}, {50, "5365.00"}, {52, "30.00"}, {55, "US"}, {56, "2.03"},
                  {57, "20.04.2005"}, {58, "494.00"}, {59, "190.07"}, {60, "303.90"}, {61, "493.97"},
                  {62, "6.20"}, {63, "310.10"}, {64, "3.00"}},
                 "10");

    // Offsets 14179 to 14291 lie past the 13952-byte record, inside the larger buffer the layout
    // computes in.
    TPit5RecordBuffer buffer(Record10().bytes(), Pit5Layout10::kBufferSize);
    TPit5Layout10(buffer, 3).Recompute();
    EXPECT_DOUBLE_EQ(buffer.D(14179), 350);
    EXPECT_DOUBLE_EQ(buffer.D(14187), 464.2);
    EXPECT_DOUBLE_EQ(buffer.D(14211), 221);
    EXPECT_EQ(FormatAmount(buffer.D(12379 + 24)), QStringLiteral("526.03")); // Scale(5365)
    EXPECT_DOUBLE_EQ(buffer.D(14291), 62);
}

// Each case fills month 2 of three series and prefills month 2 at 10307 with 999. The case then
// checks that the share step overwrote it.
TEST(Pit5Layout10, ShareInWholePercent)
{
    const struct
    {
        double d10411, d10515, d10619;
        double share;
        const char *amount;
    } cases[] = {
        {200, 100, 60, 33, "79.20"},  // 100 · 100 / 300 = 33.33…, cut to 33; 240 · 0.33
        {100, 200, 0, 66, "198.00"},  // 66.66… cut, not rounded
        {0, 50, 10, 100, "40.00"},
        {0, 0, 0, 0, "0.00"},         // nothing to share
        {100, 100, 500, 50, "0.00"},  // more deducted than earned
    };
    for (const auto &c : cases) {
        TPit5TestRecord r(13952);
        Taxpayer(r);
        // Month 2 of a series sits 8 bytes after month 1, as the check of 10307 + 8 below shows.
        r.month(10411, 2, c.d10411).month(10515, 2, c.d10515).month(10619, 2, c.d10619).month(10307, 2, 999);
        TPit5RecordBuffer buffer(r.bytes(), Pit5Layout10::kBufferSize);
        // Only the first three steps run, in the order Recompute would use, so the buffer holds
        // the share before later steps change anything.
        TPit5Layout10 computation(buffer, 2);
        computation.Prepare();
        computation.Incomes();
        computation.Share();
        EXPECT_DOUBLE_EQ(buffer.D(14163), c.share) << c.d10411 << "/" << c.d10515;
        EXPECT_EQ(FormatAmount(buffer.D(14171)), QString::fromLatin1(c.amount)) << c.d10411 << "/" << c.d10515;
        EXPECT_EQ(FormatAmount(buffer.D(10307 + 8)), QString::fromLatin1(c.amount)) << "month 2 of 10307";
    }
}

// Month 0 still imports successfully, and the month-based values come out as zero.
TEST(Pit5OlderLayouts, MonthZeroAndSearch)
{
    const TImport none11 = Import<TLDGpit5_11>(Record11().bytes(), QStringLiteral("2005P5.11"), 0);
    ASSERT_TRUE(none11.done);
    ExpectValues(none11.values, {{4, "00-2005"}, {31, "0.00"}, {59, "0.00"}, {62, "0.00"}, {63, "0.00"}}, "11 M=0");
    TPit5RecordBuffer buffer11(Record11().bytes(), Pit5Layout11::kBufferSize);
    TPit5Layout11(buffer11, 0).Recompute();
    // With month 0, this offset keeps the total of the series at 11858 rather than receiving the
    // scale tax it gets in March.
    EXPECT_DOUBLE_EQ(buffer11.D(11954), 0); // the total of 11858, not the tax

    TPit5TestRecord r10 = Record10();
    r10.amount(10299, 250);
    TPit5RecordBuffer buffer10(r10.bytes(), Pit5Layout10::kBufferSize);
    TPit5Layout10(buffer10, 0).Recompute();
    // Month 0 skips the share step, so 10299 keeps its income amount.
    EXPECT_DOUBLE_EQ(buffer10.D(10299), 250); // the income amount, not the share
    EXPECT_DOUBLE_EQ(buffer10.D(12379), 0);

    // The last month maps to "12-2005" like any other.
    const TImport december = Import<TLDGPit5_10>(Record10().bytes(), QStringLiteral("2005P5.10"), 12);
    ASSERT_TRUE(december.done);
    EXPECT_EQ(december.values.value(4), QStringLiteral("12-2005"));

    // Each layout reads its own file and record size.
    EXPECT_FALSE(Import<TLDGpit5_11>(Record10().bytes(), QStringLiteral("2005P5.10"), 3).done);
    // A file shorter than one 13696-byte record is refused.
    EXPECT_FALSE(Import<TLDGpit5_11>(Record11().bytes().left(13000), QStringLiteral("2005P5.11"), 3).done);
    // Two records back to back still import.
    EXPECT_TRUE(Import<TLDGpit5_11>(Record11().bytes() + Record11().bytes(), QStringLiteral("2005P5.11"), 3).done);
}

// Each layout's buffer ends right after its highest 8-byte amount. Every accessor checks its whole
// width against that end and against zero.
TEST(Pit5RecordBuffer, RefusesOffsetsOutsideTheLayout)
{
    const struct
    {
        const char *layout;
        int recordSize;
        int bufferSize;
        int lastAmount; // the highest amount the layout's steps use
    } layouts[] = {
        {"15", 13952, Pit5Layout13::kBufferSize, 14259},
        {"11", 13696, Pit5Layout11::kBufferSize, 13979},
        {"10", 13952, Pit5Layout10::kBufferSize, 14291},
    };
    for (const auto &l : layouts) {
        TPit5RecordBuffer buffer(QByteArray(l.recordSize, '\0'), l.bufferSize);
        // The buffer's size is the end of the last amount, lastAmount + 8. Reading a double at
        // lastAmount + 1 therefore overruns by one byte.
        EXPECT_EQ(buffer.size(), l.lastAmount + 8) << l.layout;
        buffer.setD(l.lastAmount, 1.5);
        EXPECT_DOUBLE_EQ(buffer.D(l.lastAmount), 1.5);
        EXPECT_THROW(buffer.D(l.lastAmount + 1), EPit5Offset) << l.layout;
        EXPECT_THROW(buffer.setD(l.lastAmount + 1, 0), EPit5Offset) << l.layout;
        EXPECT_THROW(buffer.B(l.bufferSize), EPit5Offset) << l.layout;
        // A two-byte word starting at the last byte overruns by one.
        EXPECT_THROW(buffer.W(l.bufferSize - 1), EPit5Offset) << l.layout;
        EXPECT_THROW(buffer.D(-1), EPit5Offset) << l.layout;
        EXPECT_THROW(buffer.text(l.bufferSize - 5, 10), EPit5Offset) << l.layout;
        // The record keeps its own length, separate from the larger computing buffer.
        EXPECT_EQ(buffer.record().size(), l.recordSize);
    }
    // A 200-byte buffer for the month helpers: months 1 to 12 are valid, and 13 or negative months
    // throw.
    TPit5RecordBuffer buffer(QByteArray(200, '\0'), 200);
    EXPECT_THROW(buffer.monthAmount(0, 13), std::out_of_range);
    EXPECT_THROW(buffer.setMonthAmount(0, -1, 1), std::out_of_range);
    // Month 0 is accepted but writes nothing, so the read of month 0 gives 0.
    buffer.setMonthAmount(0, 0, 5); // month 0: nothing written
    EXPECT_DOUBLE_EQ(buffer.monthAmount(0, 0), 0);
    EXPECT_DOUBLE_EQ(buffer.sumOfMonths(0, 12), 0);
    EXPECT_THROW(buffer.sumSeries(100, 12), EPit5Offset); // the series does not fit
    // A record longer than the buffer size is refused at construction.
    EXPECT_THROW(TPit5RecordBuffer(QByteArray(300, '\0'), 200), EPit5Offset);

    // The byte at the start of the text field, 8 here, is checked against the requested width.
    // Width 7 fails with a runtime error, while width 8 returns 8 characters.
    QByteArray damaged(200, '\0');
    damaged[10] = char(8);
    EXPECT_THROW(TPit5RecordBuffer(damaged, 200).text(10, 7), std::runtime_error);
    EXPECT_EQ(TPit5RecordBuffer(damaged, 200).text(10, 8).size(), 8);
}
