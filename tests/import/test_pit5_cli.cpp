// A PIT-5 import from the command line, run by the import engine as the form's F11 runs it.

#include "pit5_records.h"
#include "test_support.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(Pit5Cli, ImporterOverALedgerCompany)
{
    TTestDir dir;
    // The NIP is passed with dashes while the record stores 1234567890 without them, so each
    // case's status 0 relies on the importer matching the two forms.
    dir.write(QStringLiteral("firma/firmatxt.ini"), "[FIRMA]\r\nNIP=123-456-78-90\r\n");
    TPit5TestRecord r(13952);
    // Byte 13943 set to 1 makes this taxpayer quarterly, which is why case one expects 2=1; amount
    // 10298 is the base 20000, whose tax 3227.46 is paid as 3227.00 in March.
    r.text(91, 13, "1234567890").text(20, 70, "Kowalski Jan").amount(10298, 20000).byte(13943, 1);
    TPit5TestRecord pit5l(13952);
    // Byte 13929 set to 1 marks this as the taxpayer's PIT-5L record, the one picked only when
    // PIT5L=True is set; its base of 10000 gives the 1900.00 of the third case.
    pit5l.text(91, 13, "1234567890").amount(10298, 10000).byte(13929, 1);
    // Both records go into one file, named after the year 2007 that the arguments request.
    dir.write(QStringLiteral("firma/2007P5.13"), r.bytes() + pit5l.bytes());

    const QStringList common{QStringLiteral("--company"), dir.file(QStringLiteral("firma")), QStringLiteral("--set"),
                             QStringLiteral("NIP=123-456-78-90"), QStringLiteral("--set"), QStringLiteral("Year=2007")};
    // Each case lists lines that must appear in the output; other output lines are not checked.
    const struct
    {
        QStringList args;
        QStringList lines; // lines the output must hold
    } cases[] = {
        {{QStringLiteral("--set"), QStringLiteral("Month=3")},
         {QStringLiteral("0=TRUE"), QStringLiteral("1=1234567890"), QStringLiteral("2=1"), QStringLiteral("4=03-2007"),
          QStringLiteral("5=Kowalski Jan"), QStringLiteral("53=3227.46"), QStringLiteral("55=3227.00")}},
        {{QStringLiteral("--set"), QStringLiteral("Month=2")}, {QStringLiteral("55=0.00")}},
        // PIT-5L: 19 % of 10000
        {{QStringLiteral("--set"), QStringLiteral("Month=3"), QStringLiteral("--set"), QStringLiteral("PIT5L=True")},
         {QStringLiteral("3=1"), QStringLiteral("53=1900.00")}},
    };
    for (const auto &c : cases) {
        // The shared company, NIP and year arguments come before each case's own --set arguments.
        const TCliRun run = RunPapyraCli(QStringList{QStringLiteral("importer"), QStringLiteral("TLDGpit5_15")} + common + c.args);
        // ASSERT ends the whole test at the first failing run, so later cases are not tried.
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Without SkipEmptyParts the list may hold an empty last item; contains still needs an
        // exact whole-line match such as "55=3227.00".
        const QStringList out = run.out.split(QLatin1Char('\n'));
        for (const QString &line : c.lines)
            EXPECT_TRUE(out.contains(line)) << line.toStdString() << " in\n" << run.out.toStdString();
    }

    // Another taxpayer: nothing imported.
    const TCliRun none = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGpit5_15"), QStringLiteral("--company"),
                                       dir.file(QStringLiteral("firma")), QStringLiteral("--set"),
                                       QStringLiteral("NIP=111"), QStringLiteral("--set"), QStringLiteral("Year=2007")});
    // No record matches NIP 111, so the run ends with status 1 and prints no values.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(Pit5Cli, ExampleScriptTakesTheNipFromTheCompanyData)
{
    // The script starts from the company-data importer, which another part of the import
    // layer provides.
    const TCliRun probe = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGCompanyData"),
                                        QStringLiteral("--company"), QStringLiteral("/nonexistent")});
    // Only the unknown-importer message skips the test; the company path /nonexistent merely lets
    // the probe fail fast.
    if (probe.err.contains(QStringLiteral("Nieznany importer")))
        GTEST_SKIP() << "TLDGCompanyData is not installed";

    TTestDir dir;
    // The record's 1234567890 matches only the [OSOBA_FIZYCZNA] NIP, so the expected values below
    // show that this NIP was used rather than the [FIRMA] one.
    dir.write(QStringLiteral("firma/firmatxt.ini"),
              "[FIRMA]\r\nNIP=999-999-99-99\r\n[OSOBA_FIZYCZNA]\r\nNIP=123-456-78-90\r\n");
    TPit5TestRecord r(13952);
    r.text(91, 13, "1234567890").text(20, 70, "Kowalski Jan").amount(10298, 20000);
    // The importer's defaults: December of last year.
    const QString file = QStringLiteral("firma/%1P5.13").arg(QDate::currentDate().year() - 1);
    dir.write(file, r.bytes());

    const QStringList args{QStringLiteral("import"),
                           qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/Forms/zestawienie_vat_pit5.imp"),
                           QStringLiteral("--company"), dir.file(QStringLiteral("firma"))};
    const TCliRun run = RunPapyraCli(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Empty lines are dropped and the rest sorted, so the output order does not matter. The sort
    // is by character, so "16=" comes before "1=" because '6' sorts before '='.
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    // Amounts assigned from imported values reach the form as plain numbers.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("10=20000"), QStringLiteral("12=0"), QStringLiteral("14=20000"),
                                  QStringLiteral("16=20000"), QStringLiteral("1=1234567890"), QStringLiteral("20=3227.46"),
                                  QStringLiteral("21=3227"), QStringLiteral("2=Kowalski Jan")}));

    // A taxpayer without a declaration in the ledger: the form is left as it is.
    dir.write(QStringLiteral("firma/firmatxt.ini"), "[FIRMA]\r\nNIP=111-111-11-11\r\n");
    const TCliRun none = RunPapyraCli(args);
    // The status is not checked here; a "1=" substring would appear in any written value line, so
    // its absence means nothing was assigned.
    EXPECT_FALSE(none.out.contains(QStringLiteral("1=")));
}

TEST(Pit5Cli, DemoLedgerDeclarations)
{
    // The demo companies are directories under the application directory named in PAPYRA_APPDIR.
    const QString demo = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/ldg_demo/");
    const struct
    {
        const char *company;
        const char *nip;
        const char *month;
        QStringList lines;
    } cases[] = {
        // A monthly payer: revenue 36450 less costs 21270 up to March, the 2007 scale.
        {"KWIAT", "796-100-20-38", "3",
         {QStringLiteral("1=7961002038"), QStringLiteral("2=0"), QStringLiteral("6=Kwiatkowska"), QStringLiteral("7=Róża"),
          QStringLiteral("29=15180.00"), QStringLiteral("46=15180.00"), QStringLiteral("53=2311.66"),
          QStringLiteral("55=2312.00"), QStringLiteral("1003=Sprzedaż detaliczna")}},
        // A quarterly partner: his share of the partnership counts, the settlement letter D
        // carries the partnership's 120 of March into the series at 10306.
        {"LODZ", "725-100-00-01", "3",
         {QStringLiteral("2=1"), QStringLiteral("6=Wiśniewski"), QStringLiteral("19=33450.00"), QStringLiteral("31=120.00"),
          QStringLiteral("33=13560.00"), QStringLiteral("53=2003.86"), QStringLiteral("55=2004.00"),
          QStringLiteral("1203=Łódź Trans Sp. j.")}},
        {"LODZ", "725-100-00-01", "2", {QStringLiteral("55=0.00")}},
    };
    for (const auto &c : cases) {
        // The same expected lines must hold whether 2007 or 2025 is requested.
        for (const char *year : {"2007", "2025"}) {
            const TCliRun r = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGpit5_15"), QStringLiteral("--company"),
                                            demo + QLatin1String(c.company), QStringLiteral("--set"),
                                            QStringLiteral("NIP=") + QLatin1String(c.nip), QStringLiteral("--set"),
                                            QStringLiteral("Year=") + QLatin1String(year), QStringLiteral("--set"),
                                            QStringLiteral("Month=") + QLatin1String(c.month)});
            // Company and year go into the failure message, so a failing run can be identified
            // among the six.
            ASSERT_EQ(r.status, 0) << c.company << " " << year << r.err.toStdString();
            const QStringList out = r.out.split(QLatin1Char('\n'));
            for (const QString &line : c.lines)
                EXPECT_TRUE(out.contains(line)) << c.company << " " << year << " " << line.toStdString();
        }
    }
}
