// Print scripts run end to end; the recorded commands are compared in the dump form.

#include "print_test_support.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "printing/barcode.h"
#include "printing/paper_sizes.h"
#include "printing/printers.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString F = QStringLiteral("text 0.00 287.18 \"F\""); // footer text: 297.18 mm page - 10 mm footer

struct TScriptCase
{
    const char *name;
    QStringList script;
    QStringList params;
    QStringList texts; // expected page and text lines
};

QStringList L(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

TEST(PrintScripts, RecordedTextsMatchTheTable)
{
    const QList<TScriptCase> cases = {
        {"two pages, header after each PAGE, footer on both",
         L({"HEADER 5", "T=0,0|STR 'H'", "ENDHEADER", "FOOTER 10", "T=0,0|STR 'F'", "ENDFOOTER", "PAGE 0,0",
            "T=10,10|STR 'A'", "PAGE 0,0", "T=10,10|STR 'B'"}),
         {},
         L({"page 1", "text 0.00 0.00 \"H\"", "text 10.00 15.00 \"A\"", "text 0.00 287.18 \"F\"", "page 2",
            "text 0.00 0.00 \"H\"", "text 10.00 15.00 \"B\"", "text 0.00 287.18 \"F\""})},
        {"page offsets move the page", L({"PAGE 5,3", "T=10,10|STR 'X'"}), {}, L({"page 1", "text 15.00 13.00 \"X\""})},
        {"procedure offsets and DX inside it",
         L({"PROCEDURE P", "T=0,0|STR 'a'", "DX=5", "T=0,0|STR 'b'", "ENDPROC", "PAGE 0,0", "CALL P,20,30",
            "T=1,1|STR 'c'"}),
         {},
         L({"page 1", "text 20.00 30.00 \"a\"", "text 25.00 30.00 \"b\"", "text 1.00 1.00 \"c\""})},
        {"REPEATCALL shifts each call",
         L({"PROCEDURE P", "T=0,0|STR 'r'", "ENDPROC", "PAGE 0,0", "REPEATCALL P,0,10,3"}),
         {},
         L({"page 1", "text 0.00 0.00 \"r\"", "text 0.00 10.00 \"r\"", "text 0.00 20.00 \"r\""})},
        {"REPEAT prints the range again Count times",
         L({"PAGE 0,0", "LABEL A", "T=0,0|STR 'x'", "LABEL B", "REPEAT A,B,,0,5,2"}),
         {},
         L({"page 1", "text 0.00 0.00 \"x\"", "text 0.00 5.00 \"x\"", "text 0.00 10.00 \"x\""})},
        {"REPEAT with a missing end label does nothing",
         L({"PAGE 0,0", "LABEL A", "T=0,0|STR 'x'", "REPEAT A,NOWHERE,,0,5,2"}),
         {},
         L({"page 1", "text 0.00 0.00 \"x\""})},
        {"TEXT block continues on a new page at the header height",
         L({"HEADER 7", "ENDHEADER", "PAGE 0,0", "TEXT 10,285", "first", "second", "ENDTEXT"}),
         {},
         L({"page 1", "text 10.00 292.00 \"first\"", "page 2", "text 10.00 7.00 \"second\""})},
        {"TEXT block follows the page X offset",
         L({"PAGE 7,0", "TEXT 10,20", "abc", "ENDTEXT"}), {}, L({"page 1", "text 17.00 20.00 \"abc\""})},
        {"EXIT ends the script but the footer still prints",
         L({"FOOTER 10", "T=0,0|STR 'F'", "ENDFOOTER", "PAGE 0,0", "T=0,0|STR 'a'", "EXIT", "T=0,5|STR 'b'"}),
         {},
         L({"page 1", "text 0.00 0.00 \"a\"", "text 0.00 287.18 \"F\""})},
        {"IF on an absent parameter", L({"PAGE 0,0", "IF {[1]=''} T=0,0|STR 'pusty'"}), {},
         L({"page 1", "text 0.00 0.00 \"pusty\""})},
        {"IF on a present parameter", L({"PAGE 0,0", "IF {[1]=''} T=0,0|STR 'pusty'"}), {QStringLiteral("1=X")},
         L({"page 1"})},
        {"SET joins parameters", L({"PAGE 0,0", "SET A = STR [1]+' '+[2]", "T=10,10|STR A"}),
         {QStringLiteral("1=Jan"), QStringLiteral("2=Kowalski")}, L({"page 1", "text 10.00 10.00 \"Jan Kowalski\""})},
        {"STR splits at the plus sign first", L({"PAGE 0,0", "T=0,0|STR [1]-'X'+[2]"}),
         {QStringLiteral("1=AXB"), QStringLiteral("2=Z")}, L({"page 1", "text 0.00 0.00 \"Z\""})},
        {"STR minus removes the first occurrence", L({"PAGE 0,0", "T=0,0|STR [1]-'X'"}), {QStringLiteral("1=AXBX")},
         L({"page 1", "text 0.00 0.00 \"ABX\""})},
        {"EVAL COPY in a procedure gives the same result each call",
         L({"SET S = STR 'ABCDEF'", "PROCEDURE P", "SET T = STR S", "EVAL COPY T,2,3", "T=0,0|STR T", "ENDPROC",
            "PAGE 0,0", "REPEATCALL P,0,5,3"}),
         {},
         L({"page 1", "text 0.00 0.00 \"BCD\"", "text 0.00 5.00 \"BCD\"", "text 0.00 10.00 \"BCD\""})},
        {"TEXT block brackets", L({"PAGE 0,0", "TEXT 0,0", "a[12]b", "[[12]]", "[abc]", "ENDTEXT"}),
         {QStringLiteral("12=XY")},
         L({"page 1", "text 0.00 0.00 \"aXYb\""})}, // further lines checked below
        {"EVAL UPCASE changes what a P object prints", L({"PAGE 0,0", "P12=0,0", "EVAL UPCASE [12]", "P12=0,5"}),
         {QStringLiteral("12=abc")}, L({"page 1", "text 0.00 0.00 \"abc\"", "text 0.00 5.00 \"ABC\""})},
        {"numeric comparison with <=", L({"PAGE 0,0", "IF {EVAL [5]<=10} T=0,0|STR 'yes'"}), {QStringLiteral("5=9.5")},
         L({"page 1", "text 0.00 0.00 \"yes\""})},
        {"numeric comparison false", L({"PAGE 0,0", "IF {EVAL [5]<=10} T=0,0|STR 'yes'"}), {QStringLiteral("5=11")},
         L({"page 1"})},
        {"division by zero prints the substituted text", L({"PAGE 0,0", "T=0,0|EVAL [1]/0"}), {QStringLiteral("1=4")},
         L({"page 1", "text 0.00 0.00 \"4/0\""})},
        {"unterminated TEXT block reads the rest as text", L({"PAGE 0,0", "TEXT 0,0", "abc", "T=0,5|STR 'q'"}), {},
         L({"page 1", "text 0.00 0.00 \"abc\""})},
        {"blank zero", L({"PAGE 0,0", "T=0,0,LE|EVAL [1]*1", "T=0,5,L|EVAL [1]*1"}), {QStringLiteral("1=0")},
         L({"page 1", "text 0.00 0.00 \"\"", "text 0.00 5.00 \"0\""})},
        {"__br__ breaks a wrapped text", L({"PAGE 0,0", "T=0,0,100|STR 'a__br__b'"}), {},
         L({"page 1", "text 0.00 0.00 \"a\"", "text 0.00 3.44 \"b\""})},
        {"MEASURE=INCH takes inches", L({"MEASURE=INCH", "PAGE 0,0", "T=1,2|STR 'i'"}), {},
         L({"page 1", "text 25.40 50.80 \"i\""})},
        {"SAY writes the amount in words", L({"PAGE 0,0", "EVAL SAY [3]", "T=0,0|STR [3]"}),
         {QStringLiteral("3=1234.56")},
         L({"page 1", "text 0.00 0.00 \"jedentysiąc dwieścietrzydzieścicztery zł pięćdziesiątsześć gr\""})},
    };
    for (const TScriptCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = RunScript(c.script, c.params);
        QStringList texts = TextsOf(run.dump);
        if (QString::fromUtf8(c.name) == QLatin1String("TEXT block brackets")) {
            ASSERT_EQ(texts.size(), 4);
            EXPECT_TRUE(texts[2].endsWith(QStringLiteral("\"[12]\"")));
            EXPECT_TRUE(texts[3].endsWith(QStringLiteral("\"[abc]\"")));
            texts = texts.mid(0, 2);
        }
        if (QString::fromUtf8(c.name) == QLatin1String("unterminated TEXT block reads the rest as text")) {
            ASSERT_EQ(texts.size(), 3);
            EXPECT_TRUE(texts[2].endsWith(QStringLiteral("\"T=0,5|STR 'q'\"")));
            texts = texts.mid(0, 2);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(PrintScripts, RepeatPageWithRecordsPrintsOnePagePerRecord)
{
    const QStringList script = L({"PAGE 0,0", "NEXTRECORD T1", "T=10,10|STR [1]+[2]",
                                  "IF {EVAL RECNO<RECORDCOUNT} REPEATPAGE 1"});
    auto setup = [](TScriptPrinter &p, TTestDir &dir) {
        p.setDataFile(dir.write(QStringLiteral("data.txt"),
                                "TABLE T1,2,1\r\na</>x\r\nb</>y\r\nc</>z\r\nENDTABLE\r\n"));
    };
    const TScriptRun run = RunScript(script, {}, setup);
    EXPECT_EQ(TextsOf(run.dump), L({"page 1", "text 10.00 10.00 \"ax\"", "page 2", "text 10.00 10.00 \"by\"",
                                    "page 3", "text 10.00 10.00 \"cz\""}));
}

TEST(PrintScripts, SecondRunReadsTheTableFromTheStartAgain)
{
    TTestDir dir;
    const QString data = dir.write(QStringLiteral("d.txt"), "TABLE T,1,1\r\none\r\ntwo\r\nENDTABLE\r\n");
    const QString file = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nNEXTRECORD T\r\nT=0,0|STR [1]\r\n");
    TScriptPrinter p;
    p.setScriptFile(file);
    p.setDataFile(data);
    KeepRecording(p);
    p.Print();
    const QStringList first = p.Engine().Dump();
    p.Print();
    EXPECT_EQ(p.Engine().Dump(), first);
    EXPECT_TRUE(first.contains(QStringLiteral("text 0.00 0.00 \"one\"")));
}

TEST(PrintScripts, PageFilterSkipsUnlistedPagesWhileReading)
{
    const QStringList script = L({"PROCEDURE P", "T=0,0|STR 'p'", "ENDPROC", "PAGE 0,0", "T=0,0|STR 'one'",
                                  "PAGE 0,0", "T=0,0|STR 'two'", "CALL P,0,0"});
    const TScriptRun all = RunScript(script);
    EXPECT_EQ(TextsOf(all.dump), L({"page 1", "text 0.00 0.00 \"one\"", "page 2", "text 0.00 0.00 \"two\"",
                                    "text 0.00 0.00 \"p\""}));
    const TScriptRun second = RunScript(script, {}, [](TScriptPrinter &p, TTestDir &) { p.SetPages(QStringLiteral("2")); });
    EXPECT_EQ(TextsOf(second.dump), L({"page 1", "text 0.00 0.00 \"two\""}));
}

TEST(PrintScripts, ColoursAndBlackMode)
{
    const TScriptRun run = RunScript(L({"PAGE 0,0", "L=0,0,10,0|1|BLUE", "L=0,1,10,0|1|NAVY", "BLACK",
                                        "L=0,2,10,0|1|255", "L=0,3,10,0|1|16777215", "L=0,4,10,0|1|RED",
                                        "L=0,5,10,0|1|SHADE 200", "COLOR", "L=0,6,10,0|1|$00FF00"}));
    EXPECT_EQ(LinesOf(run.dump, QStringLiteral("pencolor")),
              L({"pencolor #0000ff", "pencolor #000080", "pencolor #000000", "pencolor #ffffff", "pencolor #ff0000",
                 "pencolor #c8c8c8", "pencolor #00ff00"}));
}

TEST(PrintScripts, ShapesAndFill)
{
    const TScriptRun run = RunScript(L({"PAGE 0,0", "R=10,20,50,8|1,MM|RED", "FILL", "B=10,40,20,10|0|SILVER",
                                        "NOFILL", "B=10,60,20,10|2", "FILL", "B=10,80,20,10|0|GRAY,5"}),
                                     {}, [](TScriptPrinter &p, TTestDir &) { p.setPrintGraphics(false); });
    const QStringList lines = run.dump;
    EXPECT_TRUE(lines.contains(QStringLiteral("line 10.00 20.00 60.00 20.00 1mm")));
    EXPECT_TRUE(lines.contains(QStringLiteral("fillrect 10.00 40.00 30.00 50.00")));
    // A frame width of 0 leaves a filled box without a frame.
    EXPECT_FALSE(lines.contains(QStringLiteral("line 10.00 40.00 30.00 40.00 1")));
    // Without fill only the outline is drawn, in the pen colour of the moment.
    EXPECT_TRUE(lines.contains(QStringLiteral("line 10.00 60.00 30.00 60.00 2")));
    EXPECT_FALSE(lines.contains(QStringLiteral("fillrect 10.00 60.00 30.00 70.00")));
}

TEST(PrintScripts, ClipAndAlignment)
{
    const TScriptRun run = RunScript(L({"PAGE 0,0", "T=10,10,5X|STR 'WWWWWWWWWW'", "T NAME RR=100,20,R|STR 'abc'",
                                        "T NAME CC=100,30,C|STR 'abc'", "T=0,40|STR RR.W"}));
    const QStringList texts = LinesOf(run.dump, QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 4);
    const QString clipped = texts[0].section(QLatin1Char('"'), 1, 1);
    EXPECT_FALSE(clipped.isEmpty());
    EXPECT_LT(clipped.size(), 10);
    const double xr = texts[1].section(QLatin1Char(' '), 1, 1).toDouble();
    const double xc = texts[2].section(QLatin1Char(' '), 1, 1).toDouble();
    const double width = texts[3].section(QLatin1Char('"'), 1, 1).toDouble();
    EXPECT_GT(width, 1.0);
    EXPECT_NEAR(100 - xr, width, 0.02);
    EXPECT_NEAR(100 - xc, width / 2, 0.02);
}

TEST(PrintScripts, UnreadableScriptReportsAndGivesAnEmptyDocument)
{
    TScriptPrinter p;
    p.setScriptFile(QStringLiteral("/nonexistent/dir/none.scr"));
    KeepRecording(p);
    EXPECT_TRUE(p.Print());
    EXPECT_TRUE(p.loadFailed());
    EXPECT_EQ(p.Engine().Dump(), QStringList{QStringLiteral("page 1")});
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Błąd analizy formularza wydruku!"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("Błąd!"));
}

TEST(PrintScripts, DebugFileShowsTheOpenError)
{
    TTestDir dir;
    dir.write(QStringLiteral("DEBUG.TXT"), "");
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    TPrintItems items(nullptr);
    EXPECT_FALSE(items.Load(dir.file(QStringLiteral("missing.scr"))));
    QDir::setCurrent(old);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_TRUE(DialogSeam::shownBoxes()[0].text.startsWith(QStringLiteral("FileOpen error nr 2:")));
}

TEST(PrintScripts, EndlessRepeatPageIsBounded)
{
    const TScriptRun run = RunScript(L({"PAGE 0,0", "T=0,0|STR 'x'", "IF {1=1} REPEATPAGE 1"}));
    EXPECT_GT(run.pages, 100);
    EXPECT_LE(run.pages, TScriptPrinter::kMaxPages);
}

TEST(PrintScripts, RecursiveProcedureIsBounded)
{
    const TScriptRun run = RunScript(L({"PROCEDURE P", "T=0,0|STR 'p'", "CALL P,0,0", "ENDPROC", "PAGE 0,0",
                                        "CALL P,0,0"}));
    EXPECT_EQ(LinesOf(run.dump, QStringLiteral("text")).size(), TScriptPrinter::kMaxCallDepth);
    // The page is incomplete, and the run says so.
    EXPECT_EQ(run.stop, TScriptStop::CallDepth);
    EXPECT_TRUE(run.stopText.contains(QStringLiteral("głębiej niż 32"))) << run.stopText.toStdString();
}

TEST(PrintScripts, PicturesAndBrokenPictures)
{
    auto setup = [](TScriptPrinter &p, TTestDir &dir) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(dir.file(QStringLiteral("ok.bmp")));
        dir.write(QStringLiteral("broken.jpg"), "not a picture at all");
        dir.write(QStringLiteral("meta.wmf"), "metafile");
        p.setPrintGraphics(true);
    };
    const QString savedAppDir = AppDir();
    const TScriptRun run = RunScript(L({"PAGE 0,0", "I=10,10,0,0|ok.bmp", "I=10,30,0,0|broken.jpg",
                                        "I=10,50,0,0|meta.wmf"}),
                                     {}, [&](TScriptPrinter &p, TTestDir &dir) {
                                         setup(p, dir);
                                         // Relative picture names are taken from the program directory.
                                         SetAppDirForTesting(dir.path());
                                     });
    SetAppDirForTesting(savedAppDir);
    EXPECT_EQ(LinesOf(run.dump, QStringLiteral("picture")), L({"picture 10.00 10.00 5.29 2.65"}));
}

TEST(PrintScripts, BarCodeNeedsGraphics)
{
    const QStringList script = L({"PAGE 0,0", "K=10,10,40,15|5901234123457", "K=10,40,0,0|not digits"});
    const TScriptRun with = RunScript(script, {}, [](TScriptPrinter &p, TTestDir &) { p.setPrintGraphics(true); });
    EXPECT_EQ(LinesOf(with.dump, QStringLiteral("picture")), L({"picture 10.00 10.00 40.00 15.00"}));
    const TScriptRun without = RunScript(script);
    EXPECT_TRUE(LinesOf(without.dump, QStringLiteral("picture")).isEmpty());
    const TScriptRun nographic = RunScript(QStringList{QStringLiteral("NOGRAPHIC")} + script, {},
                                           [](TScriptPrinter &p, TTestDir &) { p.setPrintGraphics(true); });
    EXPECT_TRUE(LinesOf(nographic.dump, QStringLiteral("picture")).isEmpty());
}

TEST(PrintScripts, MessageShowsPositionExpressionAndValue)
{
    RunScript(L({"PAGE 0,0", "MESSAGE [PAGE]"}));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Command nr: 2\r\nExpression: [PAGE]\r\n\r\n1"));
}

TEST(PrintScripts, FormAndLandscapeSetThePaper)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("c5.scr"), "FORM=C5\r\nLANDSCAPE\r\nPAGE 0,0\r\n");
    TScriptPrinter p;
    p.setScriptFile(file);
    KeepRecording(p);
    p.Print();
    EXPECT_EQ(p.Engine().paperSize(), PAPER_ENV_C5);
    EXPECT_EQ(PaperInfo(p.Engine().paperSize()).code, 28);
    EXPECT_EQ(p.Engine().orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(p.Engine().paperInches().width(), 9.0);
    // The next script starts from A4 portrait again.
    p.setScriptFile(dir.write(QStringLiteral("plain.scr"), "PAGE 0,0\r\n"));
    p.Print();
    EXPECT_EQ(p.Engine().paperSize(), PAPER_A4);
    EXPECT_EQ(p.Engine().orientation(), poPortrait);
}

TEST(PrintScripts, SqlBlockWithPrepareSql)
{
    const TScriptRun run = RunScript(
        L({"SQL Q1", "SELECT 'a' AS NAME, ? AS V UNION ALL SELECT 'b', ?", "ENDPROC", "PAGE 0,0", "SET P1 = STR 'x'",
           "PREPARESQL Q1,[1],P1", "T=0,0|STR Q1:NAME+' '+Q1:V", "CALL Q1:NEXT", "T=0,5|STR Q1:NAME+' '+Q1:V",
           "T=0,10|STR Q1:COUNT", "T=0,15|STR Q1:EOF", "T=0,20|STR NOSET:EOF"}),
        {QStringLiteral("1=5")});
    EXPECT_EQ(TextsOf(run.dump), L({"page 1", "text 0.00 0.00 \"a 5\"", "text 0.00 5.00 \"b x\"",
                                    "text 0.00 10.00 \"2\"", "text 0.00 15.00 \"0\"", "text 0.00 20.00 \"1\""}));
}

TEST(PrintScripts, IncludeReadsOneLevelAndEndStopsItsFile)
{
    const QString savedAppDir = AppDir();
    auto setup = [](TScriptPrinter &, TTestDir &dir) {
        dir.write(QStringLiteral("inc.scr"), "T=0,5|STR 'inc'\r\nINCLUDE deeper.scr\r\nEND\r\nT=0,6|STR 'no'\r\n");
        dir.write(QStringLiteral("deeper.scr"), "T=0,7|STR 'deep'\r\n");
        SetAppDirForTesting(dir.path());
    };
    const TScriptRun run = RunScript(L({"PAGE 0,0", "INCLUDE inc.scr", "T=0,9|STR 'after'"}), {}, setup);
    SetAppDirForTesting(savedAppDir);
    EXPECT_EQ(TextsOf(run.dump), L({"page 1", "text 0.00 5.00 \"inc\"", "text 0.00 9.00 \"after\""}));
}

TEST(PrintScripts, FilesNamedInAScriptAreFoundBesideItWhereverTheProgramStarted)
{
    TTestDir scripts;
    TTestDir program;
    TTestDir elsewhere;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QDir(scripts.path()).mkpath(QStringLiteral("Druki"));
    ASSERT_TRUE(img.save(scripts.file(QStringLiteral("Druki/logo.bmp"))));
    scripts.write(QStringLiteral("obok.inc"), "T=0,1|STR 'obok'\r\n");
    scripts.write(QStringLiteral("Druki/podfolder.inc"), "T=0,2|STR 'podfolder'\r\n");
    scripts.write(QStringLiteral("Druki/dane.txt"), "TABLE T1,1,1\r\nrekord\r\nENDTABLE\r\n");
    const QString file = scripts.write(
        QStringLiteral("druk.scr"),
        Cp1250::encode(ScriptText(L({"PAGE 0,0", "INCLUDE obok.inc", "INCLUDE Druki\\Podfolder.inc",
                                     "I=10,10,0,0|Druki\\logo.bmp", "NEXTRECORD T1", "T=0,3|STR [1]"}))));
    const QStringList expected = L({"page 1", "text 0.00 1.00 \"obok\"", "text 0.00 2.00 \"podfolder\"",
                                    "text 0.00 3.00 \"rekord\""});

    TScriptRun fromOwnDir;
    {
        TScopedDirs dirs(scripts.path(), program.path());
        fromOwnDir = RunScriptFile(file, QStringLiteral("Druki\\dane.txt"));
    }
    EXPECT_EQ(TextsOf(fromOwnDir.dump), expected);
    EXPECT_EQ(LinesOf(fromOwnDir.dump, QStringLiteral("picture")), L({"picture 10.00 10.00 5.29 2.65"}));
    {
        TScopedDirs dirs(elsewhere.path(), program.path());
        EXPECT_EQ(RunScriptFile(file, QStringLiteral("Druki\\dane.txt")).dump, fromOwnDir.dump);
    }
}

TEST(PrintScripts, IncludedFileIsTakenBesideTheScriptThenFromTheProgramDirectory)
{
    enum TPlace { Beside, InProgram, Absolute };
    struct TCase
    {
        const char *name;
        QString written;      // the INCLUDE line's file name; empty: an absolute name
        QList<TPlace> places; // where a file of that name lies
        QString expected;     // the text the included file printed; empty: none
    };
    const QList<TCase> cases = {
        {"plain name beside the script", QStringLiteral("a.inc"), {Beside}, QStringLiteral("Beside")},
        {"plain name in the program directory", QStringLiteral("a.inc"), {InProgram}, QStringLiteral("InProgram")},
        {"the script's directory comes first", QStringLiteral("a.inc"), {Beside, InProgram}, QStringLiteral("Beside")},
        {"folder part in the program directory", QStringLiteral("Sub\\a.inc"), {InProgram},
         QStringLiteral("InProgram")},
        {"folder part in both", QStringLiteral("Sub\\a.inc"), {InProgram, Beside}, QStringLiteral("Beside")},
        {"absolute name is taken as it is", QString(), {Absolute, Beside, InProgram}, QStringLiteral("Absolute")},
        {"nowhere", QStringLiteral("Sub\\a.inc"), {}, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir scripts, program, other, elsewhere;
        const QString relative = c.written.isEmpty() ? QStringLiteral("a.inc") : c.written;
        const QString onDisk = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
        auto put = [&](TTestDir &dir, const char *label) {
            dir.write(onDisk, "T=0,1|STR '" + QByteArray(label) + "'\r\n");
        };
        for (TPlace place : c.places)
            put(place == Beside ? scripts : place == InProgram ? program : other,
                place == Beside ? "Beside" : place == InProgram ? "InProgram" : "Absolute");
        const QString written = c.written.isEmpty() ? other.file(onDisk) : c.written;
        const QString file =
            scripts.write(QStringLiteral("druk.scr"), Cp1250::encode(ScriptText({QStringLiteral("PAGE 0,0"),
                                                                                 QStringLiteral("INCLUDE ") + written})));
        TScopedDirs dirs(elsewhere.path(), program.path());
        const QStringList texts = TextsOf(RunScriptFile(file).dump);
        if (c.expected.isEmpty())
            EXPECT_EQ(texts, QStringList{QStringLiteral("page 1")});
        else
            EXPECT_EQ(texts, QStringList({QStringLiteral("page 1"),
                                          QStringLiteral("text 0.00 1.00 \"%1\"").arg(c.expected)}));
    }
}

TEST(PrintScripts, FilesAScriptCannotFindShowInTheDebugDiagnostic)
{
    TTestDir scripts, program, elsewhere;
    elsewhere.write(QStringLiteral("DEBUG.TXT"), "");
    const QString file = scripts.write(
        QStringLiteral("druk.scr"),
        Cp1250::encode(ScriptText(L({"PAGE 0,0", "INCLUDE Druki\\brak.inc", "I=10,10,0,0|Druki\\brak.bmp",
                                     "I=10,30,0,0|Druki\\brak.bmp", "NEXTRECORD T1", "T=0,3|STR 'dalej'"}))));
    TScopedDirs dirs(elsewhere.path(), program.path());
    const TScriptRun run = RunScriptFile(file, QStringLiteral("brak.txt"));
    EXPECT_EQ(TextsOf(run.dump), L({"page 1", "text 0.00 3.00 \"dalej\""})); // the run goes on
    QStringList texts;
    for (const auto &box : DialogSeam::shownBoxes())
        texts << box.text;
    // The same missing picture twice is reported once.
    EXPECT_EQ(texts, L({"FileOpen error nr 2:DRUKI\\BRAK.INC", "FileOpen error nr 2:Druki\\brak.bmp",
                        "FileOpen error nr 2:brak.txt"}));
}

TEST(PrintScripts, ParamsFileAndScriptName)
{
    TTestDir dir;
    const QString params = dir.write(QStringLiteral("p.txt"), "1= raz \r\nx=zle\r\n-2=minus\r\n2=dwa\r\n");
    const QString file = dir.write(QStringLiteral("s.scr"),
                                   Cp1250::encode(QStringLiteral("NAME=Pierwszy\r\nname=mała\r\n  NAME= Zaświadczenie \r\n"
                                                                 "PAGE 0,0\r\nT=0,0|STR [1]+[2]\r\n")));
    TScriptPrinter p;
    p.setScriptFile(file);
    p.setParamsFile(params);
    KeepRecording(p);
    p.Print();
    EXPECT_TRUE(p.Engine().Dump().contains(QStringLiteral("text 0.00 0.00 \"razdwa\"")));
    EXPECT_EQ(TScriptPrinter::GetScriptName(file), QStringLiteral("Zaświadczenie"));
    EXPECT_EQ(TScriptPrinter::GetScriptName(dir.file(QStringLiteral("none.scr"))), QString());
}

// What each command kind's rule says beyond its own work: where it runs, where it lands on
// the page, and how it steers a repetition.
TEST(PrintScripts, CommandRulesTable)
{
    const struct
    {
        const char *name;
        QStringList script;
        QStringList texts;
    } cases[] = {
        {"EVAL in a procedure runs also when the procedure is passed over",
         L({"SET N = STR '1'", "PROCEDURE P", "EVAL INC N,1", "ENDPROC", "PAGE 0,0", "T=0,0|STR N"}),
         L({"page 1", "text 0.00 0.00 \"2\""})},
        {"SET in a procedure runs only when the procedure is called",
         L({"SET N = STR '1'", "PROCEDURE P", "SET N = STR '5'", "ENDPROC", "PAGE 0,0", "T=0,0|STR N"}),
         L({"page 1", "text 0.00 0.00 \"1\""})},
        {"POS moves the cursor of a TEXT block and BACK goes up a line",
         L({"PAGE 0,0", "TEXT 10,20", "a", "POS=30,40", "b", "BACK", "c", "ENDTEXT"}),
         L({"page 1", "text 10.00 20.00 \"a\"", "text 30.00 40.00 \"b\"", "text 30.00 40.00 \"c\""})},
        {"objects and TEXT blocks take DX, DY and the header height",
         L({"HEADER 5", "ENDHEADER", "PAGE 0,0", "DX=3", "DY=4", "T=1,1|STR 'a'", "TEXT 10,10", "b", "ENDTEXT"}),
         L({"page 1", "text 4.00 10.00 \"a\"", "text 13.00 19.00 \"b\""})},
        {"NEXTRECORD ends a repetition at the last record",
         L({"PAGE 0,0", "LABEL X", "NEXTRECORD T1", "T=0,0|STR [1]", "LABEL Y", "REPEAT X,Y,,0,5,10"}),
         L({"page 1", "text 0.00 0.00 \"a\"", "text 0.00 5.00 \"b\"", "text 0.00 10.00 \"c\""})},
        {"PREVRECORD goes back a record",
         L({"PAGE 0,0", "NEXTRECORD T1", "NEXTRECORD T1", "PREVRECORD T1", "T=0,0|STR [1]"}),
         L({"page 1", "text 0.00 0.00 \"a\""})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = RunScript(c.script, {}, [](TScriptPrinter &p, TTestDir &dir) {
            p.setDataFile(dir.write(QStringLiteral("data.txt"), "TABLE T1,1,1\r\na\r\nb\r\nc\r\nENDTABLE\r\n"));
        });
        EXPECT_EQ(TextsOf(run.dump), c.texts);
    }
}

TEST(PrintScripts, RepetitionsAndTheCommandCountAreBounded)
{
    const struct
    {
        const char *name;
        QStringList script;
        qsizetype texts;
    } cases[] = {
        {"REPEATCALL", L({"PROCEDURE P", "T=0,0|STR 'r'", "ENDPROC", "PAGE 0,0", "REPEATCALL P,0,0,20000"}),
         TScriptPrinter::kMaxRepetitions},
        {"REPEAT, after the range's own run",
         L({"PAGE 0,0", "LABEL A", "T=0,0|STR 'x'", "LABEL B", "REPEAT A,B,,0,0,20000"}),
         TScriptPrinter::kMaxRepetitions + 1},
        // 10000 x 10000 calls would run for hours; the run ends at the command limit and
        // nothing after it prints.
        {"commands",
         L({"PROCEDURE Q", "SET A = STR 'x'", "ENDPROC", "PROCEDURE P", "REPEATCALL Q,0,0,10000", "ENDPROC",
            "PAGE 0,0", "T=0,0|STR 'before'", "REPEATCALL P,0,0,10000", "T=0,0|STR 'after'"}),
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(RunScript(c.script).dump, QStringLiteral("text")).size(), c.texts);
    }
}

// Each case prints "before" first, which must survive whatever stops the run later.
TEST(PrintScripts, ARunCutAtABoundSaysWhyInAWarning)
{
    const auto threeRecords = [](TScriptPrinter &p, TTestDir &dir) {
        p.setDataFile(dir.write(QStringLiteral("data.txt"), "TABLE T1,1,1\r\na\r\nb\r\nc\r\nENDTABLE\r\n"));
    };
    const struct
    {
        const char *name;
        QStringList script;
        std::function<void(TScriptPrinter &, TTestDir &)> setup;
        TScriptStop stop;
        const char *text;
    } cases[] = {
        {"REPEATPAGE without end", L({"PAGE 0,0", "T=0,0|STR 'before'", "IF {1=1} REPEATPAGE 1"}), {},
         TScriptStop::PageLimit, "Wydruk przerwano: skrypt przekroczył limit 10000 stron."},
        {"a page start repeated past the page count",
         L({"PAGE 0,0", "T=0,0|STR 'before'", "LABEL A", "PAGE 0,0", "LABEL B", "REPEAT A,B,,0,0,10000"}), {},
         TScriptStop::PageLimit, "Wydruk przerwano: skrypt przekroczył limit 10000 stron."},
        {"commands",
         L({"PROCEDURE Q", "SET A = STR 'x'", "ENDPROC", "PROCEDURE P", "REPEATCALL Q,0,0,10000", "ENDPROC",
            "PAGE 0,0", "T=0,0|STR 'before'", "REPEATCALL P,0,0,10000"}),
         {}, TScriptStop::CommandLimit, "Wydruk przerwano: skrypt przekroczył limit 1000000 wykonanych poleceń."},
        {"REPEAT", L({"PAGE 0,0", "T=0,0|STR 'before'", "LABEL A", "T=0,0|STR 'x'", "LABEL B", "REPEAT A,B,,0,0,10001"}),
         {}, TScriptStop::RepeatLimit, "Wydruk przerwano: skrypt przekroczył limit 10000 powtórzeń."},
        {"REPEATCALL",
         L({"PROCEDURE P", "T=0,0|STR 'r'", "ENDPROC", "PAGE 0,0", "T=0,0|STR 'before'", "REPEATCALL P,0,0,20000"}), {},
         TScriptStop::RepeatLimit, "Wydruk przerwano: skrypt przekroczył limit 10000 powtórzeń."},
        {"REPEAT exactly at the bound",
         L({"PAGE 0,0", "T=0,0|STR 'before'", "LABEL A", "T=0,0|STR 'x'", "LABEL B", "REPEAT A,B,,0,0,10000"}), {},
         TScriptStop::None, ""},
        {"REPEAT with a large count over a table ends with its records",
         L({"PAGE 0,0", "T=0,0|STR 'before'", "LABEL X", "NEXTRECORD T1", "T=0,0|STR [1]", "LABEL Y",
            "REPEAT X,Y,,0,5,20000"}),
         threeRecords, TScriptStop::None, ""},
        {"a plain script", L({"PAGE 0,0", "T=0,0|STR 'before'", "PAGE 0,0", "T=0,0|STR 'two'"}), {},
         TScriptStop::None, ""},
        {"an SQL query past its rows",
         L({"SQL Q", "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200000) SELECT x FROM n",
            "ENDPROC", "PAGE 0,0", "T=0,0|STR 'before'", "PREPARESQL Q"}),
         {}, TScriptStop::QueryRows,
         "Wydruk niepełny: zapytanie SQL zwróciło więcej niż 100000 wierszy; wzięto tylko pierwsze 100000."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeam::clear();
        const TScriptRun run = RunScript(c.script, {}, c.setup);
        EXPECT_EQ(run.stop, c.stop);
        EXPECT_EQ(run.stopText, QString::fromUtf8(c.text));
        EXPECT_TRUE(run.dump.contains(QStringLiteral("text 0.00 0.00 \"before\"")));
        if (c.stop == TScriptStop::None) {
            EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
            continue;
        }
        ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
        EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkWarning);
        EXPECT_EQ(DialogSeam::shownBoxes()[0].text, run.stopText);
    }
}

struct TRangeUi : TPrintUi
{
    int rangeQuestions = 0;
    int previews = 0;
    void showPreview(TMWPrintObject &) override { ++previews; }
    bool askPageRange(TMWPrintObject &, TPrintRequest &request) override
    {
        ++rangeQuestions;
        request.first = request.last = 1;
        return true;
    }
    void showProgress(TMWPrintObject &, const QString &, bool) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    // The printer set-up answers with this name; empty: it is cancelled.
    QString chosenPrinter;
    bool setupPrinter(TPrinterSettings &settings) override
    {
        if (chosenPrinter.isEmpty())
            return false;
        settings.printer = chosenPrinter;
        return true;
    }
};

TEST(PrintScripts, PrintAsksForThePageRangeOnlyWhenTold)
{
    TRangeUi ui;
    TTestDir dir;
    TScriptPrinter p(TPrintSetup{&ui, nullptr});
    p.setScriptFile(dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nT=0,0|a\r\nPAGE 0,0\r\n"));
    p.Engine().setPrinterName(PdfPrinterName());
    p.Engine().setPdfFileName(dir.file(QStringLiteral("out.pdf")));
    p.Engine().setShowProgress(false);
    EXPECT_TRUE(p.Print());
    EXPECT_EQ(ui.rangeQuestions, 0);
    p.setShowPrintDialog(true);
    EXPECT_TRUE(p.Print());
    EXPECT_EQ(ui.rangeQuestions, 1);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(p.Preview());
    EXPECT_EQ(ui.previews, 1);
}

// The user is warned while the incomplete preview is still to come, and the next run of the
// same runner starts with a clean slate.
TEST(PrintScripts, TheWarningOfACutRunComesBeforeThePreviewAndOnlyOnce)
{
    struct TPreviewUi : TRangeUi
    {
        QList<qsizetype> boxesAtPreview;
        void showPreview(TMWPrintObject &) override { boxesAtPreview << DialogSeam::shownBoxes().size(); }
    } ui;
    TTestDir dir;
    TScriptPrinter p(TPrintSetup{&ui, nullptr});
    p.Engine().setShowProgress(false);
    p.setScriptFile(dir.write(QStringLiteral("cut.scr"),
                              "PAGE 0,0\r\nLABEL A\r\nT=0,0|x\r\nLABEL B\r\nREPEAT A,B,,0,0,20000\r\n"));
    p.Preview();
    EXPECT_EQ(ui.boxesAtPreview, QList<qsizetype>{1});
    EXPECT_EQ(p.stopReason(), TScriptStop::RepeatLimit);

    p.setScriptFile(dir.write(QStringLiteral("plain.scr"), "PAGE 0,0\r\nT=0,0|x\r\n"));
    p.Preview();
    EXPECT_EQ(ui.boxesAtPreview, (QList<qsizetype>{1, 1}));
    EXPECT_EQ(p.stopReason(), TScriptStop::None);
    EXPECT_EQ(p.stopText(), QString());
}

TEST(PrintScripts, PrinterChosenInTheSetUpIsSharedByTheRunnersGivenTheChoice)
{
    TRangeUi ui;
    TPrinterChoice shared;
    TScriptPrinter first(TPrintSetup{&ui, &shared});
    TScriptPrinter second(TPrintSetup{&ui, &shared});
    TScriptPrinter apart(TPrintSetup{&ui, nullptr});
    const QString before = shared.currentPrinter();

    ui.chosenPrinter.clear(); // cancelled: nothing changes
    first.SetupPrinter();
    EXPECT_EQ(shared.currentPrinter(), before);

    ui.chosenPrinter = QStringLiteral("Biuro");
    first.SetupPrinter();
    EXPECT_EQ(shared.currentPrinter(), QStringLiteral("Biuro"));
    EXPECT_EQ(second.Engine().targetPrinter(), QStringLiteral("Biuro"));
    EXPECT_EQ(apart.Engine().targetPrinter(), before);
    // A printer named on the engine itself wins over the choice.
    second.Engine().setPrinterName(PdfPrinterName());
    EXPECT_EQ(second.Engine().targetPrinter(), PdfPrinterName());

    // Without windows the set-up cannot be asked.
    TScriptPrinter headless(TPrintSetup{nullptr, &shared});
    ui.chosenPrinter = QStringLiteral("Magazyn");
    headless.SetupPrinter();
    EXPECT_EQ(shared.currentPrinter(), QStringLiteral("Biuro"));
}

TEST(PrintScripts, PrintRunMakesTheSetUpsCopiesUnlessToldOtherwise)
{
    struct Case
    {
        const char *name;
        int setUpCopies;
        std::optional<int> runnerCopies;
        int printed;
    };
    const Case cases[] = {
        {"the set-up's copies", 3, std::nullopt, 3},
        {"the runner's own copies win", 3, 2, 2},
        {"nothing set anywhere: one", 1, std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRangeUi ui;
        TPrinterChoice choice;
        choice.setCopies(c.setUpCopies);
        TTestDir dir;
        TScriptPrinter p(TPrintSetup{&ui, &choice});
        if (c.runnerCopies)
            p.setCopies(*c.runnerCopies);
        p.setScriptFile(dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nT=0,0|a\r\n"));
        p.Engine().setPrinterName(PdfPrinterName());
        p.Engine().setPdfFileName(dir.file(QStringLiteral("out.pdf")));
        p.Engine().setShowProgress(false);
        EXPECT_EQ(p.copies(), c.printed);
        ASSERT_TRUE(p.Print());
        EXPECT_EQ(p.Engine().lastPrint().copies, c.printed);
    }
}

TEST(PrintScripts, RunnerMadeWithoutASetupTakesTheRegisteredOneWhileItLasts)
{
    TRangeUi ui;
    TPrinterChoice choice;
    choice.setCurrentPrinter(QStringLiteral("Biuro"));
    {
        const TPrintSetupRegistration registration({&ui, &choice});
        TScriptPrinter p;
        EXPECT_EQ(p.Engine().ui(), &ui);
        EXPECT_EQ(&p.printerChoice(), &choice);
        EXPECT_EQ(p.Engine().targetPrinter(), QStringLiteral("Biuro"));
    }
    TScriptPrinter after;
    EXPECT_EQ(after.Engine().ui(), nullptr);
    EXPECT_NE(&after.printerChoice(), &choice);
    EXPECT_EQ(after.Engine().targetPrinter(), DefaultPrinterName());
}

TEST(PrintScripts, DemoScriptPrintsAFullPage)
{
    TScriptPrinter p;
    p.setScriptFile(AppDir() + QStringLiteral("Druki/demo_rachunek.scr"));
    p.setParamsFile(AppDir() + QStringLiteral("Druki/demo_rachunek.txt"));
    p.setDataFile(AppDir() + QStringLiteral("Druki/demo_pozycje.txt"));
    p.setPrintGraphics(true);
    KeepRecording(p);
    p.Print();
    EXPECT_FALSE(p.loadFailed());
    const QStringList dump = p.Engine().Dump();
    EXPECT_EQ(p.Engine().totalPages(), 1);
    EXPECT_GE(LinesOf(dump, QStringLiteral("text")).size(), 30);
    EXPECT_EQ(LinesOf(dump, QStringLiteral("picture")).size(), 1);
    EXPECT_FALSE(LinesOf(dump, QStringLiteral("fillrect")).isEmpty());
    // The bar code carries parameter 12's digits, not the text of its reference.
    const QImage expected = RenderEan13(QStringLiteral("590123412345"));
    ASSERT_FALSE(expected.isNull());
    int barCodes = 0;
    for (const TMWPrintCommand &c : p.Engine().pages().pages.at(0)) {
        if (c.code == cmdGraphic) {
            ++barCodes;
            EXPECT_EQ(c.image, expected);
        }
    }
    EXPECT_EQ(barCodes, 1);
    bool words = false;
    for (const QString &l : dump)
        words = words || l.contains(QStringLiteral(" zł"));
    EXPECT_TRUE(words);
}

} // namespace
