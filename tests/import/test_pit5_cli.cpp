// A PIT-5 import from the command line, run by the import engine as the form's F11 runs it.

#include "pit5_records.h"
#include "test_support.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(Pit5Cli, ImporterOverALedgerCompany)
{
    TTestDir dir;
    dir.write(QStringLiteral("firma/firmatxt.ini"), "[FIRMA]\r\nNIP=123-456-78-90\r\n");
    TPit5TestRecord r(13952);
    r.text(91, 13, "1234567890").text(20, 70, "Kowalski Jan").amount(10298, 20000).byte(13943, 1);
    TPit5TestRecord pit5l(13952);
    pit5l.text(91, 13, "1234567890").amount(10298, 10000).byte(13929, 1);
    dir.write(QStringLiteral("firma/2007P5.13"), r.bytes() + pit5l.bytes());

    const QStringList common{QStringLiteral("--company"), dir.file(QStringLiteral("firma")), QStringLiteral("--set"),
                             QStringLiteral("NIP=123-456-78-90"), QStringLiteral("--set"), QStringLiteral("Year=2007")};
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
        const TCliRun run = RunPapyraCli(QStringList{QStringLiteral("importer"), QStringLiteral("TLDGpit5_15")} + common + c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList out = run.out.split(QLatin1Char('\n'));
        for (const QString &line : c.lines)
            EXPECT_TRUE(out.contains(line)) << line.toStdString() << " in\n" << run.out.toStdString();
    }

    // Another taxpayer: nothing imported.
    const TCliRun none = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGpit5_15"), QStringLiteral("--company"),
                                       dir.file(QStringLiteral("firma")), QStringLiteral("--set"),
                                       QStringLiteral("NIP=111"), QStringLiteral("--set"), QStringLiteral("Year=2007")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(Pit5Cli, ExampleScriptTakesTheNipFromTheCompanyData)
{
    // The script starts from the company-data importer, which another part of the import
    // layer provides.
    const TCliRun probe = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGCompanyData"),
                                        QStringLiteral("--company"), QStringLiteral("/nonexistent")});
    if (probe.err.contains(QStringLiteral("Nieznany importer")))
        GTEST_SKIP() << "TLDGCompanyData is not installed";

    TTestDir dir;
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
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1=1234567890"), QStringLiteral("10=20000.00"), QStringLiteral("12=0.00"),
                                  QStringLiteral("14=20000.00"), QStringLiteral("16=20000.00"), QStringLiteral("2=Kowalski Jan"),
                                  QStringLiteral("20=3227.46"), QStringLiteral("21=3227.00")}));

    // A taxpayer without a declaration in the ledger: the form is left as it is.
    dir.write(QStringLiteral("firma/firmatxt.ini"), "[FIRMA]\r\nNIP=111-111-11-11\r\n");
    const TCliRun none = RunPapyraCli(args);
    EXPECT_FALSE(none.out.contains(QStringLiteral("1=")));
}
