// papyra-cli print and script-name as automation sees them.

#include "common/code_page.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(PrintCli, DumpWithParametersAndCapitals)
{
    TTestDir dir;
    const QString script = dir.write(QStringLiteral("s.scr"),
                                     Cp1250::encode(QStringLiteral("NAME=Próba\r\nPAGE 5,3\r\nT=10,10|STR [1]+' '+[5]\r\n"
                                                                   "T=10,20|EVAL [2]*2\r\nPAGE 0,0\r\nT=1,1|x\r\n")));
    const QString params = dir.write(QStringLiteral("p.txt"), "5=Kowalski\r\n");
    const TCliRun plain = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--param"), QStringLiteral("1=Jan"),
                               QStringLiteral("--param"), QStringLiteral("2=0"), QStringLiteral("--params"), params,
                               QStringLiteral("--zero-as"), QStringLiteral("-,--"), QStringLiteral("--dump")});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const QStringList lines = plain.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("text 15.00 13.00 \"Jan Kowalski\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("text 15.00 23.00 \"-,--\"")));
    EXPECT_EQ(lines.filter(QStringLiteral("page ")), (QStringList{QStringLiteral("page 1"), QStringLiteral("page 2")}));

    const TCliRun caps = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--param"), QStringLiteral("1=Jan"),
                              QStringLiteral("--params"), params, QStringLiteral("--caps"), QStringLiteral("--pages"),
                              QStringLiteral("1"), QStringLiteral("--dump")});
    ASSERT_EQ(caps.status, 0);
    EXPECT_TRUE(caps.out.contains(QStringLiteral("text 15.00 13.00 \"JAN KOWALSKI\"")));
    EXPECT_FALSE(caps.out.contains(QStringLiteral("page 2")));

    const TCliRun name = RunPapyraCli({QStringLiteral("script-name"), script});
    EXPECT_EQ(name.status, 0);
    EXPECT_EQ(name.out, QStringLiteral("Próba\n"));
}

TEST(PrintCli, PdfAndErrors)
{
    TTestDir dir;
    const QString script = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nT=10,10|abc\r\nPAGE 0,0\r\n");
    const QString pdf = dir.file(QStringLiteral("out.pdf"));
    const TCliRun run = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));

    EXPECT_EQ(RunPapyraCli({QStringLiteral("print"), script}).status, 2);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump"), QStringLiteral("--pdf"), pdf}).status, 2);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--param"), QStringLiteral("x"),
                   QStringLiteral("--dump")}).status, 2);
    const TCliRun missing = RunPapyraCli({QStringLiteral("print"), dir.file(QStringLiteral("none.scr")), QStringLiteral("--dump")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Błąd analizy formularza wydruku!")));
    EXPECT_EQ(RunPapyraCli({QStringLiteral("script-name"), dir.file(QStringLiteral("none.scr"))}).out, QStringLiteral("\n"));
}

// A missing INCLUDE file leaves the printout without its lines; the program goes on as
// ever, and automation is warned on stderr.
TEST(PrintCli, MissingIncludeFileIsWarnedAbout)
{
    TTestDir dir;
    dir.write(QStringLiteral("czesc.scr"), "T=10,20|z pliku\r\n");
    const QString script = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nINCLUDE czesc.scr\r\nINCLUDE brak.scr\r\nT=10,10|abc\r\n");
    const TCliRun run = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"z pliku\"")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"abc\"")));
    // The script reader works on upper-cased lines; the name comes as it read it.
    EXPECT_EQ(run.err.toLower(), QStringLiteral("papyra-cli: warning: cannot read the include file brak.scr\n"));
}

// Automation must tell a cut print from a whole one, and still get the part to look at.
TEST(PrintCli, ACutRunSaysWhyFailsAndKeepsWhatWasPrinted)
{
    const struct
    {
        const char *name;
        const char *script; // prints "before" first
        const char *reason; // "": the run ends normally
    } cases[] = {
        {"pages", "PAGE 0,0\r\nT=0,0|STR 'before'\r\nIF {1=1} REPEATPAGE 1\r\n",
         "Wydruk przerwano: skrypt przekroczył limit 10000 stron."},
        {"commands",
         "PROCEDURE Q\r\nSET A = STR 'x'\r\nENDPROC\r\nPROCEDURE P\r\nREPEATCALL Q,0,0,10000\r\nENDPROC\r\n"
         "PAGE 0,0\r\nT=0,0|STR 'before'\r\nREPEATCALL P,0,0,10000\r\n",
         "Wydruk przerwano: skrypt przekroczył limit 1000000 wykonanych poleceń."},
        {"repetitions", "PAGE 0,0\r\nT=0,0|STR 'before'\r\nLABEL A\r\nT=0,0|x\r\nLABEL B\r\nREPEAT A,B,,0,0,20000\r\n",
         "Wydruk przerwano: skrypt przekroczył limit 10000 powtórzeń."},
        {"normal end", "PAGE 0,0\r\nT=0,0|STR 'before'\r\nLABEL A\r\nT=0,0|x\r\nLABEL B\r\nREPEAT A,B,,0,0,3\r\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir dir;
        const QString script = dir.write(QStringLiteral("s.scr"), c.script);
        const QString reason = QString::fromUtf8(c.reason);
        const int status = reason.isEmpty() ? 0 : 1;

        const TCliRun dump = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump")});
        EXPECT_EQ(dump.status, status);
        EXPECT_TRUE(dump.out.contains(QStringLiteral("text 0.00 0.00 \"before\"\n")));
        if (reason.isEmpty()) {
            EXPECT_EQ(dump.err, QString());
        } else {
            EXPECT_TRUE(dump.err.contains(reason)) << dump.err.toStdString();
        }

        const QString pdf = dir.file(QStringLiteral("out.pdf"));
        const TCliRun run = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.status, status);
        if (!reason.isEmpty()) {
            EXPECT_TRUE(run.err.contains(reason)) << run.err.toStdString();
        }
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    }
}

// A parameters or data file that cannot be read would print the form with blanks.
TEST(PrintCli, UnreadableParamsOrDataFileFailsWithoutPrinting)
{
    enum TWhy { Missing, Directory, NoPermission };
    const struct
    {
        const char *option;
        TWhy why;
    } cases[] = {
        {"--params", Missing}, {"--params", Directory}, {"--params", NoPermission},
        {"--data", Missing},   {"--data", Directory},   {"--data", NoPermission},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(int(c.why)));
        TTestDir dir;
        const QString script = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nT=10,10|STR [1]\r\n");
        QString file;
        switch (c.why) {
        case Missing:
            file = dir.file(QStringLiteral("none.txt"));
            break;
        case Directory:
            file = dir.file(QStringLiteral("folder"));
            ASSERT_TRUE(QDir().mkpath(file));
            break;
        case NoPermission:
            file = dir.write(QStringLiteral("locked.txt"), "1=Jan\r\n");
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
            if (QFile locked(file); locked.open(QIODevice::ReadOnly))
                continue; // run by a user who reads everything: the case cannot be made
            break;
        }
        const QString pdf = dir.file(QStringLiteral("out.pdf"));
        const TCliRun run =
            RunPapyraCli({QStringLiteral("print"), script, QString::fromLatin1(c.option), file, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(file)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));

        const TCliRun dump = RunPapyraCli({QStringLiteral("print"), script, QString::fromLatin1(c.option), file,
                                           QStringLiteral("--dump")});
        EXPECT_EQ(dump.status, 1);
        EXPECT_EQ(dump.out, QString());
        EXPECT_TRUE(dump.err.contains(file));
    }
}

TEST(PrintCli, PrintParamsAsThePrintManagerHandsThem)
{
    TTestDir dir;
    const QString values = dir.write(QStringLiteral("v.txt"),
                                     Cp1250::encode(QStringLiteral("5=Kowalski\r\n0=pominięta\r\nx=y\r\n12=a=b\r\n2=żółw\r\n")));
    const TCliRun plain = RunPapyraCli({QStringLiteral("print-params"), QStringLiteral("--values"), values});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QStringLiteral("5=Kowalski\n12=a=b\n2=żółw\n"));
    const TCliRun caps = RunPapyraCli({QStringLiteral("print-params"), QStringLiteral("--values"), values, QStringLiteral("--caps")});
    EXPECT_EQ(caps.out, QStringLiteral("5=KOWALSKI\n12=A=B\n2=ŻÓŁW\n"));
    EXPECT_EQ(RunPapyraCli({QStringLiteral("print-params")}).status, 2);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("print-params"), QStringLiteral("--values"), dir.file(QStringLiteral("none"))}).status, 1);
}

TEST(PrintCli, CalibrateShowsShiftsAndSaves)
{
    TTestDir dir;
    const QString script = dir.write(QStringLiteral("s.scr"),
                                     Cp1250::encode(QStringLiteral("NAME=Próba\r\nPAGE 0,0\r\nT=1,1|a\r\nPAGE 2.5,-1\r\n")));
    const TCliRun show = RunPapyraCli({QStringLiteral("calibrate"), script, QStringLiteral("--move"), QStringLiteral("2:1.5:0"),
                                       QStringLiteral("--move"), QStringLiteral("2:0:-0.5")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_EQ(show.out, QStringLiteral("1\t0.0\t0.0\t0.0\t0.0\n2\t2.5\t-1.0\t1.5\t-0.5\n"));
    QString text;
    ASSERT_TRUE(ReadCp1250File(script, text));
    EXPECT_EQ(text, QStringLiteral("NAME=Próba\r\nPAGE 0,0\r\nT=1,1|a\r\nPAGE 2.5,-1\r\n")); // not saved

    const TCliRun save = RunPapyraCli({QStringLiteral("calibrate"), script, QStringLiteral("--move"), QStringLiteral("2:1.5:0"),
                                       QStringLiteral("--save")});
    ASSERT_EQ(save.status, 0) << save.err.toStdString();
    ASSERT_TRUE(ReadCp1250File(script, text));
    EXPECT_EQ(text, QStringLiteral("NAME=Próba\r\nPAGE 0.00,0.00\r\nT=1,1|a\r\nPAGE 4.00,-1.00\r\n"));

    EXPECT_EQ(RunPapyraCli({QStringLiteral("calibrate"), script, QStringLiteral("--move"), QStringLiteral("3:1:1")}).status, 1);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("calibrate"), script, QStringLiteral("--move"), QStringLiteral("2:x:1")}).status, 2);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("calibrate"), dir.file(QStringLiteral("none.scr"))}).status, 1);
}

} // namespace
