// The calculated form: the rule language, hints and errors, and what runs the rules.

#include "document_testing.h"

#include "documents/adding_list_dialog.h"
#include "documents/calculated_form.h"
#include "documents/document_services.h"

#include "common/switches.h"
#include "expressions/condition_dialogs.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/field_controls.h"
#include "test_support.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds the XML layout shared by these tests. It has ten TZeltoEdit fields whose Tag, TabOrder
// and Top all follow the field number, so Tab and Enter move through them in number order (field 3
// sits at Top 66). It adds a check box tagged 12, a calculator field tagged 30, an untagged
// calculator field k0, a hint edit and an error control whose class the caller picks.
QByteArray layout(const char *errorClass)
{
    QByteArray xml = "<form>";
    // FindField and GetFieldText locate fields by these numbers, so a rule such as [15] reads the
    // edit named f15.
    for (int n : {1, 2, 3, 7, 9, 15, 16, 17, 20, 21})
        xml += "<component class=\"TZeltoEdit\" name=\"f" + QByteArray::number(n) + "\" parent=\"WorkArea\" Tag=\""
               + QByteArray::number(n) + "\" Top=\"" + QByteArray::number(n * 22) + "\" TabOrder=\"" + QByteArray::number(n) + "\"/>";
    xml += "<component class=\"TCheckBox\" name=\"c12\" parent=\"WorkArea\" Tag=\"12\" Left=\"300\" Top=\"10\"/>";
    xml += "<component class=\"TZeltoCalcEdit\" name=\"k30\" parent=\"WorkArea\" Tag=\"30\" Left=\"300\" Top=\"40\"/>";
    xml += "<component class=\"TZeltoCalcEdit\" name=\"k0\" parent=\"WorkArea\" Left=\"300\" Top=\"70\"/>";
    xml += "<component class=\"TEdit\" name=\"HintControl\" parent=\"WorkArea\" Left=\"300\" Top=\"100\" Width=\"300\"/>";
    // Passing "TEdit" gives a single-line error control and "TMemo" a multi-line one; the error
    // tests below show the two are filled differently.
    xml += "<component class=\"";
    xml += errorClass;
    xml += "\" name=\"ErrorControl\" parent=\"WorkArea\" Left=\"300\" Top=\"130\" Width=\"300\" Height=\"60\"/>";
    xml += "</form>";
    return xml;
}

// Splits on '|', so "|3=1||" gives four lines, three of them empty, which the blank-line case
// relies on.
QStringList rules(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

void apply(TZeltoCalculatedForm &form, const char *values)
{
    // Turns the compact "1=2|2=3" notation into CRLF-separated "number=value" lines before handing
    // them to ApplyFieldValues.
    form.ApplyFieldValues(QString::fromUtf8(values).replace(QLatin1Char('|'), QLatin1String("\r\n")));
}

// One rule-language check: a label printed on failure, '|'-separated rule lines, '|'-separated
// starting values, the field number to read afterwards and its expected text.
struct RuleCase
{
    const char *name;
    const char *rules;
    const char *before;
    int field;
    const char *expected;
};

TEST(CalculatedForm, RuleLanguage)
{
    // Worked examples: 2+3 gives 5; "abc" followed by 5 gives "abc5"; 100+50.5 is 150.5, and
    // 150.5*0.19 = 28.595 rounds to the grosz as 28.6. In the last case [9] is still empty when
    // rule 3 runs, so field 3 gets 0 before rule 9 copies the 4.
    const RuleCase cases[] = {
        {"sum of two fields", "3=[1]+[2]", "1=2|2=3", 3, "5"},
        {"empty numeric reference counts 0", "3=[1]+[2]", "1=|2=3", 3, "3"},
        {"a text reference turns the rest into text", "3=[1]+[2]", "1=abc|2=5", 3, "abc5"},
        {"literals come out in capitals", "7='tak'", "", 7, "TAK"},
        {"lower-case else stays in the first action", "IF [1]=1 THEN 2=5 else 2=6", "1=1|2=x", 2, ""},
        {"false condition without ELSE does nothing", "IF [1]=1 THEN 2=5 else 2=6", "1=0|2=x", 2, "x"},
        {"ELSE action", "IF [1]=1 THEN 2=5 ELSE 2=6", "1=0", 2, "6"},
        {"THEN action", "IF [1]=1 THEN 2=5 ELSE 2=6", "1=1", 2, "5"},
        {"IF and THEN in any case", "if [1]=1 then 2=5", "1=1", 2, "5"},
        {"a failing condition is false", "IF [1]+ THEN 2=5 ELSE 2=6", "1=1", 2, "6"},
        {"variables carry values", "X=[1]*2|3=[X]+1", "1=5", 3, "11"},
        {"later equals signs belong to the expression", "3=[1]=4", "1=4", 3, "TRUE"},
        {"failed expression empties the target", "3=1+", "3=old", 3, ""},
        {"action without target changes nothing", "[1]+1", "1=5", 1, "5"},
        {"negative field numbers name no field", "-1=7", "1=5", 1, "5"},
        {"blank lines are harmless", "|3=1||", "", 3, "1"},
        {"rounding to the grosz", "SUMA=SUM([15],[16],[17])|21=DOGROSZA([SUMA]*0.19)", "15=100|16=50.5", 21, "28.6"},
        {"one pass: a later rule's value is not seen yet", "3=[9]|9=[1]", "1=4|9=", 3, "0"},
    };
    // Each case gets a fresh form, so no value or variable carries over from the case before.
    // Values are applied before the rules are set, and one Recalculate runs them.
    for (const RuleCase &c : cases) {
        auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
        apply(*form, c.before);
        form->SetRuleLines(rules(c.rules));
        form->Recalculate();
        EXPECT_EQ(form->GetFieldText(c.field), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(CalculatedForm, FaultyFilesNeverStopTheForm)
{
    // Twenty thousand unclosed '[' in one line exercise deep nesting, which must not crash or hang
    // the evaluator.
    const QString longLine = QStringLiteral("3=") + QString(20000, QLatin1Char('[')) + QStringLiteral("1]");
    // Every entry but the last is malformed in its own way: a bare keyword, an empty target or
    // expression, unbalanced brackets, parentheses or quotes, and an oversized field number. The
    // final "7=1" is well formed.
    const QStringList garbage{QStringLiteral("IF"), QStringLiteral("IF  THEN "), QStringLiteral("IF THEN 3=1"),
                              QStringLiteral(" THEN 3=1 ELSE 3=2"), QStringLiteral("="), QStringLiteral("=5"),
                              QStringLiteral("3="), QStringLiteral("[[[1]]]=2"), QStringLiteral("3=[1"),
                              QStringLiteral("3=SUM(("), QStringLiteral("ERROR"), QStringLiteral("HINT1"),
                              QStringLiteral("IF [1]=1 THEN ELSE"), QStringLiteral("99999999999999999999=1"),
                              QStringLiteral("3='niezamknięty"), longLine, QStringLiteral("7=1")};
    // A memo error control is used and located so that the ERROR and HINT lines among the garbage
    // have somewhere to write.
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TMemo"));
    form->FindMessageControls();
    form->SetRuleLines(garbage);
    apply(*form, "1=1|3=x");
    // Running twice checks that a second pass over the same broken lines survives as well.
    form->Recalculate();
    form->Recalculate();
    // The last, sound line still ran.
    EXPECT_EQ(form->GetFieldText(7), QStringLiteral("1"));
}

// With 1=4, the first pass sets field 3 from an empty field 9 (giving 0) and only then fills 9.
// The second pass reads the 4 that the first pass left in field 9.
TEST(CalculatedForm, SecondPassBringsOrderDependentRulesUpToDate)
{
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    form->SetRuleLines(rules("3=[9]|9=[1]"));
    apply(*form, "1=4");
    form->Recalculate();
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("0"));
    form->Recalculate();
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("4"));
}

TEST(CalculatedForm, RulesAskThroughTheRegisteredQuestions)
{
    // The stub answers every selection with the number of items, so ASK over 'a','b','c' yields 3.
    // It records each information text instead of showing it.
    struct TAnswers : TConditionDialogs
    {
        QStringList shown;
        int SelectItem(const QStringList &items) override { return int(items.size()); }
        void ShowInformation(const QString &text) override { shown << text; }
    } answers;
    TServicesReset reset;
    auto without = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    DocumentServices::SetConditionDialogs(&answers);
    auto with = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    // Both forms run identical rules; only the time they were created relative to
    // SetConditionDialogs differs.
    for (TZeltoCalculatedForm *form : {without.get(), with.get()}) {
        form->SetRuleLines(rules("3=ASK('a','b','c')|7=MESSAGEBOX('Uwaga')+1"));
        form->Recalculate();
    }
    // A form made before the questions were registered answers as cancelled.
    EXPECT_EQ(without->GetFieldText(3), QStringLiteral("0"));
    EXPECT_EQ(with->GetFieldText(3), QStringLiteral("3"));
    // MESSAGEBOX's result counts as nothing in the sum, so field 7 ends at 1. The literal reaches
    // the dialog in capitals.
    EXPECT_EQ(with->GetFieldText(7), QStringLiteral("1"));
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("UWAGA")});
}

// ReportMissing must return one line per absent service, pass each line to the user interface's
// unhandled-error report and, in test mode, show each one in a dialog box.
TEST(DocumentServicesReport, EveryMissingServiceIsTracedAndLogged)
{
    TServicesReset reset;
    QStringList logged;
    struct TLoggingUi : TUserInterface
    {
        // A pointer is used because a local struct cannot capture the test's local list.
        QStringList *logged = nullptr;
        int showBox(int, const QString &, const QString &, int) override { return 0; }
        void showNotice(const QString &) override {}
        void hideNotice() override {}
        QString browseFolder(const QString &, const QString &) override { return {}; }
        QString saveFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
        QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
        bool inputQuery(const QString &, const QString &, QString &) override { return false; }
        void reportUnhandledError(const QString &message) override { *logged << message; }
    } ui;
    ui.logged = &logged;
    SetUserInterface(&ui);
    SetTestMode(true);
    // Clears earlier recorded boxes so that shownBoxes holds exactly this report's three.
    DialogSeam::clear();
    // With a print manager registered, the three services still reported are the two named in
    // quotes and the ASK questions.
    RegisterFakePrintManager(std::make_shared<TPrintLog>());
    const QStringList missing = DocumentServices::ReportMissing();
    // The test mode and user interface are restored before the ASSERTs. A failing ASSERT returns
    // early, and would otherwise leave a pointer to the local ui installed.
    SetTestMode(false);
    SetUserInterface(nullptr);
    ASSERT_EQ(missing.size(), 3);
    EXPECT_TRUE(missing[0].contains(QStringLiteral("„Pobierz dane”")));
    EXPECT_TRUE(missing[1].contains(QStringLiteral("„Notatka”")));
    EXPECT_TRUE(missing[2].contains(QStringLiteral("ASK")));
    EXPECT_EQ(logged, missing);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 3);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("PASSED SUCCESFULLY:"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, missing[0]);
}

// Variable lookup ignores case, since "last" finds LAST. Loading empty field values does not clear
// variables.
TEST(CalculatedForm, VariablesPersistAcrossDocuments)
{
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    form->SetRuleLines(rules("IF [1]=1 THEN LAST=[2]|HINT2='Kwota'"));
    apply(*form, "1=1|2=12");
    form->Recalculate();
    EXPECT_EQ(form->Variable(QStringLiteral("last")), QStringLiteral("12"));
    // Hint lines are run as assignments too, in capitals.
    EXPECT_EQ(form->Variable(QStringLiteral("HINT2")), QStringLiteral("KWOTA"));
    form->LoadFieldValues(QString());
    // Field 1 is now empty, so the IF is false and LAST keeps the 12 from the previous document.
    form->Recalculate();
    EXPECT_EQ(form->Variable(QStringLiteral("LAST")), QStringLiteral("12"));
}

// One error-display check: a label, the error control's class, starting values and the exact text
// expected in the control.
struct ErrorCase
{
    const char *name;
    const char *errorClass;
    const char *before;
    const char *shown;
};

TEST(CalculatedForm, ErrorMessages)
{
    // ERROR1 fires for a negative field 20 and ERROR2 for an empty field 21.
    const char *const fileRules = "ERROR1=IF([20]<0,'Ujemna kwota','')|ERROR2=IF([21]='','Brak nazwy','')";
    // With 20=-5 and no field 21 both messages are non-empty: the edit shows the first, and the
    // memo lists each with a trailing CRLF. When all results are empty, both controls end up
    // empty.
    const ErrorCase cases[] = {
        {"single line shows the first message", "TEdit", "20=-5", "Ujemna kwota"},
        {"single line skips empty messages", "TEdit", "20=5", "Brak nazwy"},
        {"memo lists all in file order", "TMemo", "20=-5", "Ujemna kwota\r\nBrak nazwy\r\n"},
        {"memo is emptied when all is well", "TMemo", "20=5|21=Kowalski", ""},
        {"single line shows the last empty result when all is well", "TEdit", "20=5|21=Kowalski", ""},
    };
    for (const ErrorCase &c : cases) {
        auto form = MakeForm<TZeltoCalculatedForm>(layout(c.errorClass));
        form->FindMessageControls();
        ASSERT_TRUE(form->ErrorControl()) << c.name;
        // The control is pre-filled with "stare" so that each case proves the control was
        // overwritten, including with an empty text.
        form->ControlValueSetter()->SetControlValue(form->ErrorControl(), QStringLiteral("stare"));
        form->SetRuleLines(rules(fileRules));
        apply(*form, c.before);
        form->Recalculate();
        EXPECT_EQ(form->ControlValueSetter()->GetControlValue(form->ErrorControl()), QString::fromUtf8(c.shown)) << c.name;
    }
}

TEST(CalculatedForm, ApostropheTurnsReferencesIntoText)
{
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    form->FindMessageControls();
    form->SetRuleLines(rules("ERROR1=IF([20]<0,'Ujemna kwota','')"));
    // Compared as texts: "-5" sorts before "0", "10" does not.
    apply(*form, "20=-5");
    form->Recalculate();
    EXPECT_EQ(form->ControlValueSetter()->GetControlValue(form->ErrorControl()), QStringLiteral("Ujemna kwota"));
}

// Without any ERROR lines, recalculation leaves a single-line error control's text untouched.
TEST(CalculatedForm, SingleLineErrorControlWithoutErrorLinesIsLeftAlone)
{
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    form->FindMessageControls();
    form->ControlValueSetter()->SetControlValue(form->ErrorControl(), QStringLiteral("bez zmian"));
    form->SetRuleLines(rules("3=1"));
    form->Recalculate();
    EXPECT_EQ(form->ControlValueSetter()->GetControlValue(form->ErrorControl()), QStringLiteral("bez zmian"));
}

// Fixture with a memo error control. Field 3 sums 1 and 2, field 20 doubles field 3 only when
// check box 12 is ticked, HINT1 and HINT2 give hints for fields 1 and 2, and ERROR1 compares field
// 3 with '100' as text.
class ShownCalculatedForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = MakeForm<TZeltoCalculatedForm>(layout("TMemo"));
        form->SetRuleLines(rules("3=[1]+[2]|IF [12]=1 THEN 20=[3]*2 ELSE 20=0|HINT1='Kwota z faktury'|"
                                 "HINT2=' Druga kwota: '+[1]|ERROR1=IF([3]>'100','Suma ponad 100','')"));
        // The values are only applied; nothing is recalculated until the form is shown.
        apply(*form, "1=7|2=8");
    }
    // The form is made active and events are processed so that focus and the work done on showing
    // are finished before a test asserts.
    void show()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    QWidget *field(int n) { return qobject_cast<QWidget *>(form->FindField(n)); }
    QString hint() { return form->ControlValueSetter()->GetControlValue(form->HintControl()); }
    QString errors() { return form->ControlValueSetter()->GetControlValue(form->ErrorControl()); }

    std::unique_ptr<TZeltoCalculatedForm> form;
    TServicesReset services;
};

TEST_F(ShownCalculatedForm, ShowingRecalculatesAndFindsMessageControls)
{
    // The form has not been recalculated yet; showing it must compute 7+8 = 15.
    EXPECT_EQ(form->GetFieldText(3), QString());
    show();
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("15"));
    ASSERT_TRUE(form->HintControl());
    // NoFocus keeps Tab and Enter from ever stopping on the hint control.
    EXPECT_EQ(form->HintControl()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ShownCalculatedForm, LeavingAFieldRecalculatesAndEnteringShowsItsHint)
{
    show();
    field(1)->setFocus();
    EXPECT_EQ(hint(), QStringLiteral("Kwota z faktury"));
    // End and then "00" turn field 1's "7" into "700". Leaving it recalculates field 3 as 700+8 =
    // 708, and "708" sorts after "100", so ERROR1 fires.
    QTest::keyClick(field(1), Qt::Key_End);
    QTest::keyClicks(field(1), QStringLiteral("00"));
    QTest::keyClick(field(1), Qt::Key_Return); // moves on to field 2
    EXPECT_EQ(QApplication::focusWidget(), field(2));
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("708"));
    EXPECT_EQ(errors(), QStringLiteral("Suma ponad 100\r\n"));
    // Texts brought in by references keep their case; the literal keeps its blanks.
    EXPECT_EQ(hint(), QStringLiteral(" Druga kwota: 700"));
    field(15)->setFocus();
    // Field 15 has no HINT line, so entering it clears the hint.
    EXPECT_EQ(hint(), QString());
}

TEST_F(ShownCalculatedForm, OpeningFromAnotherWindowShowsTheFirstFieldsHint)
{
    // The cursor comes from the window the form was opened from; the first field still
    // counts as entered, so its hint is there before the user moves.
    QWidget opener;
    opener.show();
    QApplication::setActiveWindow(&opener);
    opener.setFocus();
    QString shown;
    // A zero timer fires inside the modal loop started by ShowModal. It reads the hint and closes
    // the form so that ShowModal returns.
    QTimer::singleShot(0, [&] {
        shown = hint();
        form->close();
    });
    form->ShowModal();
    EXPECT_EQ(shown, QStringLiteral("Kwota z faktury"));
}

TEST_F(ShownCalculatedForm, SavingOrPrintingRightAfterTypingTakesTheTypedValue)
{
    // The user types into a calculator field and at once saves or prints, without
    // leaving the field: what is stored or printed is what the screen shows.
    struct Case
    {
        const char *name;
        int key;
        bool viaButton;
    } cases[] = {{"F2", Qt::Key_F2, false}, {"F8", Qt::Key_F8, false}, {"Zapisz", 0, true}};
    for (const Case &c : cases) {
        auto log = std::make_shared<TPrintLog>();
        RegisterFakePrintManager(log);
        // Replaces the fixture's form, so each case starts with only the rule 3=[30]*2 and the
        // fresh print log just registered.
        form = MakeForm<TZeltoCalculatedForm>(layout("TMemo"));
        form->SetRuleLines(rules("3=[30]*2"));
        show();
        field(30)->setFocus();
        QTest::keyClicks(field(30), QStringLiteral("777"));
        if (c.viaButton) {
            auto *button = form->findChild<QToolButton *>(QStringLiteral("btnOK"));
            ASSERT_NE(button, nullptr);
            button->click();
        } else {
            QTest::keyClick(field(30), Qt::Key(c.key));
        }
        QString values = form->GetFieldValues();
        if (c.key == Qt::Key_F8) {
            ASSERT_FALSE(log->calls.isEmpty()) << c.name;
            // For printing, the values are taken from the first SetPrintData call the print log
            // recorded. value(0) yields an empty text if there is none, so the checks below fail
            // instead of crashing.
            values = log->calls.filter(QStringLiteral("SetPrintData:")).value(0);
        } else {
            EXPECT_EQ(form->ModalResult(), mrOk) << c.name;
        }
        const QStringList lines = values.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.contains(QStringLiteral("30=777"))) << c.name << values.toStdString();
        // 777*2 = 1554. This only holds if the typed value was taken and recalculated before
        // saving or printing.
        EXPECT_TRUE(lines.contains(QStringLiteral("3=1554"))) << c.name << values.toStdString();
    }
}

TEST_F(ShownCalculatedForm, CheckBoxClickRecalculates)
{
    show();
    EXPECT_EQ(form->GetFieldText(20), QStringLiteral("0"));
    // The click lands six pixels in, halfway down, which is on the box itself. Ticking it makes
    // field 12 "1" and field 20 15*2 = 30 instead of the ELSE branch's 0.
    QTest::mouseClick(field(12), Qt::LeftButton, Qt::NoModifier, QPoint(6, field(12)->height() / 2));
    EXPECT_EQ(form->GetFieldText(12), QStringLiteral("1"));
    EXPECT_EQ(form->GetFieldText(20), QStringLiteral("30"));
}

TEST_F(ShownCalculatedForm, ClosingRecalculatesFirst)
{
    show();
    // Field 2 is changed without recalculating, so field 3 still holds 15 until SaveAndClose
    // recomputes it as 7+100 = 107.
    apply(*form, "2=100");
    form->SaveAndClose();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("107"));
}

TEST_F(ShownCalculatedForm, ImportRecalculates)
{
    auto log = std::make_shared<TImportLog>();
    // The fake import engine returns "2=1". After it is applied, the form recalculates field 3 as
    // 7+1 = 8.
    log->results = QStringLiteral("2=1");
    RegisterFakeImportEngine(log);
    form->setImportEnabled(true);
    show();
    // F11 goes to whichever widget has focus, falling back to the form itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F11);
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("8"));
}

TEST_F(ShownCalculatedForm, SKeyOpensTheAddingListOnNumericFields)
{
    show();
    // Field 30's comment seeds the adding list, as seenList confirms.
    form->SetFieldComment(30, QStringLiteral("100 - czynsz"));
    auto *calc = field(30);
    calc->setFocus();
    QString seenList;
    // Runs inside the list's modal loop: records the list text, adds "50,5" in row 1 and accepts.
    // The field becomes 100 + 50.5 = 150.5, and the comment gains the new line after a "_CRLF"
    // marker.
    QTimer::singleShot(0, [&] {
        auto *list = qobject_cast<TfrmSumator *>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        seenList = list->ListText();
        list->Lista()->setItem(1, 0, new QTableWidgetItem(QStringLiteral("50,5")));
        list->accept();
    });
    QTest::keyClick(calc, Qt::Key_S);
    EXPECT_EQ(seenList, QStringLiteral("100 - czynsz"));
    EXPECT_EQ(form->GetFieldText(30), QStringLiteral("150.5"));
    EXPECT_EQ(form->GetFieldComment(30), QStringLiteral("100 - czynsz_CRLF50,5"));

    // Cancelled: nothing changes, and the key still does not reach the field.
    QTimer::singleShot(0, [] {
        if (auto *list = qobject_cast<TfrmSumator *>(QApplication::activeModalWidget()))
            list->reject();
    });
    QTest::keyClick(calc, Qt::Key_S);
    EXPECT_EQ(form->GetFieldText(30), QStringLiteral("150.5"));
    EXPECT_EQ(form->GetFieldComment(30), QStringLiteral("100 - czynsz_CRLF50,5"));
}

TEST_F(ShownCalculatedForm, SKeyIsAnOrdinaryKeyElsewhere)
{
    show();
    field(1)->setFocus();
    QTest::keyClick(field(1), Qt::Key_S);
    // On a plain text field S is typed, so "7" becomes "7s".
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("7s"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // k0 is a calculator field with no Tag and therefore no field number.
    auto *untagged = qobject_cast<QWidget *>(Components::FindComponent(form.get(), QStringLiteral("k0")));
    untagged->setFocus();
    QTest::keyClick(untagged, Qt::Key_S); // a calculator field beeps at letters; no list
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Rule files are looked up under the application directory, which the test points at a temporary
// directory and restores at the end.
TEST(CalculatedFormFile, SettingTheExpressionFile)
{
    TTestDir dir;
    const QString appDir = AppDir();
    SetAppDirForTesting(dir.path());
    // The first file is CP1250-encoded with CRLF line ends; the second is plain ASCII with a bare
    // LF.
    dir.write(QStringLiteral("Wyr/przelew.txt"), Cp1250::encode(QStringLiteral("3=[1]+1\r\n7='źródło'\r\n")));
    dir.write(QStringLiteral("Wyr/inne.txt"), "3=[1]+2\n");
    auto form = MakeForm<TZeltoCalculatedForm>(layout("TEdit"));
    apply(*form, "1=1");
    // A name that differs in case and uses a backslash still finds Wyr/przelew.txt. Setting the
    // file loads the rules and recalculates at once: 1+1 gives field 3 the value 2.
    form->setExpressionFile(QStringLiteral("wyr\\PRZELEW.txt"));
    // The trailing CRLF adds no third, empty rule line.
    EXPECT_EQ(form->RuleLines().size(), 2);
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("2"));
    // The CP1250 literal is decoded correctly and, like every literal, comes out in capitals.
    EXPECT_EQ(form->GetFieldText(7), QStringLiteral("ŹRÓDŁO"));
    // The same name again does not reload; a missing file keeps the rules.
    apply(*form, "3=x");
    form->setExpressionFile(QStringLiteral("wyr\\PRZELEW.txt"));
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("x"));
    form->setExpressionFile(QStringLiteral("brak.txt"));
    EXPECT_EQ(form->ExpressionFile(), QStringLiteral("brak.txt"));
    EXPECT_EQ(form->RuleLines().size(), 2);
    // An absolute path is accepted as well. Its rule gives 1+2 = 3.
    form->setExpressionFile(dir.file(QStringLiteral("Wyr/inne.txt")));
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("3"));
    SetAppDirForTesting(appDir);
}

} // namespace
