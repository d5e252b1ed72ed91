// papyra-cli calc: a calculated form recalculated offscreen, its field values and errors.

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs the CLI and returns its exit status and captured stdout and stderr.
TCliRun cli(const QStringList &args)
{
    return RunPapyraCli(args);
}

// Resolves a file under the calc fixtures directory.
QString fixture(const char *name)
{
    return FixturePath(QStringLiteral("documents/calc/") + QString::fromLatin1(name));
}

// Output lists "number=value" for each field and then "ERRORS:", followed by the first error
// message; here every check passes, so nothing follows. Field 2 keeps its three decimals as given.
TEST(CliCalc, RecalculatesWithValuesAndShowsTheFirstError)
{
    const TCliRun r = cli({QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.xml"),
                          QStringLiteral("--expressions"), fixture("przelew.txt"), QStringLiteral("--values"),
                          fixture("przelew_wartosci.txt"), QStringLiteral("--errors")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1=Spółdzielnia\n2=100.004\n3=5\n4=105\n5=1\nERRORS:\n"));
}

// The options come in a different order from the test above. With no values file every field
// starts empty, and the "Brak odbiorcy" check fires.
TEST(CliCalc, WithoutValuesEveryRuleSeesEmptyFields)
{
    const TCliRun r = cli({QStringLiteral("calc"), QStringLiteral("--expressions"), fixture("przelew.txt"),
                          QStringLiteral("--layout"), fixture("przelew.xml"), QStringLiteral("--errors")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1=\n2=0\n3=1.5\n4=1.5\n5=0\nERRORS:\nBrak odbiorcy\n"));
}

// The installed demo statement must add up from the CLI as it does on screen. 230.1 is 23% of
// 1000.45 to the grosz, 16 is 8% of 200, and 230.1+16 = 246.1.
TEST(CliCalc, TheDemoFormAddsUp)
{
    TTestDir dir;
    const QString values = dir.write(QStringLiteral("v.txt"), "1=1234563218\r\n2=Firma\r\n10=1000.45\r\n12=200\r\n");
    const QString app = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/Forms/");
    const TCliRun r = cli({QStringLiteral("calc"), QStringLiteral("--layout"), app + QStringLiteral("zestawienie_vat.xml"),
                          QStringLiteral("--expressions"), app + QStringLiteral("zestawienie_vat.txt"),
                          QStringLiteral("--values"), values, QStringLiteral("--errors")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Newlines on both sides make each "n=value" match a whole line, so "11=230.1" cannot match
    // inside "111=230.15".
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n11=230.1\n12=200\n13=16\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n18=246.1\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n40=246.1\n")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("ERRORS:\n")));
}

// Status 2 means a usage error: a missing option, an option without its value or an unknown
// option. Status 1 means a layout or rules file that is absent or, like a text file given as
// layout, unusable. Every failure writes to stderr and nothing to stdout.
TEST(CliCalc, UsageAndMissingFiles)
{
    const struct
    {
        QStringList args;
        int status;
    } cases[] = {
        {{QStringLiteral("calc")}, 2},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.xml")}, 2},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.xml"), QStringLiteral("--expressions")}, 2},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.xml"), QStringLiteral("--expressions"),
          fixture("przelew.txt"), QStringLiteral("--bogus")},
         2},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("brak.xml"), QStringLiteral("--expressions"),
          fixture("przelew.txt")},
         1},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.xml"), QStringLiteral("--expressions"),
          fixture("brak.txt")},
         1},
        {{QStringLiteral("calc"), QStringLiteral("--layout"), fixture("przelew.txt"), QStringLiteral("--expressions"),
          fixture("przelew.txt")},
         1},
    };
    for (const auto &c : cases) {
        const TCliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
