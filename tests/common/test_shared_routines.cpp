/*
 * Tests the shared number, date, text and path routines through tables of inputs and expected
 * outputs. The mask formatters walk a '#' picture and group digits with commas, or, after a "PL:"
 * prefix, with blanks and a decimal comma. When the number does not fit, they fall back to plain
 * fixed notation. A minus shows only when the value rounded to the mask's decimals is below zero.
 * The parsers accept a point or a comma, and a final test sets a comma locale to show that none of
 * the routines follow LC_NUMERIC.
 */
#include "common/shared_routines.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

// Round2 rounds to two decimals, away from zero at the half: 2.345 gives 2.35 and -2.345 gives
// -2.35, while 0.004999 falls to 0.
TEST(Rounding, Round2AndRoundToStepUseTheBias)
{
    struct Case { double x, expected; };
    const Case cases[] = {
        {2.345, 2.35}, {-2.345, -2.35}, {0.004999, 0}, {0, 0}, {1.005, 1.01}, {-0.005, -0.01}, {12.344, 12.34},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Round2(c.x), c.expected) << c.x;
    // RoundToStep rounds to the nearest multiple of the step. 15/10 is 1.5 steps, rounded to 2,
    // giving 20; 14.9 is 1.49 steps, giving 10; 1.3 in steps of 0.5 is 2.6 steps, rounded to 3,
    // giving 1.5.
    EXPECT_DOUBLE_EQ(RoundToStep(10, 15), 20);
    EXPECT_DOUBLE_EQ(RoundToStep(10, -15), -20);
    EXPECT_DOUBLE_EQ(RoundToStep(10, 14.9), 10);
    EXPECT_DOUBLE_EQ(RoundToStep(0.5, 1.3), 1.5);
    // Zero stays zero, and a negative value mirrors the positive one.
    EXPECT_DOUBLE_EQ(RoundToStep(10, 0), 0);
    // 1.005 is stored as 1.00499...: only the bias lifts it over the half.
    EXPECT_DOUBLE_EQ(RoundToStep(0.01, 1.005), 1.01);
    EXPECT_DOUBLE_EQ(RoundToStep(0.01, -1.005), -1.01);
}

// Each '#' is a digit place. A comma prints only when a digit stands to its left and otherwise
// becomes a blank, so 12.5 in "###,###.##" pads to ten characters.
TEST(FormatMask, WalksTheMask)
{
    struct Case { const char *mask; double x; const char *expected; };
    // If the integer part needs more places than the mask has, the mask is dropped: 1234567.5
    // prints as plain fixed text with the mask's two decimals. A minus with no room left goes in
    // front anyway, widening -123456.5 to 11 characters. Only the first point sets the decimals,
    // so "#.#.#" gives 1.2.5; an empty mask prints the number bare.
    const Case cases[] = {
        {"###,###.##", 1234.5, "  1,234.50"},
        {"###,###.##", 12.5, "     12.50"},
        {"###,###.##", -1234.5, " -1,234.50"},
        {"###,###.##", -12.5, "    -12.50"},
        {"###,###.##", 123456.789, "123,456.79"},
        {"###,###.##", -123456.5, "-123,456.50"},   // fits: "-" goes in front
        {"###,###.##", 1234567.5, "1234567.50"},     // too large: plain fixed notation
        {"###,###.##", -1234567.5, "-1234567.50"},
        {"####", 42, "  42"},
        {"##-##", 1234, "12-34"},                     // literals are copied
        {"#.#.#", 1.25, "1.2.5"},                      // later points do not count
        {"###", 0, "  0"},
        {"", 5, "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatMask(QString::fromUtf8(c.mask), c.x), QString::fromUtf8(c.expected)) << c.mask << " " << c.x;
}

// The "PL:" prefix, in either case, turns group commas into blanks and the point into a comma. The
// prefix does not count toward the width, so "PL:###,###,###.##" pads 10600 to 14 characters.
TEST(FormatMask, PolishOptionGroupsWithBlanksAndWritesADecimalComma)
{
    struct Case { const char *mask; double x; const char *expected; };
    const Case cases[] = {
        {"PL:###,###,###.##", 10600, "     10 600,00"},
        {"PL:###,###,###.##", 34100.111, "     34 100,11"},
        {"PL:###,###,###.##", 1234567.5, "  1 234 567,50"},
        {"PL:###,###,###.##", 12.5, "         12,50"},
        {"PL:###,###,###.##", -1234.5, "     -1 234,50"},
        {"pl:###,###,###", 3385.4, "      3 385"},   // whole złoty; the option in any case
        {"PL:###,###", 1234567.5, "1234568"},         // too large: plain, no marks to swap
        {"PL:##.##", 123.456, "123,46"},               // too large keeps its decimals, with a comma
        {"PL:##-##", 1234, "12-34"},
        {"PL:", 5, "5"},
        // Without the option a mask is FormatMask's, "PL" elsewhere a literal.
        {"###,###,###.##", 10600, "     10,600.00"},
        {"##.## PL:", 5, " 5.00 PL:"},
        {"PL###,###.##", 1234.5, "PL  1,234.50"},
    };
    // A value too large for the mask prints plain. "PL:###,###" has no decimals, so 1234567.5
    // becomes 1234568, while "PL:##.##" keeps two decimals behind a comma. Anywhere but the very
    // start, "PL" is copied as literal text.
    for (const Case &c : cases)
        EXPECT_EQ(FormatMaskWithOptions(QString::fromUtf8(c.mask), c.x), QString::fromUtf8(c.expected)) << c.mask << " " << c.x;
    // Print-script pictures take the option too: "0" is a digit place, and a zero prints
    // through a picture with one, as the zero text without.
    const Case pictures[] = {
        {"PL:###,###,##0.00", 10600, "     10 600,00"},
        {"PL:### ### ##0.00", 10600, "     10 600,00"},
        {"PL:###,###,##0.00", 0, "          0,00"},
        {"PL:###,###,###.##", 0, "-,--"},
        {"PL:###,###,##0", -3385.4, "     -3 385"},
    };
    // FormatPicture's third argument is what it prints for zero when the picture has no '0' place.
    // A '0' place forces a digit, so the same zero prints 0,00 there.
    for (const Case &c : pictures)
        EXPECT_EQ(FormatPicture(QString::fromUtf8(c.mask), c.x, QStringLiteral("-,--")), QString::fromUtf8(c.expected)) << c.mask << " " << c.x;
}

TEST(FormatMask, TheSignFollowsTheValueAsShown)
{
    // A minus only where the value rounded to the mask's decimals is below zero.
    struct Case { const char *mask; double x; const char *expected; };
    // 0.30-0.10-0.20 is a tiny negative that rounds to 0.00, so no minus shows; -0.005 rounds to
    // -0.01 and keeps its minus. With "###", -0.4 rounds to 0 and -0.6 to -1.
    const Case cases[] = {
        {"###.##", 0.30 - 0.10 - 0.20, "  0.00"}, // -2.8e-17: a zero sum
        {"###.##", -0.004, "  0.00"},
        {"###.##", -0.005, " -0.01"},
        {"###.##", -0.01, " -0.01"},
        {"###", -0.4, "  0"},
        {"###", -0.6, " -1"},
        {"#,###.##", -0.001, "    0.00"},
        {"#.##", -0.001, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatMask(QString::fromUtf8(c.mask), c.x), QString::fromUtf8(c.expected)) << c.mask << " " << c.x;
    // FormatAmount keeps the same rule, negative zero included.
    EXPECT_EQ(FormatAmount(0.30 - 0.10 - 0.20), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(-0.0), QStringLiteral("0.00"));
}

// The output is cut to 50 characters both for a 60-place mask and for the plain fallback of 1e60,
// whose integer part alone has 61 digits.
TEST(FormatMask, LimitsTheResultTo50Characters)
{
    const QString mask(60, QLatin1Char('#'));
    EXPECT_EQ(FormatMask(mask, 7).size(), 50);
    EXPECT_EQ(FormatMask(QStringLiteral("#"), 1e60).size(), 50);
}

// The result has neither padding nor group separators: 1234.5 gives 1234.50.
TEST(FormatAmount, TrimsTheAmountMask)
{
    EXPECT_EQ(FormatAmount(0), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmount(-7), QStringLiteral("-7.00"));
    EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatAmount(0.125), QStringLiteral("0.13")); // a true binary half goes away from zero
}

// Empty text and a lone minus count as both number and integer, and ParseNumber gives 0 for them.
// "1-2" passes IsInteger but not IsNumber. ParseNumber still reads " 3.25 " and "1e3", which
// IsNumber rejects, and gives 0 for "12a".
TEST(NumberTexts, IsNumberIsIntegerAndParsing)
{
    struct Case { const char *text; bool number; bool integer; double parsed; };
    const Case cases[] = {
        {"", true, true, 0},        {"-", true, true, 0},         {"12", true, true, 12},
        {"-12", true, true, -12},   {"1.5", true, false, 1.5},    {"1,5", true, false, 1.5},
        {"1.5,3", false, false, 0}, {"1-2", false, true, 0},      {"--1", false, false, 0},
        {"12a", false, false, 0},   {" 3.25 ", false, false, 3.25}, {"1e3", false, false, 1000},
    };
    for (const Case &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumber(t), c.number) << c.text;
        EXPECT_EQ(IsInteger(t), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ParseNumber(t), c.parsed) << c.text;
    }
    // ParseNumberWith accepts the given decimal mark and gives 0 for text that is not a number.
    EXPECT_DOUBLE_EQ(ParseNumberWith(QStringLiteral("3,75"), QLatin1Char(',')), 3.75);
    EXPECT_DOUBLE_EQ(ParseNumberWith(QStringLiteral("3;75"), QLatin1Char(';')), 3.75);
    EXPECT_DOUBLE_EQ(ParseNumberWith(QStringLiteral("abc"), QLatin1Char(',')), 0);
    // StrToIntIfInteger returns the value only for plain digits like 42; empty text, "4.2" and
    // "4-2" give 0.
    EXPECT_EQ(StrToIntIfInteger(QStringLiteral("42")), 42);
    EXPECT_EQ(StrToIntIfInteger(QStringLiteral("4-2")), 0);
    EXPECT_EQ(StrToIntIfInteger(QStringLiteral("")), 0);
    EXPECT_EQ(StrToIntIfInteger(QStringLiteral("4.2")), 0);
}

// In these cases FloatToText keeps at most 15 significant digits, so 1/3 stops after 15 threes and
// 0.1+0.2 prints as 0.3. The values 1e15 and above, and those below 0.0001, take an E exponent
// with no plus sign.
TEST(NumberTexts, FloatToTextIsShortestGeneral)
{
    struct Case { double x; const char *expected; };
    const Case cases[] = {
        {1234.5, "1234.5"}, {0.1, "0.1"}, {1e20, "1E20"}, {20, "20"}, {-2.35, "-2.35"}, {0, "0"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1.0 / 3, "0.333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"}, {2.5e-7, "2.5E-7"}, {0.1 + 0.2, "0.3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToText(c.x), QString::fromLatin1(c.expected)) << c.x;
}

// Dates are day.month.year; year 7 prints as 07. TextToDate allows blanks before the digits and
// gives an invalid QDate for an empty mask, for a day that does not exist such as 31.02, or for
// letters.
TEST(Dates, TextsBothWays)
{
    EXPECT_EQ(DateToText(QDate(2007, 3, 5)), QStringLiteral("05.03.2007"));
    EXPECT_EQ(DateToText(QDate(7, 1, 2)), QStringLiteral("02.01.07"));
    EXPECT_EQ(TextToDate(QStringLiteral("05.03.2007")), QDate(2007, 3, 5));
    EXPECT_EQ(TextToDate(QStringLiteral(" 5. 3.2007")), QDate(2007, 3, 5));
    EXPECT_FALSE(TextToDate(QStringLiteral("  .  .    ")).isValid());
    EXPECT_FALSE(TextToDate(QString()).isValid());
    EXPECT_FALSE(TextToDate(QStringLiteral("31.02.2007")).isValid());
    EXPECT_FALSE(TextToDate(QStringLiteral("xx.03.2007")).isValid());
    EXPECT_EQ(TimeToText(QTime(7, 5)), QStringLiteral("07:05"));
    EXPECT_EQ(YearOf(QDate(2008, 12, 31)), 2008);
}

// The last argument of ReplaceAll makes the match ignore case, non-ASCII letters included.
// Inserted text is not searched again, so replacing "a" with "aa" in "aaa" gives six letters.
// PadLeft never cuts a longer text, and Dequote of a lone quote is empty.
TEST(Texts, ReplacePadDequote)
{
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc aBc"), QStringLiteral("ABC"), QStringLiteral("x"), true), QStringLiteral("x x"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc aBc"), QStringLiteral("ABC"), QStringLiteral("x"), false), QStringLiteral("Abc aBc"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), false), QStringLiteral("aaaaaa"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Zażółć"), QStringLiteral("ŻÓŁ"), QStringLiteral("-"), true), QStringLiteral("Za-ć"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(PadRight(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(PadLeft(QStringLiteral("abcd"), 2), QStringLiteral("abcd"));
    EXPECT_EQ(Dequote(QStringLiteral("'O''Brien'"), QLatin1Char('\'')), QStringLiteral("O'Brien"));
    EXPECT_EQ(Dequote(QStringLiteral("a''''b"), QLatin1Char('\'')), QStringLiteral("a'b"));
    EXPECT_EQ(Dequote(QStringLiteral("'"), QLatin1Char('\'')), QString());
    EXPECT_EQ(Dequote(QStringLiteral("plain"), QLatin1Char('\'')), QStringLiteral("plain"));
}

// One argument splits on commas and trims the pieces. An index past the end gives an empty string,
// and empty text gives no pieces. With false as the third argument, the pieces keep their blanks.
TEST(Texts, StringSplitter)
{
    TStringSplitter s(QStringLiteral("  a , b ,c ,  "));
    EXPECT_EQ(s.pieces(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()}));
    s.setText(QStringLiteral("comctl32.dll, 5.81 ,  Biblioteka"));
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s[1], QStringLiteral("5.81"));
    EXPECT_EQ(s[2], QStringLiteral("  Biblioteka")); // the last piece is not trimmed on its own
    EXPECT_EQ(s[7], QString());
    s.setText(QString());
    EXPECT_EQ(s.count(), 0);
    TStringSplitter raw(QStringLiteral(" a;b "), QStringLiteral(";"), false);
    EXPECT_EQ(raw.pieces(), (QStringList{QStringLiteral(" a"), QStringLiteral("b ")}));
}

// A path that already ends in '/' or '\' is left alone, and otherwise '/' is appended; empty text
// becomes "/". Exclusion removes one separator but keeps a bare root such as "/" or "C:\".
TEST(Paths, TrailingSeparators)
{
    EXPECT_EQ(IncludeTrailingBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(IncludeTrailingBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    EXPECT_EQ(IncludeTrailingBackslash(QStringLiteral("C:\\DANE\\")), QStringLiteral("C:\\DANE\\"));
    EXPECT_EQ(IncludeTrailingBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(ExcludeTrailingBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp"));
    EXPECT_EQ(ExcludeTrailingBackslash(QStringLiteral("/a/")), QStringLiteral("/a"));
    EXPECT_EQ(ExcludeTrailingBackslash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(ExcludeTrailingBackslash(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(ExcludeTrailingBackslash(QStringLiteral("C:\\DANE")), QStringLiteral("C:\\DANE"));
}

TEST(NumberTexts, ThePointStaysWhateverTheProcessLocale)
{
    // Systems set up for Polish write numbers with a decimal comma; none of the routines
    // may follow that.
    const char *commaLocales[] = {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"};
    // The listed locales are tried in order and the first one the system accepts is used; with
    // none available the test is skipped, not failed.
    const char *set = nullptr;
    for (const char *name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name)) {
            set = name;
            break;
        }
    }
    if (!set)
        SKIP_FOR_MISSING_PACKAGE() << "no locale with a decimal comma on this machine "
                                      "(scripts/install-deps generates pl_PL.UTF-8 through the locales package)";
    EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatMask(QStringLiteral("###,###.##"), 1234.5), QStringLiteral("  1,234.50"));
    EXPECT_EQ(FloatToText(2.5), QStringLiteral("2.5"));
    double v = 0;
    EXPECT_TRUE(TextToFloat(QStringLiteral("2.5"), v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    // ParseNumber still takes a comma as the decimal mark, as it does in the C locale.
    EXPECT_DOUBLE_EQ(ParseNumber(QStringLiteral("3,25")), 3.25);
    // LC_NUMERIC goes back to C, so later tests in the process run in the usual locale.
    std::setlocale(LC_NUMERIC, "C");
}
