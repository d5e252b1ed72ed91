// The checkers of papyra-cli, where form authors learn what the program passes over in
// silence: each broken input is named with its file and line, and the exit status says
// that something is wrong. A file in another encoding than its kind uses is warned of.

#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// One broken input and the diagnostic it must draw; each EachFaultIsNamedWithItsLine test walks a
// table of these, and the input text is printed with any failed check so the failing case can be
// found.
struct TBroken
{
    const char *what;     // the broken piece of input
    const char *expected; // what stderr must hold, after "FILE:"
};

// The status and the message for one broken input; a message names the file and the line.
void expectSaid(const TCliRun &r, const QString &file, const char *expected, const char *what)
{
    // Exit status 1 marks a finding in the checked file, kept apart from the status 2 that usage
    // errors give in the command-line tests; stderr goes into the failure text so the actual
    // diagnostics show.
    EXPECT_EQ(r.status, 1) << what << "\n" << r.err.toStdString();
    // The full diagnostic is the path, a colon and the expected tail, so for forms.xml and "3:
    // error: ..." the wanted text is "forms.xml:3: error: ..."; contains() lets other diagnostics
    // appear around it.
    const QString said = file + QLatin1Char(':') + QString::fromUtf8(expected);
    EXPECT_TRUE(r.err.contains(said)) << what << "\nwanted: " << said.toStdString() << "\ngot: " << r.err.toStdString();
}

// ---------------------------------------------------------------- catalogue

class CatalogueChecker : public ::testing::Test
{
protected:
    // Every file the good entry names is created first, so a "no such file" message can only come
    // from the entry under test; the empty expression and import files show that existence alone
    // is enough.
    void SetUp() override
    {
        dir.write(QStringLiteral("Forms/pcc3.xml"), "<form/>");
        dir.write(QStringLiteral("Forms/pcc3.txt"), "");
        dir.write(QStringLiteral("Forms/pcc3.imp"), "");
        dir.write(QStringLiteral("Druki/pcc3.scr"), "NAME=PCC-3\r\n");
        dir.write(QStringLiteral("help/pcc3.html"), "<html/>");
        dir.write(QStringLiteral("icons/a.png"), QByteArray());
    }

    // A catalogue whose line 3 is the entry under test, after a good entry on line 2.
    TCliRun check(const QByteArray &entry)
    {
        // The catalogue holds "<forms>", the good entry, the tested entry, a form element whose
        // DocumentType matches the good entry's id, and "</forms>", so an entry without a newline
        // is the third line and an unclosed one is reported on the fourth. The file is rewritten
        // at the same path on every call.
        const QString file = dir.write(QStringLiteral("forms.xml"),
                                       "<forms>\n" + good + "\n" + entry + "\n"
                                       "<form description=\"PCC\" id=\"Forms\" DocumentType=\"{11111111-2222-4333-8444-555555555555}\"/>\n"
                                       "</forms>\n");
        // Runs the catalogue command on the written file and returns its status, stdout and
        // stderr.
        return RunPapyraCli({QStringLiteral("catalogue"), file});
    }

    TTestDir dir;
    // The catalogue paths use backslashes while SetUp writes the files with slashes, so passing
    // the good catalogue requires the checker to resolve backslashed paths; the id is the one the
    // form element points at and the one the duplicate-id case repeats.
    const QByteArray good = "<customform class=\"TOfficeForm\" id=\"{11111111-2222-4333-8444-555555555555}\" "
                            "documentcategory=\"BIURO\" template=\"Forms\\pcc3.xml\" expressions=\"Forms\\pcc3.txt\" "
                            "import=\"Forms\\pcc3.imp\" scr=\"Druki\\pcc3.scr\" help=\"help\\pcc3.html\" "
                            "description=\"PCC-3\"/>";
};

TEST_F(CatalogueChecker, AGoodCatalogueCountsItsFormTypes)
{
    // A comment in place of an entry keeps the line layout but adds nothing, so the single
    // customform gives a count of 1 and stderr stays empty.
    const TCliRun r = check("<!-- nic -->");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.out, QStringLiteral("1 form types\n"));
}

TEST_F(CatalogueChecker, EachFaultIsNamedWithItsLine)
{
    // Apart from the duplicate-id case each entry uses the id {A}, so no clash with the good entry
    // fires. The scr case lists two files and only the missing one is named; in the import and
    // expressions case both files are absent and only the expressions message is demanded. The
    // last entry lacks its closing "/>", so parsing fails on the fourth line.
    const TBroken cases[] = {
        {"<customform class=\"TVatFrom\" id=\"{A}\" template=\"Forms\\pcc3.xml\"/>",
         "3: error: unknown class \"TVatFrom\": with it the program loads no catalogue at all"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\" template=\"Forms\\pcc_3.xml\"/>",
         "3: error: template=\"Forms\\pcc_3.xml\": no such file"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\" template=\"Forms\\pcc3.xml\" scr=\"Druki\\pcc3.scr,Druki\\brak.scr\"/>",
         "3: error: scr=\"Druki\\brak.scr\": no such file"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\" template=\"Forms\\pcc3.xml\" help=\"help\\brak.html\"/>",
         "3: error: help=\"help\\brak.html\": no such file"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\" template=\"Forms\\pcc3.xml\" import=\"brak.imp\" expressions=\"x.txt\"/>",
         "3: error: expressions=\"x.txt\": no such file"},
        {"<customform class=\"TOfficeForm\" id=\"{11111111-2222-4333-8444-555555555555}\" template=\"Forms\\pcc3.xml\"/>",
         "3: error: id {11111111-2222-4333-8444-555555555555} again (line 2 has it)"},
        {"<customform class=\"TVatForm\" id=\"{A}\" documentcategory=\"PCC\" template=\"Forms\\pcc3.xml\"/>",
         "3: error: documentcategory=\"PCC\" is ignored: TVatForm stores the category VAT"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\" template=\"Forms\\pcc3.xml\" expression=\"Forms\\pcc3.txt\"/>",
         "3: error: attribute expression is not read on a customform"},
        {"<form description=\"X\" id=\"Forms\" DocumentType=\"{B}\"/>",
         "3: error: DocumentType {B} names no customform"},
        {"<customform class=\"TOfficeForm\" id=\"{A}\"", "4: error: does not parse"},
    };
    // All cases share the fixture's directory; check() overwrites forms.xml each time while the
    // files from SetUp stay in place.
    for (const TBroken &c : cases)
        expectSaid(check(c.what), dir.file(QStringLiteral("forms.xml")), c.expected, c.what);
}

// ---------------------------------------------------------------- layout

TEST(LayoutChecker, ListsWhereEachControlLands)
{
    // The panel nests its edit; the page control holds two tab sheets, and ed2 sits on the second
    // one through its parent attribute instead of nesting. Output columns are tab-separated:
    // class, name, tag (0 without a Tag), then the place.
    TTestDir dir;
    const QString layout = dir.write(QStringLiteral("l.xml"),
                                     "<form>\n"
                                     "<component class=\"TPanel\" name=\"pnl\" Left=\"10\" Top=\"20\" Width=\"300\" Height=\"200\">\n"
                                     "  <component class=\"TZeltoEdit\" name=\"ed\" Tag=\"1\" Left=\"5\" Top=\"7\" Width=\"120\" Height=\"21\"/>\n"
                                     "</component>\n"
                                     "<component class=\"TPageControl\" name=\"pc\" Left=\"0\" Top=\"230\" Width=\"300\" Height=\"200\">\n"
                                     "  <component class=\"TTabSheet\" name=\"s1\" PageControl=\"pc\"/>\n"
                                     "  <component class=\"TTabSheet\" name=\"s2\" PageControl=\"pc\"/>\n"
                                     "</component>\n"
                                     "<component class=\"TZeltoEdit\" name=\"ed2\" parent=\"s2\" Tag=\"2\" Left=\"5\" Top=\"6\" Width=\"80\" Height=\"21\"/>\n"
                                     "</form>\n");
    const TCliRun r = RunPapyraCli({QStringLiteral("layout"), layout});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A top-level control keeps its own Left, Top, Width and Height; the trailing tab shows that
    // more columns follow, which the test leaves unchecked.
    EXPECT_TRUE(r.out.contains(QStringLiteral("TPanel\tpnl\t0\t10,20 300x200\t"))) << r.out.toStdString();
    // Inside the panel, in the window's pixels.
    EXPECT_TRUE(r.out.contains(QStringLiteral("TZeltoEdit\ted\t1\t15,27 120x21\t"))) << r.out.toStdString();
    // On a page: the page, and the place on it.
    EXPECT_TRUE(r.out.contains(QStringLiteral("TTabSheet\ts2\t0\tpage 2\t"))) << r.out.toStdString();
    // A control on a page is given by page name with its own offsets, 5,6, not shifted by the page
    // control's 0,230 the way the panel's child was shifted by 10,20 to 15,27.
    EXPECT_TRUE(r.out.contains(QStringLiteral("TZeltoEdit\ted2\t2\ts2:5,6 80x21\t"))) << r.out.toStdString();
}

TEST(LayoutChecker, EachFaultIsNamedWithItsLine)
{
    // Every layout starts with a TLabel named lbl holding field 7, which the cases lean on: one
    // names lbl as a parent, another reuses field 7. A parent must be made earlier in the file,
    // property names are checked against the class, values against the property's type, and a
    // colour starting with $ must be hexadecimal. The unclosed component is reported on the fourth
    // line, where "</form>" stands.
    const TBroken cases[] = {
        {"<component class=\"TZeltoEdyt\" name=\"a\" Tag=\"1\"/>", "3: error: unknown class \"TZeltoEdyt\""},
        {"<component class=\"TZeltoEdit\" name=\"a\" parent=\"Strona9\"/>",
         "3: error: parent \"Strona9\" names no component made before it"},
        {"<component class=\"TZeltoEdit\" name=\"a\" parent=\"lbl\"/>",
         "3: error: parent \"lbl\" is a TLabel, which holds no controls"},
        {"<component class=\"TZeltoEdit\" name=\"a\" Tag=\"1\" EditLable=\"Kwota\"/>",
         "3: error: EditLable: TZeltoEdit has no such property"},
        {"<component class=\"TZeltoEdit\" name=\"a\" Width=\"szeroki\"/>",
         "3: error: Width=\"szeroki\": not a value this property takes"},
        {"<component class=\"TZeltoEdit\" name=\"a\" EditLabelAlign=\"elMiddle\"/>",
         "3: error: EditLabelAlign=\"elMiddle\": not a value this property takes"},
        {"<component class=\"TZeltoEdit\" name=\"a\" Color=\"$XYZ\" Tag=\"1\"/>",
         "3: error: Color=\"$XYZ\": no hexadecimal number"},
        {"<component class=\"TZeltoEdit\" name=\"b\" Tag=\"7\"/>",
         "3: error: field 7 again (\"lbl\" has it already, line 2)"},
        {"<component class=\"TZeltoEdit\" name=\"a\">", "4: error: does not parse"},
        {"<change><component name=\"brak\" Caption=\"x\"/></change>", "3: error: change of \"brak\", which no component"},
    };
    // A fresh directory per case gives each run its own file path, which is why the path written
    // here, not a fixed name, goes to expectSaid.
    for (const TBroken &c : cases) {
        TTestDir dir;
        // The lines are "<form>", the label, the case and "</form>", so every case is the third
        // line.
        const QString layout = dir.write(QStringLiteral("l.xml"),
                                         "<form>\n<component class=\"TLabel\" name=\"lbl\" Tag=\"7\"/>\n"
                                             + QByteArray(c.what) + "\n</form>\n");
        expectSaid(RunPapyraCli({QStringLiteral("layout"), layout}), layout, c.expected, c.what);
    }
}

// ---------------------------------------------------------------- expression files

class CalcChecker : public ::testing::Test
{
protected:
    // Writes the rules to r.txt, replacing any earlier content, and runs calc against the
    // fixture's layout; extra options such as --hints are appended after the two file options.
    TCliRun calc(const QByteArray &rules, const QStringList &more = {})
    {
        const QString expressions = dir.write(QStringLiteral("r.txt"), rules);
        return RunPapyraCli(QStringList{QStringLiteral("calc"), QStringLiteral("--layout"), layout,
                                        QStringLiteral("--expressions"), expressions}
                            + more);
    }

    TTestDir dir;
    // Three calc edits hold fields 1, 2 and 3, the only fields an expression file may use here.
    // The initializer calls dir, so dir has to stay declared before layout, since members are
    // built in declaration order.
    const QString layout = dir.write(QStringLiteral("l.xml"),
                                     "<form><component class=\"TZeltoCalcEdit\" name=\"a\" Tag=\"1\"/>"
                                     "<component class=\"TZeltoCalcEdit\" name=\"b\" Tag=\"2\"/>"
                                     "<component class=\"TZeltoCalcEdit\" name=\"c\" Tag=\"3\"/></form>");
};

TEST_F(CalcChecker, AGoodFileComputesAndListsItsHints)
{
    // The lines exercise a variable (SUMA), a field computed from it, a hint for field 1, an IF
    // statement with THEN and ELSE, and an ERROR line using the IF function, all ended with CRLF.
    const TCliRun r = calc("SUMA=[1]+[2]\r\n3=[SUMA]*0.02\r\nHINT1='Podstawa opodatkowania'\r\n"
                           "IF [1]>0 THEN 2=1 ELSE 2=0\r\nERROR1=IF([3]<0,'Ujemny podatek','')\r\n",
                           {QStringLiteral("--hints")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    // With --hints the listing closes stdout as a "HINTS:" line followed by field number, tab and
    // hint text.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("HINTS:\n1\tPodstawa opodatkowania\n"))) << r.out.toStdString();
}

TEST_F(CalcChecker, EachFaultIsNamedWithItsLine)
{
    // Each case is the second line. SUMA is called here as a function, which nothing defines, so
    // an unknown identifier is reported. The two ERROR1 cases differ in whether an "=" appears at
    // all: in the second the name runs up to the "=" inside the condition, giving "ERROR1 IF([1]".
    // Field 29 gets a formula but has no control, and a field or variable that is only read must
    // have a control or an assigning line.
    const TBroken cases[] = {
        {"3=SUMA([1],[2])", "2: error: \"SUMA([1],[2])\" does not read as an expression (Unknown Identifier SUMA)"},
        {"3=([1]+[2]", "2: error: \"([1]+[2]\" does not read as an expression"},
        {"ERROR1 'Brak podstawy'", "2: error: ERROR line without \"=\""},
        {"ERROR1 IF([1]=0,'Brak','')", "2: error: \"ERROR1 IF([1]\" is no error name"},
        {"ERROR2=IF([1]=0,'Brak)", "2: error: \"IF([1]=0,'Brak)\" does not read as an expression"},
        {"HINT 1='Podstawa'", "2: error: \"HINT 1\" is no hint name"},
        {"HINT9='Podstawa'", "2: error: hint for field 9, which no control holds"},
        {"29=BCROUND([1]*0.02,1)", "2: error: field 29 has no control: the value computed for it is neither stored "
                                   "nor printed"},
        {"3=[7]*2", "2: error: [7]: no control holds field 7"},
        {"3=[PODSTAWA]*2", "2: error: [PODSTAWA]: no line gives the variable PODSTAWA a value"},
        {"IF [1]>0 2=1", "2: error: IF without \" THEN \""},
        {"IF [1]>0 THEN 2=1 else 2=0", "2: error: \"ELSE\" counts only in capitals"},
    };
    // The first line is a valid assignment to field 1, so the case under test is always the second
    // line.
    for (const TBroken &c : cases)
        expectSaid(calc("1=1\r\n" + QByteArray(c.what) + "\r\n"), dir.file(QStringLiteral("r.txt")), c.expected, c.what);
}

// ---------------------------------------------------------------- print scripts

TEST(PrintChecker, EachFaultIsNamedWithItsLine)
{
    // Cases are the third line, after NAME and PAGE. The PROCEDURE case expects no line number:
    // its text starts with a space, so the wanted diagnostic is "PATH: error: ...", tied to the
    // file rather than to a line. TEKST and X both count as unknown commands.
    const TBroken cases[] = {
        {"X=10,10|abc", "3: error: unknown command \"X\""},
        {"TEKST 10,10 abc", "3: error: unknown command \"TEKST\""},
        {"IF {[1]='1' T=10,10|x", "3: error: IF without \"}\" closing its condition"},
        {"CALL BRAK,0,0", "3: error: CALL of BRAK, which no PROCEDURE defines"},
        {"PROCEDURE RAMKA", " error: the block RAMKA has no end"},
        {"EVAL UPPER S", "3: error: EVAL UPPER: no such function"},
        {"MEASURE=CM", "3: error: MEASURE=CM: the unit is MM, INCH or PIX"},
        {"T=10,10", "3: error: T without \"|value\""},
        {"ENDPROC", "3: error: ENDPROC without a block to end"},
        {"SET S", "3: error: SET without \"=\""},
    };
    for (const TBroken &c : cases) {
        TTestDir dir;
        // Each run gets a fresh directory holding "NAME=Test", "PAGE 0,0" and the case, all ended
        // with CRLF.
        const QString script = dir.write(QStringLiteral("s.scr"), "NAME=Test\r\nPAGE 0,0\r\n" + QByteArray(c.what) + "\r\n");
        // print with --dump checks the script; expectSaid compares its status and looks for the
        // diagnostic in stderr.
        expectSaid(RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump")}), script, c.expected, c.what);
    }
}

TEST(PrintChecker, AGoodScriptSaysNothing)
{
    TTestDir dir;
    // The procedure is defined before PAGE and called from it with an offset, and the IF condition
    // is closed with "}": the counterparts of the CALL, block-end and IF cases above.
    const QString script = dir.write(QStringLiteral("s.scr"), "NAME=Test\r\nPROCEDURE A\r\nT=0,0|x\r\nENDPROC\r\n"
                                                              "PAGE 0,0\r\nCALL A,10,10\r\nIF {[1]='1'} T=10,10|y\r\n");
    const TCliRun r = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
}

// ---------------------------------------------------------------- encodings

TEST(Encodings, EachCheckerWarnsOfAFileInTheWrongEncoding)
{
    TTestDir dir;
    // "Łódź" in Windows-1250 in a layout (UTF-8 by kind), in UTF-8 in an expression file
    // and a print script (Windows-1250 by kind).
    const QString layout = dir.write(QStringLiteral("l.xml"), "<form>\n<component class=\"TLabel\" name=\"l\" "
                                                              "Caption=\"\xa3\xf3\x64\x9f\"/></form>\n");
    // A clean layout holding field 1, so the calc run can only warn about the expression file.
    const QString goodLayout = dir.write(QStringLiteral("g.xml"), "<form><component class=\"TZeltoEdit\" name=\"e\" Tag=\"1\"/></form>");
    const QString rules = dir.write(QStringLiteral("r.txt"), "1='\xc5\x81\xc3\xb3\x64\xc5\xba'\r\n");
    const QString script = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nT=10,10|\xc5\x81\xc3\xb3\x64\xc5\xba\r\n");
    // The same caption bytes as in layout, but the XML declaration names windows-1250, so no
    // warning is expected.
    const QString declared = dir.write(QStringLiteral("d.xml"), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                                                                "<form><component class=\"TLabel\" name=\"l\" "
                                                                "Caption=\"\xa3\xf3\x64\x9f\"/></form>\n");

    const TCliRun l = RunPapyraCli({QStringLiteral("layout"), layout});
    // The warning names the first byte that is not valid UTF-8.
    EXPECT_TRUE(l.err.contains(layout + QStringLiteral(":2: warning: not UTF-8 (a byte 0xa3 here)"))) << l.err.toStdString();
    const TCliRun c = RunPapyraCli({QStringLiteral("calc"), QStringLiteral("--layout"), goodLayout,
                                    QStringLiteral("--expressions"), rules});
    // An encoding warning is not an error: calc and print still exit with 0.
    EXPECT_EQ(c.status, 0) << c.err.toStdString();
    // The warning shows what the first letter turns into when read in the encoding of the file's
    // kind.
    EXPECT_TRUE(c.err.contains(rules + QStringLiteral(":1: warning: written in UTF-8, but files of this kind are read as "
                                                      "Windows-1250: \"Ł\" reads as \"Ĺ?\"")))
        << c.err.toStdString();
    const TCliRun p = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--dump")});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    // Only the start of the print warning is demanded.
    EXPECT_TRUE(p.err.contains(script + QStringLiteral(":2: warning: written in UTF-8"))) << p.err.toStdString();
    // A declared encoding holds.
    const TCliRun d = RunPapyraCli({QStringLiteral("layout"), declared});
    EXPECT_EQ(d.status, 0) << d.err.toStdString();
    EXPECT_EQ(d.err, QString());
}

// What calc and import write (UTF-8) goes into calc and print as it is, and so does what the
// program writes (Windows-1250).
TEST(Encodings, ValuesFilesOfEitherEncodingAreRead)
{
    // One edit holding field 1, an empty expression file and a script whose page holds a P1 line
    // at 10,10; the dump must show the value in quotes.
    TTestDir dir;
    const QString layout = dir.write(QStringLiteral("l.xml"), "<form><component class=\"TZeltoEdit\" name=\"e\" Tag=\"1\"/></form>");
    const QString rules = dir.write(QStringLiteral("r.txt"), "");
    const QString script = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\nP1=10,10\r\n");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {{"utf8.txt", "1=\xc5\x81\xc3\xb3\x64\xc5\xba\n"}, {"cp1250.txt", "1=\xa3\xf3\x64\x9f\r\n"}};
    for (const auto &f : files) {
        const QString values = dir.write(QString::fromLatin1(f.name), f.bytes);
        const TCliRun c = RunPapyraCli({QStringLiteral("calc"), QStringLiteral("--layout"), layout,
                                        QStringLiteral("--expressions"), rules, QStringLiteral("--values"), values});
        // calc with --values writes the field back in UTF-8 with LF, whichever encoding it read.
        EXPECT_EQ(c.out, QStringLiteral("1=Łódź\n")) << f.name;
        // calc's own output, piped on unchanged.
        const QString piped = dir.write(QStringLiteral("piped.txt"), c.out.toUtf8());
        // print takes as params both the original values file and calc's output.
        for (const QString &params : {values, piped}) {
            const TCliRun p = RunPapyraCli({QStringLiteral("print"), script, QStringLiteral("--params"), params,
                                            QStringLiteral("--dump")});
            EXPECT_TRUE(p.out.contains(QStringLiteral("\"Łódź\""))) << f.name << "\n" << p.out.toStdString();
        }
    }
}

} // namespace

namespace {

// The installed form types are the authors' worked examples: every checker passes them
// without a word.
TEST(ShippedFiles, PassEveryChecker)
{
    // PAPYRA_APPDIR names the installed program directory; when it is unset the base becomes "/".
    const QString app = qEnvironmentVariable("PAPYRA_APPDIR") + QLatin1Char('/');
    const TCliRun catalogue = RunPapyraCli({QStringLiteral("catalogue"), app + QStringLiteral("forms.xml")});
    EXPECT_EQ(catalogue.status, 0) << catalogue.err.toStdString();
    EXPECT_EQ(catalogue.err, QString());
    // Each layout under Forms must pass with nothing on stderr, warnings included.
    for (const QString &name : QDir(app + QStringLiteral("Forms")).entryList({QStringLiteral("*.xml")})) {
        const QString layout = app + QStringLiteral("Forms/") + name;
        const TCliRun l = RunPapyraCli({QStringLiteral("layout"), layout});
        EXPECT_EQ(l.status, 0) << name.toStdString() << "\n" << l.err.toStdString();
        EXPECT_EQ(l.err, QString()) << name.toStdString();
        // The expression file shares the layout's base name: chopped(4) drops ".xml", so
        // Forms/pcc3.xml pairs with Forms/pcc3.txt; a layout without one skips the calc check.
        const QString rules = layout.chopped(4) + QStringLiteral(".txt");
        if (!QFileInfo::exists(rules))
            continue;
        const TCliRun c = RunPapyraCli({QStringLiteral("calc"), QStringLiteral("--layout"), layout,
                                        QStringLiteral("--expressions"), rules});
        EXPECT_EQ(c.status, 0) << name.toStdString() << "\n" << c.err.toStdString();
        EXPECT_EQ(c.err, QString()) << name.toStdString();
    }
    // Every print script under Druki goes through print --dump with the same demand of status 0
    // and silence.
    for (const QString &name : QDir(app + QStringLiteral("Druki")).entryList({QStringLiteral("*.scr")})) {
        const TCliRun p = RunPapyraCli({QStringLiteral("print"), app + QStringLiteral("Druki/") + name, QStringLiteral("--dump")});
        EXPECT_EQ(p.status, 0) << name.toStdString() << "\n" << p.err.toStdString();
        EXPECT_EQ(p.err, QString()) << name.toStdString();
    }
}

} // namespace
