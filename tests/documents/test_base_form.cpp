// The base form: field-values and field-comments texts, field access, keys, pages, save and
// cancel, print, import, help and test commands.

#include "document_testing.h"

#include "documents/base_form.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "common/switches.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/field_controls.h"
#include "widgets/form_placement.h"
#include "widgets/message_windows.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Fields 1 edit, 2 check box, 3 memo, 7 twice, 8 calculator field, a label without tag.
const QByteArray kFields =
    "<form>"
    "<component class=\"TZeltoEdit\" name=\"e1\" parent=\"WorkArea\" Tag=\"1\" Left=\"10\" Top=\"10\"/>"
    "<component class=\"TCheckBox\" name=\"c2\" parent=\"WorkArea\" Tag=\"2\" Left=\"10\" Top=\"40\"/>"
    "<component class=\"TMemo\" name=\"m3\" parent=\"WorkArea\" Tag=\"3\" Left=\"10\" Top=\"70\"/>"
    "<component class=\"TLabel\" name=\"l0\" parent=\"WorkArea\" Caption=\"opis\" Left=\"200\" Top=\"10\"/>"
    "<component class=\"TZeltoEdit\" name=\"e7a\" parent=\"WorkArea\" Tag=\"7\" Left=\"200\" Top=\"40\"/>"
    "<component class=\"TZeltoEdit\" name=\"e7b\" parent=\"WorkArea\" Tag=\"7\" Left=\"200\" Top=\"70\"/>"
    "<component class=\"TZeltoCalcEdit\" name=\"k8\" parent=\"WorkArea\" Tag=\"8\" Left=\"200\" Top=\"100\"/>"
    "</form>";

// Lets expected texts be written on one line: each "|" becomes CRLF, so "12=c|3=b" turns into
// "12=c\r\n3=b". The parameter is a copy, which the in-place replace then changes.
QString crlf(QString s)
{
    return s.replace(QLatin1String("|"), QLatin1String("\r\n"));
}

// The values text lists fields in the order their components appear in the layout, with one line
// per control, so both controls tagged 7 give "7=". The untagged label gives none. The memo's
// "a\r\nb" reads back with a break after each line, and each break is written as the two
// characters backslash and n, giving "a\nb\n".
TEST(BaseForm, CollectsFieldsInComponentOrder)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    form->SetFieldText(1, QStringLiteral("Jan"));
    form->SetFieldBool(2, true);
    form->SetFieldText(3, QStringLiteral("a\r\nb"));
    form->SetFieldText(8, QStringLiteral("1234.5"));
    EXPECT_EQ(form->GetFieldValues(), crlf(QStringLiteral("1=Jan|2=1|3=a\\nb\\n|7=|7=|8=1234.5")));
}

// A form built without a layout has no fields. Applying or loading text therefore changes nothing,
// and the values text stays empty.
TEST(BaseForm, EmptyFormGivesEmptyText)
{
    TZeltoBaseForm form;
    EXPECT_EQ(form.GetFieldValues(), QString());
    form.ApplyFieldValues(QString());
    form.LoadFieldValues(QStringLiteral("1=x"));
    EXPECT_EQ(form.GetFieldValues(), QString());
}

// One line-parsing case: the input (with "|" for CRLF), the field read back afterwards and its
// expected text. The name is printed when a case fails.
struct ApplyCase
{
    const char *name;
    const char *text;
    int field;
    const char *expected;
};

// Every case starts with field 1 set to "before". Each case that checks field 1 expects some other
// text, which proves that its valid line was applied after the bad lines were skipped. For "1= x =
// y ", the number is trimmed but everything after the first "=" is kept as is. For "8=abc", the
// calculator field shows "0".
TEST(BaseForm, AppliesEachLineOnItsOwn)
{
    const ApplyCase cases[] = {
        {"value after the first equals sign, blanks kept", "1= x = y ", 1, " x = y "},
        {"blanks around the number", " 1 =abc", 1, "abc"},
        {"backslash n becomes a line break", "3=a\\nb", 3, "a\r\nb\r\n"},
        {"single-line value with backslash n", "1=a\\nb", 1, "a\r\nb"},
        {"not a number before the sign", "x=1|1=ok", 1, "ok"},
        {"nothing before the sign", "=1|1=ok", 1, "ok"},
        {"no sign at all", "1 ok|1=ok", 1, "ok"},
        {"unknown field", "99=z|1=ok", 1, "ok"},
        {"later line wins", "1=first|1=second", 1, "second"},
        {"lone line feeds split lines too", "1=a\n2=1", 2, "1"},
        {"check box from 1", "2=1", 2, "1"},
        {"calculator field reads a number", "8=12.5", 8, "12.5"},
        {"calculator field with text counts 0", "8=abc", 8, "0"},
    };
    for (const ApplyCase &c : cases) {
        // A fresh form per case keeps one case's values from leaking into the next.
        auto form = MakeForm<TZeltoBaseForm>(kFields);
        form->SetFieldText(1, QStringLiteral("before"));
        form->ApplyFieldValues(crlf(QString::fromUtf8(c.text)));
        EXPECT_EQ(form->GetFieldText(c.field), QString::fromUtf8(c.expected)) << c.name;
    }
}

// ApplyFieldValues touches only the numbers named in the text. LoadFieldValues first empties every
// field, so field 1 loses "stays" even though the text names only field 2.
TEST(BaseForm, ApplyKeepsFieldsNoLineNamesAndLoadResetsThem)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    form->SetFieldText(1, QStringLiteral("stays"));
    form->ApplyFieldValues(QStringLiteral("2=1"));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("stays"));
    form->LoadFieldValues(QStringLiteral("2=1"));
    EXPECT_EQ(form->GetFieldText(1), QString());
    EXPECT_TRUE(form->GetFieldBool(2));
}

// All lines for number 7 go to the first control in component order, e7a. "7=a" and then "7=b"
// leave it at "b", while e7b stays empty. Number 0, carried by the untagged label, is not a field.
TEST(BaseForm, TwoControlsWithOneNumber)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    form->LoadFieldValues(crlf(QStringLiteral("7=a|7=b")));
    auto *second = qobject_cast<TZeltoEdit *>(Components::FindComponent(form.get(), QStringLiteral("e7b")));
    ASSERT_TRUE(second);
    EXPECT_EQ(form->GetFieldText(7), QStringLiteral("b"));
    EXPECT_EQ(second->text(), QString());
    EXPECT_EQ(form->FindField(7), Components::FindComponent(form.get(), QStringLiteral("e7a")));
    EXPECT_EQ(form->FindField(0), nullptr);
}

// Setting -12.345 already stores it rounded to two decimals, so the copy reads "-12.35". The
// edit's literal backslash-n is written unescaped, so the loaded copy turns it into a real line
// break, which makes the round trip lossy for that value.
TEST(BaseForm, RoundTripsThroughTheText)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    form->SetFieldText(1, QStringLiteral("Zażółć = gęślą\\n"));
    form->SetFieldBool(2, true);
    form->SetFieldText(3, QStringLiteral("linia 1\r\nlinia 2"));
    form->SetFieldFloat(8, -12.345);
    const QString text = form->GetFieldValues();
    auto other = MakeForm<TZeltoBaseForm>(kFields);
    other->LoadFieldValues(text);
    EXPECT_EQ(other->GetFieldText(3), form->GetFieldText(3));
    EXPECT_EQ(other->GetFieldText(8), QStringLiteral("-12.35"));
    EXPECT_TRUE(other->GetFieldBool(2));
    // A value holding the two characters backslash and n comes back with a line break.
    EXPECT_EQ(other->GetFieldText(1), QStringLiteral("Zażółć = gęślą\r\n"));
}

// SetFieldFloat writes two decimals. The double nearest 2.675 lies just below it, yet the expected
// text is "2.68", so the form's rounding is not plain formatting of the binary value. -0.001 gives
// "0.00" with no minus sign.
TEST(BaseForm, NumbersAndFlags)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    const struct
    {
        double in;
        const char *out;
    } floats[] = {{2.675, "2.68"}, {-0.005, "-0.01"}, {0, "0.00"}, {1234.5, "1234.50"}, {-0.001, "0.00"}};
    for (const auto &f : floats) {
        form->SetFieldFloat(1, f.in);
        EXPECT_EQ(form->GetFieldText(1), QString::fromLatin1(f.out)) << f.in;
    }
    const struct
    {
        const char *text;
        double value;
        bool flag;
    } reads[] = {{"12,5", 0, false}, {" 12.5 ", 12.5, false}, {"", 0, false}, {" 1 ", 1, true},
                 {"TRUE", 0, false}, {"1x", 0, false}, {"-3", -3, false}};
    for (const auto &r : reads) {
        form->SetFieldText(1, QString::fromLatin1(r.text));
        EXPECT_DOUBLE_EQ(form->GetFieldFloat(1), r.value) << r.text;
        EXPECT_EQ(form->GetFieldBool(1), r.flag) << r.text;
    }
    // An unknown number reads as empty text, 0 and false, and writing to it is ignored.
    EXPECT_EQ(form->GetFieldText(99), QString());
    EXPECT_EQ(form->GetFieldFloat(99), 0);
    EXPECT_FALSE(form->GetFieldBool(99));
    form->SetFieldText(99, QStringLiteral("x")); // no field, no harm
}

// Comments are kept by number, apart from any control, which is why a form without fields can hold
// them. Setting number 12 again keeps its first place, giving "12=c|3=b". An empty comment removes
// the entry.
TEST(BaseForm, FieldComments)
{
    TZeltoBaseForm form;
    form.SetFieldComment(12, QStringLiteral("100 - czynsz_CRLF50"));
    form.SetFieldComment(3, QStringLiteral("b"));
    form.SetFieldComment(12, QStringLiteral("c"));
    EXPECT_EQ(form.GetFieldComments(), crlf(QStringLiteral("12=c|3=b")));
    form.SetFieldComment(12, QString());
    EXPECT_EQ(form.GetFieldComments(), QStringLiteral("3=b"));
    // SetFieldComments replaces the whole set, so comment 3 is gone. A line without "=" is
    // skipped, and the value is everything after the first "=".
    form.SetFieldComments(crlf(QStringLiteral("5=x=y|bez znaku|7=z")));
    EXPECT_EQ(form.GetFieldComment(5), QStringLiteral("x=y"));
    EXPECT_EQ(form.GetFieldComment(3), QString());
    EXPECT_EQ(form.GetFieldComments(), crlf(QStringLiteral("5=x=y|7=z")));
    // A new document leaves comments and note to the caller.
    form.setComment(QStringLiteral("{\\rtf1 notatka}"));
    form.NewDocument();
    EXPECT_EQ(form.GetFieldComment(7), QStringLiteral("z"));
    EXPECT_EQ(form.Comment(), QStringLiteral("{\\rtf1 notatka}"));
}

TEST(BaseForm, PropertiesAndTheirSideEffects)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Druk"));
    EXPECT_TRUE(form->ConfirmEscape());
    EXPECT_FALSE(form->OnClickExpand());
    EXPECT_TRUE(form->ShowFieldHints());
    form->setTitle(QStringLiteral("Polecenie przelewu"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Polecenie przelewu"));

    // setDescriptionField(2, 1) makes the property Description2 read the current text of field 1.
    // Description 1 instead holds the fixed text it was given.
    form->setDescriptionField(2, 1);
    form->SetFieldText(1, QStringLiteral("Kowalski"));
    form->setDescription(1, QStringLiteral("stały"));
    EXPECT_EQ(form->Description(1), QStringLiteral("stały"));
    EXPECT_EQ(form->property("Description2").toString(), QStringLiteral("Kowalski"));

    // ScriptFile keeps the text trimmed only at its ends. printEntries splits on commas, trims
    // each part and drops the empty part after the trailing comma.
    form->setScriptFile(QStringLiteral("  a.scr , Druki\\b.FR3 ,"));
    EXPECT_EQ(form->ScriptFile(), QStringLiteral("a.scr , Druki\\b.FR3 ,"));
    EXPECT_EQ(form->printEntries(), (QStringList{QStringLiteral("a.scr"), QStringLiteral("Druki\\b.FR3")}));

    // With hints on, each field's tooltip shows its number once the hints are updated. Turning
    // hints off clears them at once.
    auto *edit = qobject_cast<QWidget *>(form->FindField(1));
    form->UpdateFieldHints(); // as every showing does
    EXPECT_EQ(edit->toolTip(), QStringLiteral("1"));
    form->setShowFieldHints(false);
    EXPECT_EQ(edit->toolTip(), QString());

    // The import action starts hidden. Even when visible it stays disabled, because no import
    // engine factory is registered in this test.
    EXPECT_FALSE(form->action(QStringLiteral("actImport"))->isVisible());
    form->setImportEnabled(false);
    EXPECT_TRUE(form->ImportEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("actImport"))->isVisible());
    // Visible but without an import engine it does nothing.
    EXPECT_FALSE(form->action(QStringLiteral("actImport"))->isEnabled());
}

// The first ID becomes the placement's section and activates it. A later setID leaves the section
// unchanged.
TEST(BaseForm, IdKeysTheWindowPlacementOnce)
{
    TZeltoBaseForm form;
    EXPECT_FALSE(form.placement()->active());
    form.setID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_TRUE(form.placement()->active());
    EXPECT_EQ(form.placement()->section(), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    form.setID(QStringLiteral("inne"));
    EXPECT_EQ(form.placement()->section(), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
}

// Forms are shown and made active so that key clicks reach their focus widget. SetUp clears the
// command-line switches and saves the program directory; TearDown destroys the form first, then
// restores both, so tests that change them do not leak.
class ShownForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCommandLineParameters({});
        appDir = AppDir();
        form = MakeForm<TZeltoBaseForm>(kPages);
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        SetCommandLineParameters({});
        SetAppDirForTesting(appDir);
    }
    QWidget *field(const char *name) { return qobject_cast<QWidget *>(Components::FindComponent(form.get(), QString::fromLatin1(name))); }
    // Sends the key to the widget that has focus, or to the form when nothing has focus, the way a
    // real keystroke is routed.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key(k), m);
    }

    // A print manager that logs, and the form shown again with a print script written into
    // a fresh program directory.
    std::shared_ptr<TPrintLog> showWithScript(const TTestDir &dir, const QString &file, const QByteArray &text,
                                              const QString &scriptFile)
    {
        // The caller keeps this log to see what the form asked of each print manager it created.
        auto log = std::make_shared<TPrintLog>();
        RegisterFakePrintManager(log);
        dir.write(file, text);
        SetAppDirForTesting(dir.path());
        form->setScriptFile(scriptFile);
        // The test expects the print action and menu only after showing again, which is how the
        // new script and factory come into effect.
        form->hide();
        form->show();
        return log;
    }

    // One page control holds three tabs. The first tab holds edit, memo and edit in tab order,
    // tagged 1, 2 and 3. Below are three panels and calculator field 4. Panel1's caption equals
    // its name, "cienki" is only 3 high, and "napis" carries "Dane".
    static inline const QByteArray kPages =
        "<form>"
        "<component class=\"TPageControl\" name=\"Strony\" parent=\"WorkArea\" Left=\"0\" Top=\"0\" Width=\"500\" Height=\"300\">"
        "<component class=\"TTabSheet\" name=\"s1\" Caption=\"Strona 1\">"
        "<component class=\"TZeltoEdit\" name=\"a\" Tag=\"1\" Left=\"10\" Top=\"10\" TabOrder=\"0\"/>"
        "<component class=\"TMemo\" name=\"m\" Tag=\"2\" Left=\"10\" Top=\"40\" TabOrder=\"1\"/>"
        "<component class=\"TZeltoEdit\" name=\"b\" Tag=\"3\" Left=\"10\" Top=\"120\" TabOrder=\"2\"/>"
        "</component>"
        "<component class=\"TTabSheet\" name=\"s2\" Caption=\"Strona 2\"/>"
        "<component class=\"TTabSheet\" name=\"s3\" Caption=\"Strona 3\"/>"
        "</component>"
        "<component class=\"TPanel\" name=\"Panel1\" parent=\"WorkArea\" Caption=\"Panel1\" Top=\"400\" Height=\"30\"/>"
        "<component class=\"TPanel\" name=\"cienki\" parent=\"WorkArea\" Caption=\"linia\" Top=\"450\" Height=\"3\"/>"
        "<component class=\"TPanel\" name=\"napis\" parent=\"WorkArea\" Caption=\"Dane\" Top=\"460\" Height=\"30\"/>"
        "<component class=\"TZeltoCalcEdit\" name=\"kwota\" parent=\"WorkArea\" Tag=\"4\" Top=\"500\"/>"
        "</form>";

    std::unique_ptr<TZeltoBaseForm> form;
    // Its destructor runs when the fixture is destroyed, after TearDown, and unregisters the
    // factories each test installed.
    TServicesReset services;
    QString appDir;
};

// The form's own parser and TControlValueSetter must agree line by line. "+1" counts as 1, lone CR
// and LF each split lines, and "1-", "", "x", "1 1", "-1" and "99" are rejected. Field 4 reads "0"
// after a reset, and for it the later "7" wins over "12.5".
TEST_F(ShownForm, FieldValuesReadOneWayByTheFormAndTheValueSetter)
{
    struct Case
    {
        const char *text;
        const char *values; // the form's field-values text afterwards
    } cases[] = {
        {"+1=plus", "1=plus\r\n2=\r\n3=\r\n4=0"},
        {" 3 = x ", "1=\r\n2=\r\n3= x \r\n4=0"},
        // Field 2 is a memo, which reads back its lines with a break after each.
        {"1=a=b\r3=c\n2=d\\ne", "1=a=b\r\n2=d\\ne\\n\r\n3=c\r\n4=0"},
        {"1-=no\r\n=no\r\nx=no\r\n1 1=no\r\n-1=no\r\n99=no\r\n1=tak", "1=tak\r\n2=\r\n3=\r\n4=0"},
        {"4=12.5\r\n4=7", "1=\r\n2=\r\n3=\r\n4=7"},
    };
    auto other = MakeForm<TZeltoBaseForm>(kPages);
    TControlValueSetter setter;
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Both forms are reset before each case so only that case's text decides the result.
        form->ResetFields();
        form->ApplyFieldValues(text);
        other->ResetFields();
        setter.ApplyFieldValues(other.get(), text);
        EXPECT_EQ(form->GetFieldValues(), QString::fromUtf8(c.values)) << c.text;
        EXPECT_EQ(other->GetFieldValues(), form->GetFieldValues()) << c.text;
    }
}

// PageDown and PageUp move one page with or without Ctrl and stop at the first and last page.
// GoToPage with an index past the last page is ignored.
TEST_F(ShownForm, PagesAndPageKeys)
{
    TPageControl *pages = form->Pages();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->objectName(), QStringLiteral("Strony"));
    field("a")->setFocus();
    key(Qt::Key_PageDown);
    EXPECT_EQ(pages->currentIndex(), 1);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    key(Qt::Key_PageDown); // already last: stays
    EXPECT_EQ(pages->currentIndex(), 2);
    key(Qt::Key_PageUp);
    EXPECT_EQ(pages->currentIndex(), 1);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    form->GoToPage(7);
    EXPECT_EQ(pages->currentIndex(), 0);
    form->GoToPage(2);
    EXPECT_EQ(pages->currentIndex(), 2);
}

// Enter in an edit moves focus to the next field in tab order while keeping the typed text. In the
// memo a plain Enter is swallowed without adding a line, and Ctrl+Enter inserts the break. Up from
// "b" and Down from "a" both land on the memo.
TEST_F(ShownForm, EnterAndArrowsMoveTheFocus)
{
    field("a")->setFocus();
    QTest::keyClicks(field("a"), QStringLiteral("xy"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field("m"));
    // In a memo Enter neither moves nor reaches the memo; arrows stay with it too.
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), field("m"));
    EXPECT_EQ(form->GetFieldText(2), QString());
    QTest::keyClicks(field("m"), QStringLiteral("a"));
    key(Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(field("m"), QStringLiteral("b"));
    EXPECT_EQ(form->GetFieldText(2), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(QApplication::focusWidget(), field("m"));
    field("b")->setFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), field("m"));
    field("a")->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), field("m"));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("xy"));
}

// Down in a drop-down list changes its selection to index 1 and keeps focus there. Down in the
// radio group must not jump to field 4. Down from an edit still moves to the next field, the
// combo.
TEST(BaseFormKeys, ArrowsStayWithListsAndRadioGroups)
{
    auto form = MakeForm<TZeltoBaseForm>(
        "<form><component class=\"TZeltoEdit\" name=\"a\" parent=\"WorkArea\" Tag=\"1\"/>"
        "<component class=\"TComboBox\" name=\"c\" parent=\"WorkArea\" Tag=\"2\" Top=\"30\" Style=\"csDropDownList\" Items=\"x\\ny\\nz\" ItemIndex=\"0\"/>"
        "<component class=\"TRadioGroup\" name=\"r\" parent=\"WorkArea\" Tag=\"3\" Top=\"60\" Height=\"80\" Items=\"p\\nq\" ItemIndex=\"0\"/>"
        "<component class=\"TZeltoEdit\" name=\"b\" parent=\"WorkArea\" Tag=\"4\" Top=\"150\"/></form>");
    form->show();
    QApplication::setActiveWindow(form.get());
    auto *combo = qobject_cast<QWidget *>(form->FindField(2));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(form->GetFieldText(2), QStringLiteral("1"));
    auto *first = qobject_cast<QWidget *>(form->FindField(3))->findChild<QRadioButton *>();
    ASSERT_TRUE(first);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), form->FindField(4));
    auto *a = qobject_cast<QWidget *>(form->FindField(1));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

// Preparing on show gives the calculator field this click key. Panel1 and the thin panel lose
// their captions, while "napis" keeps "Dane".
TEST_F(ShownForm, PrepareControls)
{
    auto *calc = qobject_cast<TZeltoCalcEdit *>(field("kwota"));
    EXPECT_EQ(calc->ClickKey(), 0x2D);
    EXPECT_EQ(qobject_cast<TPanel *>(field("Panel1"))->Caption(), QString());
    EXPECT_EQ(qobject_cast<TPanel *>(field("cienki"))->Caption(), QString());
    EXPECT_EQ(qobject_cast<TPanel *>(field("napis"))->Caption(), QStringLiteral("Dane"));
}

// With escape confirmation on, Esc asks one question through the dialog seam. Yes closes with mrOk
// and No with mrCancel. With confirmation off, Esc closes with mrCancel and no box.
TEST_F(ShownForm, EscAsksWhenConfirmEscapeIsOn)
{
    DialogSeam::presetBoxAnswer(mrYes);
    field("a")->setFocus();
    key(Qt::Key_Escape);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Zatwierdzić ewentualne zmiany?"));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(form->isVisible());

    form->show();
    DialogSeam::presetBoxAnswer(mrNo);
    form->FindField(1) ? static_cast<QWidget *>(form->FindField(1))->setFocus() : void();
    key(Qt::Key_Escape);
    EXPECT_EQ(form->ModalResult(), mrCancel);

    form->show();
    form->setConfirmEscape(false);
    DialogSeam::clear();
    key(Qt::Key_Escape);
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(ShownForm, EscThenEnterDiscardsTheChanges)
{
    // The question is really shown; Enter presses its default, which must not store.
    TWidgetUserInterface ui;
    SetUserInterface(&ui);
    QString question;
    QTimer::singleShot(0, [&question] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    field("a")->setFocus();
    key(Qt::Key_Escape);
    SetUserInterface(nullptr);
    EXPECT_EQ(question, QStringLiteral("Zatwierdzić ewentualne zmiany?"));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).defaultButton, int(mrNo));
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_FALSE(form->isVisible());
}

// F2 saves: the form closes with mrOk and asks nothing.
TEST_F(ShownForm, SaveClosesWithOk)
{
    key(Qt::Key_F2);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

// With no print manager factory registered, the print action is disabled, F8 does nothing and the
// printed flag stays false. The note action is disabled too while no note editor is registered.
TEST_F(ShownForm, PrintingWithoutAPrintManagerDoesNothing)
{
    EXPECT_FALSE(form->action(QStringLiteral("actPrint"))->isEnabled());
    key(Qt::Key_F8);
    EXPECT_FALSE(form->printedFlag());
    EXPECT_FALSE(form->action(QStringLiteral("actNote"))->isEnabled());
}

// With a single entry, F8 prints at once. The menu caption comes from the script's NAME line. The
// calls go in a fixed order: the title as description, the page count, the current values text,
// the layout path resolved inside the program directory, and then the dialog. Printing sets the
// printed flag, so closing asks.
TEST_F(ShownForm, OnePrintEntryPrintsAtOnceAndClosingAsks)
{
    TTestDir dir;
    form->setTitle(QStringLiteral("Przelew"));
    form->setPageCount(2);
    auto log = showWithScript(dir, QStringLiteral("Druki/przelew.scr"), "NAME=Polecenie przelewu\r\nPAGE 1\r\n",
                              QStringLiteral("Druki\\przelew.scr"));
    EXPECT_TRUE(form->action(QStringLiteral("actPrint"))->isEnabled());
    ASSERT_EQ(form->PrintPopupMenu()->actions().size(), 1);
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("Polecenie przelewu"));
    form->SetFieldText(1, QStringLiteral("x"));
    key(Qt::Key_F8);
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("SetDescription:Przelew"), QStringLiteral("SetPageCount:2"),
                                       QStringLiteral("SetPrintData:") + form->GetFieldValues(),
                                       QStringLiteral("SetLayoutFile:") + dir.file(QStringLiteral("Druki/przelew.scr")),
                                       QStringLiteral("ShowDialog")}));
    EXPECT_TRUE(form->printedFlag());
    DialogSeam::presetBoxAnswer(mrYes);
    form->close();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

// Abandon closes with mrCancel without the question, even after printing.
TEST_F(ShownForm, AbandonedWhenTheProgramEndsEvenPrintedWithoutAsking)
{
    TTestDir dir;
    showWithScript(dir, QStringLiteral("druk.scr"), "PAGE 1\r\n", QStringLiteral("druk.scr"));
    form->SetFieldText(1, QStringLiteral("x"));
    key(Qt::Key_F8);
    ASSERT_TRUE(form->printedFlag());
    form->Abandon();
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_FALSE(form->isVisible());
}

// A script without a NAME line is listed under its file name, the .fr3 entry takes the print
// manager's ReportName, and a file that does not exist is still listed. With several entries, the
// action only opens the menu and makes no manager calls, yet it sets the printed flag.
TEST_F(ShownForm, TwoPrintEntriesOpenTheMenu)
{
    TTestDir dir;
    auto log = showWithScript(dir, QStringLiteral("bez_nazwy.scr"), "PAGE 1\r\n",
                              QStringLiteral("bez_nazwy.scr,Raporty\\karta.fr3,brak.scr"));
    QStringList captions;
    for (QAction *a : form->PrintPopupMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("bez_nazwy.scr"), QStringLiteral("Raport z szablonu"),
                                     QStringLiteral("brak.scr")}));
    form->action(QStringLiteral("actPrint"))->trigger();
    EXPECT_TRUE(log->calls.isEmpty());
    EXPECT_TRUE(form->PrintPopupMenu()->isVisible());
    EXPECT_TRUE(form->printedFlag());
    form->PrintPopupMenu()->actions().at(2)->trigger();
    form->PrintPopupMenu()->hide();
    // Index 3 is SetLayoutFile, after description, page count and print data. The expected path is
    // the directory path joined directly to "brak.scr".
    EXPECT_EQ(log->calls.value(3), QStringLiteral("SetLayoutFile:") + dir.path() + QStringLiteral("brak.scr"));
    // Saving clears the printed flag: no question.
    key(Qt::Key_F2);
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

// F11 hands the import file to the engine. A successful result is applied without resetting, so
// field 1 keeps "moje" and the unknown 99 is ignored. A failure without messages applies nothing
// and shows nothing.
TEST_F(ShownForm, ImportAppliesResultsWithoutReset)
{
    auto log = std::make_shared<TImportLog>();
    log->results = QStringLiteral("3=z importu\r\n99=nic");
    RegisterFakeImportEngine(log);
    form->setImportFile(QStringLiteral("import\\przelew.imp"));
    form->setImportEnabled(true);
    form->SetFieldText(1, QStringLiteral("moje"));
    DialogSeam::clear();
    key(Qt::Key_F11);
    EXPECT_EQ(log->scripts, QStringList{QStringLiteral("import\\przelew.imp")});
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("z importu"));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("moje"));
    log->succeed = false;
    log->results = QStringLiteral("1=nie");
    key(Qt::Key_F11);
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("moje"));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty()); // nothing to say: the user cancelled
}

// On failure the messages are joined with "\n" into one warning and the script errors go to the
// error log, with nothing applied. On success, messages are still shown in one box after the
// values are applied.
TEST_F(ShownForm, AnImportThatCannotRunSaysWhyAndLeavesTheForm)
{
    auto log = std::make_shared<TImportLog>();
    RegisterFakeImportEngine(log);
    form->setImportFile(QStringLiteral("import\\przelew.imp"));
    form->setImportEnabled(true);
    form->SetFieldText(1, QStringLiteral("moje"));
    DialogSeam::clear();
    // Not done: the reasons in one warning, the script's faults in the error log.
    log->succeed = false;
    log->results = QStringLiteral("1=nie");
    log->messages = {QStringLiteral("Brak pliku A."), QStringLiteral("Brak pliku B.")};
    log->scriptErrors = {QStringLiteral("Parametr Year: 2007x")};
    key(Qt::Key_F11);
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("moje"));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, int(bkWarning));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Brak pliku A.\nBrak pliku B."));
    EXPECT_EQ(DialogSeam::reportedErrors(), QStringList{QStringLiteral("Parametr Year: 2007x")});
    // Done, with a further importer that brought nothing: the values land, the user learns
    // what is missing.
    DialogSeam::clear();
    log->succeed = true;
    log->results = QStringLiteral("1=z importu");
    log->messages = {QStringLiteral("Brak deklaracji PIT-5.")};
    log->scriptErrors.clear();
    key(Qt::Key_F11);
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("z importu"));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Brak deklaracji PIT-5."));
    EXPECT_TRUE(DialogSeam::reportedErrors().isEmpty());
}

// Help is enabled only once the help file exists under the program directory and the form is shown
// again. The test action appears only with the /TEST switch. F1 toggles the help panel between a
// positive width and 0.
TEST_F(ShownForm, HelpPanelAndTestCommand)
{
    EXPECT_FALSE(form->action(QStringLiteral("actHelp"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("actTest"))->isVisible());
    TTestDir dir;
    dir.write(QStringLiteral("help/przelew.html"), "<html><body><h1>Pomoc do przelewu</h1></body></html>");
    SetAppDirForTesting(dir.path());
    form->setHelpFile(QStringLiteral("help\\przelew.html"));
    SetCommandLineParameters({QStringLiteral("/TEST")});
    form->hide();
    form->show();
    EXPECT_TRUE(form->action(QStringLiteral("actHelp"))->isEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("actTest"))->isVisible());
    key(Qt::Key_F1);
    EXPECT_GT(form->HelpPanel()->width(), 0);
    EXPECT_TRUE(form->HelpViewer()->toPlainText().contains(QStringLiteral("Pomoc do przelewu")));
    key(Qt::Key_F1);
    EXPECT_EQ(form->HelpPanel()->width(), 0);

    // The test command fills each checked field with its own number: fields 1, 3 and 4 get "1",
    // "3" and "4".
    form->action(QStringLiteral("actTest"))->trigger();
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("1"));
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("3"));
    EXPECT_EQ(form->GetFieldText(4), QStringLiteral("4"));
}

// Always appends text to the note, and reports the confirmation given at construction.
class TFakeNoteEditor : public IDocumentNoteEditor
{
public:
    explicit TFakeNoteEditor(bool ok)
        : m_ok(ok)
    {
    }
    bool Edit(QString &rtf) override
    {
        rtf += QStringLiteral(" dopisane");
        return m_ok;
    }

private:
    bool m_ok;
};

// The note stays "notatka" when the editor returns false, even though the fake changed the text.
// The second factory is used without showing again, so an editor is created on each trigger.
TEST_F(ShownForm, NoteEditorChangesTheCommentOnlyWhenConfirmed)
{
    form->setComment(QStringLiteral("notatka"));
    DocumentServices::SetNoteEditorFactory([](QWidget *) { return std::unique_ptr<IDocumentNoteEditor>(new TFakeNoteEditor(false)); });
    form->hide();
    form->show();
    ASSERT_TRUE(form->action(QStringLiteral("actNote"))->isEnabled());
    form->action(QStringLiteral("actNote"))->trigger();
    EXPECT_EQ(form->Comment(), QStringLiteral("notatka"));
    DocumentServices::SetNoteEditorFactory([](QWidget *) { return std::unique_ptr<IDocumentNoteEditor>(new TFakeNoteEditor(true)); });
    form->action(QStringLiteral("actNote"))->trigger();
    EXPECT_EQ(form->Comment(), QStringLiteral("notatka dopisane"));
}

// ShowModal runs its own loop, in which the zero-delay timer fires. actOK returns mrOk and hides
// the form; a plain close returns mrCancel.
TEST(BaseFormModal, ShowModalReturnsTheClosingResult)
{
    auto form = MakeForm<TZeltoBaseForm>(kFields);
    QTimer::singleShot(0, [&] { form->action(QStringLiteral("actOK"))->trigger(); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->isVisible());
    QTimer::singleShot(0, [&] { form->close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

// Focus is read inside the modal loop: the cursor is in the first field, "a", not on the page
// tabs. The window that was active when ShowModal was called becomes the transient parent.
TEST_F(ShownForm, ShowModalPutsTheCursorInTheFirstFieldNotOnThePageTabs)
{
    form->hide();
    QWidget opener;
    opener.show();
    QApplication::setActiveWindow(&opener);
    opener.setFocus();
    QWidget *focused = nullptr;
    QTimer::singleShot(0, [&] {
        focused = form->focusWidget();
        form->close();
    });
    form->ShowModal();
    EXPECT_EQ(focused, field("a"));
    // The form belongs to the window it was opened from.
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->transientParent(), opener.windowHandle());
}

// The switch is set after SetUp, so only this test sees it; TearDown clears it. The field built
// disabled stays so until the form is shown.
TEST_F(ShownForm, AllEnabledSwitchEnablesFields)
{
    SetCommandLineParameters({QStringLiteral("/ALLENABLED")});
    auto other = MakeForm<TZeltoBaseForm>(
        "<form><component class=\"TZeltoEdit\" name=\"x\" parent=\"WorkArea\" Tag=\"1\" Enabled=\"False\"/></form>");
    auto *w = qobject_cast<QWidget *>(other->FindField(1));
    EXPECT_FALSE(w->isEnabled());
    other->show();
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
