/*
 * Tests the script-driven import engine against fake importer classes whose values and runs are
 * kept in static tables on TFakeImporterBase. A test fills those values per class name and hands
 * TDataImportEngine a script of SELECT, PARAMETERS, CASE/ENDCASE, IF/ELSE/ENDIF, IMPORT and
 * assignment lines. It then checks the result lines, the recorded runs and what ImportAnswerSeam
 * was asked. The seam answers each window from the list given to run(), so menus and cancels are
 * driven without a user. The static tables outlive a test, so SetUp clears them before each one;
 * the last test reads its script from a Windows-1250 file instead of lines.
 */
#include "fake_importers.h"

#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "common/code_page.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

class ImportEngine : public ::testing::Test
{
protected:
    // The importer classes are registered before any script names them. Only then are the shared
    // tables emptied, so values or runs left by an earlier test cannot leak into this one.
    void SetUp() override
    {
        ImporterClasses::RegisterStandardImporters();
        RegisterFakeImporters();
        TFakeImporterBase::values().clear();
        TFakeImporterBase::runs().clear();
        // With an empty answer list, a window opened before run() supplies its answers finds none
        // to take.
        ImportAnswerSeam::activate({});
    }
    // Ends the seam started in SetUp and run(), so its answers do not outlive the test.
    void TearDown() override { ImportAnswerSeam::deactivate(); }

    // Runs a script given as lines; answers feed the windows.
    bool run(const QStringList &script, const QStringList &answers = {})
    {
        // Activating again replaces the answers, so a second run() in one test starts from its own
        // list; run(script, {}) leaves every window unanswered.
        ImportAnswerSeam::activate(answers);
        m_engine.setScriptLines(script);
        // Execute returns whether the import was done, and Results() is read afterwards from the
        // same engine.
        return m_engine.Execute();
    }
    QStringList results() const { return m_engine.Results(); }

    // gtest builds a fresh fixture for each test, so a handler or script set on this engine in one
    // test never reaches another.
    TDataImportEngine m_engine;
};

} // namespace

// With a single class after SELECT no menu is shown, so nothing is asked and that class counts as
// selected. Each "target = expression" line writes one result, and [3] stands for the importer's
// value keyed 3.
TEST_F(ImportEngine, OneImporterAsksNothingAndMapsItsValues)
{
    // Values are "key=value" strings stored under the class name.
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("3=1500.50"), QStringLiteral("4=Kowal")};
    ASSERT_TRUE(run({QStringLiteral("SELECT TFakeEmployee"), QStringLiteral("CASE TFAKEEMPLOYEE"),
                     QStringLiteral("12 = [3]"), QStringLiteral("13 = [4]"), QStringLiteral("ENDCASE")}));
    // The right side is evaluated, so 1500.50 comes out as 1500.5; result lines keep script order.
    EXPECT_EQ(results(), (QStringList{QStringLiteral("12=1500.5"), QStringLiteral("13=Kowal")}));
    EXPECT_TRUE(ImportAnswerSeam::asked().isEmpty());
    EXPECT_EQ(m_engine.Selected(), 1);
}

TEST_F(ImportEngine, TheMenuChoosesTheImporterAndItsParameterLine)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=e")};
    TFakeImporterBase::values()[QStringLiteral("TFakeOwner")] = {QStringLiteral("1=o")};
    // TUnknownClass is not registered and drops out of the menu, leaving two rows. PARAMETERS
    // lines pair with menu rows, not with SELECT entries: row 2, TFakeOwner, takes the second line
    // although it is the third SELECT entry. A doubled quote stands for one quote, and an unknown
    // property such as NoSuchProperty does not stop the run. SELECTED=n enters a CASE section only
    // when row n was picked.
    const QStringList script = {
        QStringLiteral("SELECT TFakeEmployee=Pracownik, TUnknownClass=Nic, TFakeOwner=Właściciel"),
        QStringLiteral("PARAMETERS Mode=first, Number=1"),
        QStringLiteral("PARAMETERS Mode='sec''ond', Number=2, Flag=True, NoSuchProperty=5"),
        QStringLiteral("CASE TFAKEEMPLOYEE, SELECTED=1"),
        QStringLiteral("5=[1]"),
        QStringLiteral("ENDCASE"),
        QStringLiteral("CASE TFAKEOWNER, SELECTED=2"),
        QStringLiteral("6=[1]"),
        QStringLiteral("ENDCASE"),
    };
    ASSERT_TRUE(run(script, {QStringLiteral("2")}));
    // Only the captions given after "=" appear, in SELECT order.
    EXPECT_EQ(ImportAnswerSeam::lastRows(), (QList<QStringList>{{QStringLiteral("Pracownik")}, {QStringLiteral("Właściciel")}}));
    EXPECT_EQ(ImportAnswerSeam::asked(), QStringList{QStringLiteral("Wybierz...")});
    // Only the picked importer runs.
    ASSERT_EQ(TFakeImporterBase::runs().size(), 1);
    EXPECT_EQ(TFakeImporterBase::runs()[0].className, QStringLiteral("TFakeOwner"));
    EXPECT_EQ(TFakeImporterBase::runs()[0].mode, QStringLiteral("sec'ond"));
    EXPECT_EQ(TFakeImporterBase::runs()[0].number, 2);
    EXPECT_TRUE(TFakeImporterBase::runs()[0].flag);
    // The SELECTED=1 section is skipped, so only the owner's value is written.
    EXPECT_EQ(results(), QStringList{QStringLiteral("6=o")});

    // Esc imports nothing; so does a window with no answer left.
    EXPECT_FALSE(run(script, {QStringLiteral("0")}));
    // After Esc no row counts as selected.
    EXPECT_EQ(m_engine.Selected(), 0);
    EXPECT_FALSE(run(script, {}));
    EXPECT_TRUE(results().isEmpty());
    // runs() is not cleared between these calls, so a count still at one shows that neither
    // cancelled run started an importer.
    EXPECT_EQ(TFakeImporterBase::runs().size(), 1);
}

TEST_F(ImportEngine, MenuCaptionsComeFromTheClassWhenTheScriptGivesNone)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeOwner")] = {QStringLiteral("1=o")};
    // TFakeNoCaption has no caption of its own and none here: it is left out.
    ASSERT_TRUE(run({QStringLiteral("select tfakeemployee, TFakeNoCaption, TFakeOwner"), QStringLiteral("CASE TFAKEOWNER"),
                     QStringLiteral("1=[1]"), QStringLiteral("ENDCASE")},
                    {QStringLiteral("2")}));
    // Class names match in any letter case ("select tfakeemployee"). With no caption in the
    // script, each class offers its own; TFakeNoCaption has none and becomes no row, so "2" picks
    // TFakeOwner.
    EXPECT_EQ(ImportAnswerSeam::lastRows(),
              (QList<QStringList>{{QStringLiteral("Dane pracownika firmy")}, {QStringLiteral("Dane właściciela firmy")}}));
    EXPECT_EQ(results(), QStringList{QStringLiteral("1=o")});

    // A class without a caption of its own offers its base class's.
    EXPECT_FALSE(run({QStringLiteral("SELECT TLDGRyczaltSpolka, TLDGTotal")}, {QStringLiteral("0")}));
    EXPECT_EQ(ImportAnswerSeam::lastRows(), (QList<QStringList>{{QStringLiteral("Pobierz dane z ORVA")},
                                                                {QStringLiteral("Podsumowanie kolumn księgi przychodów i rozchodów")}}));
}

TEST_F(ImportEngine, NothingToChooseOrAFailingImporterImportsNothing)
{
    // None of these scripts leaves anything to run: an empty script, one with no class to choose,
    // classes that are unknown, the engine's own class or without a caption, an importer with no
    // values, and one whose import fails even with a CASE section in place.
    const QList<QStringList> scripts = {
        {},
        {QStringLiteral("// SELECT is only in a comment here, yet the line counts"), QStringLiteral("CASE X")},
        {QStringLiteral("SELECT TUnknown, TDataImportEngine, TFakeNoCaption")},
        {QStringLiteral("SELECT TFakeEmployee")}, // delivers no values: its import fails
        {QStringLiteral("SELECT TFakeThrowing"), QStringLiteral("CASE TFAKETHROWING"), QStringLiteral("1=2"),
         QStringLiteral("ENDCASE")},
    };
    // No answers are given, so any menu would go unanswered; every case must end not done and with
    // no results.
    for (const QStringList &script : scripts) {
        // The joined script is printed on failure to tell the cases apart.
        EXPECT_FALSE(run(script)) << script.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(results().isEmpty());
    }
}

TEST_F(ImportEngine, TheInitializationHandlerMayRefuse)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=e")};
    QStringList seen;
    // The handler receives the engine as sender and the importer before it runs; clearing allow
    // refuses that importer.
    m_engine.OnImporterInitialize = [&](QObject *sender, TBaseDataImporter *importer, bool &allow) {
        EXPECT_EQ(sender, &m_engine);
        seen << QString::fromLatin1(importer->metaObject()->className());
        allow = false;
    };
    EXPECT_FALSE(run({QStringLiteral("SELECT TFakeEmployee"), QStringLiteral("CASE TFAKEEMPLOYEE"), QStringLiteral("1=1"),
                      QStringLiteral("ENDCASE")}));
    // The handler is called once, for the one selected class.
    EXPECT_EQ(seen, QStringList{QStringLiteral("TFakeEmployee")});
    EXPECT_TRUE(TFakeImporterBase::runs().isEmpty());
    // A refused importer is not kept as the current one.
    EXPECT_EQ(m_engine.currentImporter(), nullptr);
}

TEST_F(ImportEngine, VariablesFieldTargetsAndSubstitution)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {
        QStringLiteral("1=10"), QStringLiteral("2=abc"), QStringLiteral("3=0.00"), QStringLiteral("4=Kowalski"),
        QStringLiteral("5=x[1]y")};
    ASSERT_TRUE(run({QStringLiteral("SELECT TFakeEmployee"), QStringLiteral("CASE TFAKEEMPLOYEE"),
                     QStringLiteral("NAZWA = [4]"), QStringLiteral("7 = [NAZWA]"), QStringLiteral("7-1 = [nazwa]"),
                     QStringLiteral("8 = [3]"), QStringLiteral("9 = [1]+[3]"), QStringLiteral("10 = [5]"),
                     QStringLiteral("11 = [99]"), QStringLiteral("NAZWA ="), QStringLiteral("12 = [NAZWA]"),
                     QStringLiteral("just words"), QStringLiteral("ENDCASE")}));
    EXPECT_EQ(results(), (QStringList{QStringLiteral("7=Kowalski"), QStringLiteral("7-1=Kowalski"), QStringLiteral("8=0"),
                                      QStringLiteral("9=10"), QStringLiteral("10=x[1]y")}));
    EXPECT_FALSE(m_engine.variables().contains(QStringLiteral("NAZWA")));

    // The substitution itself.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[1]+[2]")), QStringLiteral("10+'abc'"));
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[2]+[1]")), QStringLiteral("'abc'+'10'"));
    // A leading STR forces quoting and is itself dropped.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("STR [1]")), QStringLiteral("'10'"));
    // A substituted number keeps its spelling; 0.00 is not shortened at this stage.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[3]*2")), QStringLiteral("0.00*2"));
    // An unknown field becomes an empty string.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[99]+[1]")), QStringLiteral("+10"));
    // A value holding brackets is inserted once and never scanned again.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[5][5]")), QStringLiteral("'x[1]y''x[1]y'"));
    // An unclosed bracket and a stray closing bracket stay as written.
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("[1")), QStringLiteral("[1"));
    EXPECT_EQ(m_engine.SubstituteFields(QStringLiteral("a]b[1]")), QStringLiteral("a]b10"));
}

TEST_F(ImportEngine, ConditionsIfBlocksAndCaseSections)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=ABC"), QStringLiteral("2=abc"),
                                                                      QStringLiteral("3=5")};
    // Traced with [1]=ABC, [2]=abc and [3]=5. The first IF compares ABC with the upper-cased 'ABC'
    // and holds, so 10=upper and 12=inner are written and ELSE skips its branch. The lowercase if
    // compares abc with 'ABC', fails, and its else writes "lower else". With one class, SELECTED=2
    // is skipped and SELECTED=1 writes 14 = 5*2 = 10.
    const QStringList script = {
        QStringLiteral("SELECT TFakeEmployee"),
        QStringLiteral("1 = 1"), // outside every section: never runs
        QStringLiteral("CASE TFAKEEMPLOYEEOWNER"), // a prefix test: entered for TFakeEmployee too
        QStringLiteral("  // a comment inside"),
        QStringLiteral("IF [1] = 'abc' THEN"),
        QStringLiteral("10 = 'upper'"),
        QStringLiteral("IF [3] > 100"), // no nesting: an ordinary line inside the block
        QStringLiteral("12 = 'inner'"),
        QStringLiteral("ELSE"),
        QStringLiteral("10 = 'not upper'"),
        QStringLiteral("ENDIF"),
        QStringLiteral("if [2] = 'abc'"),
        QStringLiteral("11 = 'lower'"),
        QStringLiteral("else"),
        QStringLiteral("11 = 'lower else'"),
        QStringLiteral("endif"),
        QStringLiteral("ENDCASE"),
        QStringLiteral("CASE TFAKEEMPLOYEE, SELECTED=2"),
        QStringLiteral("13 = 'never'"),
        QStringLiteral("ENDCASE"),
        QStringLiteral("CASE TFAKEEMPLOYEE, SELECTED=1"),
        QStringLiteral("14 = [3]*2"),
        QStringLiteral("ENDCASE"),
        QStringLiteral("case TFAKEEMPLOYEE"), // sections open in any letter case
        QStringLiteral("15 = 'lower case'"),
        QStringLiteral("ENDCASE"),
    };
    ASSERT_TRUE(run(script));
    // 'abc' is upper-cased with the IF line, the inserted ABC keeps its case.
    EXPECT_EQ(results(), (QStringList{QStringLiteral("10=upper"), QStringLiteral("12=inner"), QStringLiteral("11=lower else"),
                                      QStringLiteral("14=10"), QStringLiteral("15=lower case")}));
}

TEST_F(ImportEngine, ImportStatementsReplaceTheImporter)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=e")};
    TFakeImporterBase::values()[QStringLiteral("TFakeOwner")] = {QStringLiteral("1=o")};
    // 1=[1] reads the employee's e. IMPORT TUnknown changes nothing, and the run goes on. For
    // IMPORT TFakeOwner, Mode=[1] is substituted from the employee before the switch, so the owner
    // runs with mode e and number 7; afterwards [1] reads the owner's o. The later CASE TFAKEOWNER
    // is entered and CASE TFAKEEMPLOYEE is not, so 4=1 never appears.
    ASSERT_TRUE(run({QStringLiteral("SELECT TFakeEmployee"), QStringLiteral("CASE TFAKEEMPLOYEE"), QStringLiteral("1=[1]"),
                     QStringLiteral("import TFakeOwner"), // lower case: no IMPORT statement
                     QStringLiteral("IMPORT TUnknown, Mode=x"), QStringLiteral("IMPORT TFakeOwner, Mode=[1], Number=7"),
                     QStringLiteral("2=[1]"), QStringLiteral("ENDCASE"), QStringLiteral("CASE TFAKEOWNER"),
                     QStringLiteral("3=[1]"), QStringLiteral("ENDCASE"), QStringLiteral("CASE TFAKEEMPLOYEE"),
                     QStringLiteral("4=1"), QStringLiteral("ENDCASE")}));
    EXPECT_EQ(results(), (QStringList{QStringLiteral("1=e"), QStringLiteral("2=o"), QStringLiteral("3=o")}));
    // Two runs are recorded: the selected employee and the imported owner; the unknown class never
    // runs.
    ASSERT_EQ(TFakeImporterBase::runs().size(), 2);
    EXPECT_EQ(TFakeImporterBase::runs()[1].mode, QStringLiteral("e"));
    EXPECT_EQ(TFakeImporterBase::runs()[1].number, 7);
    // The current importer's name is kept in upper case.
    EXPECT_EQ(m_engine.currentImporterName(), QStringLiteral("TFAKEOWNER"));
}

TEST_F(ImportEngine, HostileScriptsEndAndNeverGrowWithoutBound)
{
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=x")};
    // B = [A]+[B] reads B before it exists. Sixty doublings of A would reach 2^60 times its first
    // length if nothing bounded it.
    QStringList script = {QStringLiteral("SELECT TFakeEmployee"), QStringLiteral("CASE TFAKEEMPLOYEE"),
                          QStringLiteral("A = [1]"), QStringLiteral("B = [A]+[B]")};
    // A variable that feeds on itself line after line doubles each time.
    for (int i = 0; i < 60; ++i)
        script << QStringLiteral("A = [A]+[A]");
    // An IF with an unclosed bracket, an ELSE and ENDIF with no IF open, and a bare IF must not
    // stop the run.
    script << QStringLiteral("5 = [A]") << QStringLiteral("6 = 'end'") << QStringLiteral("IF [") << QStringLiteral("ELSE")
           << QStringLiteral("ENDIF") << QStringLiteral("IF");
    // Three thousand variables, each with an unclosed bracket in its value.
    for (int i = 0; i < 3000; ++i)
        script << QStringLiteral("V%1 = [1][%2").arg(i).arg(i);
    ASSERT_TRUE(run(script));
    // Reaching 6=end shows that the lines after the doubling still run; on failure the first 300
    // characters of the results are shown.
    EXPECT_TRUE(results().contains(QStringLiteral("6=end"))) << results().join(QLatin1Char('|')).left(300).toStdString();
    // No result line may pass 20000 characters, so some bound must hold on the doubling.
    for (const QString &line : results())
        EXPECT_LE(line.size(), 20000);
}

TEST_F(ImportEngine, ScriptsAreReadFromFilesInWindows1250)
{
    TTestDir dir;
    TFakeImporterBase::values()[QStringLiteral("TFakeEmployee")] = {QStringLiteral("1=Łódź")};
    // The script is written as Windows-1250 bytes with CRLF line ends, under a path in a different
    // letter case from the one read below.
    dir.write(QStringLiteral("Import/VAT.IMP"),
              Cp1250::encode(QStringLiteral("SELECT TFakeEmployee=Pracownik żółw\r\nCASE TFAKEEMPLOYEE\r\n"
                                            "2 = [1]\r\n3 = 'źdźbło'\r\nENDCASE\r\n")));
    m_engine.setScriptFile(dir.file(QStringLiteral("import/vat.imp")));
    ASSERT_TRUE(m_engine.Execute());
    // Polish letters from both the importer value and the script literal arrive decoded, and the
    // CR of each line end does not reach the results.
    EXPECT_EQ(results(), (QStringList{QStringLiteral("2=Łódź"), QStringLiteral("3=źdźbło")}));
    // A missing file makes Execute fail and leaves no results, including none left over from the
    // run before.
    m_engine.setScriptFile(dir.file(QStringLiteral("missing.imp")));
    EXPECT_FALSE(m_engine.Execute());
    EXPECT_TRUE(results().isEmpty());
}
