// Building windows from layout descriptions.

#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/form_creator.h"
#include "forms/xml_parser.h"
#include "forms/standard_classes.h"
#include "forms/command_action.h"
#include "forms/container_controls.h"
#include "forms/list_controls.h"
#include "forms/plain_controls.h"
#include "forms/field_controls.h"

#include "common/user_interface.h"
#include "common/switches.h"

#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each test builds into its own TForm. SetUp registers the layout classes and clears the
// command-line switches, and TearDown clears them again, so a switch set by one test cannot change
// how errors are shown in the next.
class Builder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        SetCommandLineParameters({});
    }
    void TearDown() override { SetCommandLineParameters({}); }

    // Looks up by name below the window and then casts, so a name that exists with another class
    // also gives nullptr.
    template <class T>
    T *find(const QString &name)
    {
        return qobject_cast<T *>(TFormCreator::FindComponentByName(&window, name));
    }

    // Reads a layout from the fixtures' forms folder and returns whether building succeeded.
    bool build(const QString &fixture)
    {
        TFormCreator creator;
        creator.setFileName(FixturePath(QStringLiteral("forms/") + fixture));
        return creator.BuildForm(&window);
    }

    TForm window;
};

TEST_F(Builder, RootAttributesApplyToTheWindow)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wniosek"));
    EXPECT_EQ(window.size(), QSize(500, 400));
    EXPECT_EQ(Vcl::Tag(&window), 3);
}

TEST_F(Builder, ValuesAreConvertedBeforeAssignment)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    auto *panel = find<TPanel>(QStringLiteral("pnlHead"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tw_color(), 255);
    auto *label = find<TLabel>(QStringLiteral("lblTitle"));
    ASSERT_NE(label, nullptr);
    // The caption keeps the CR LF line break, while the QLabel itself shows LF only.
    EXPECT_EQ(label->Caption(), QStringLiteral("Pierwsza\r\nDruga"));
    EXPECT_EQ(label->text(), QStringLiteral("Pierwsza\nDruga"));
    // The label's text colour lands in its palette as red, and the label sits inside the panel,
    // not directly on the window.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->parentWidget(), panel);
}

TEST_F(Builder, ParentMustBeAWindowedControl)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    // Named parent is a label: the edit goes into the container instead.
    auto *edit = find<TEdit>(QStringLiteral("edInLabel"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), &window);
    // Children of a label are not created; nor is anything under an unknown class.
    EXPECT_EQ(TFormCreator::FindComponentByName(&window, QStringLiteral("edNotCreated")), nullptr);
    EXPECT_EQ(TFormCreator::FindComponentByName(&window, QStringLiteral("ghost")), nullptr);
    EXPECT_EQ(TFormCreator::FindComponentByName(&window, QStringLiteral("edUnderGhost")), nullptr);
    // Nested components go into their windowed parent.
    auto *nip = find<TZeltoEdit>(QStringLiteral("edNip"));
    ASSERT_NE(nip, nullptr);
    EXPECT_EQ(nip->parentWidget(), find<QWidget>(QStringLiteral("grpData")));
    EXPECT_EQ(nip->MaxLength(), 13);
}

TEST_F(Builder, FailurePoliciesOfAttributes)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    // "$XYZ" is no number: the rest of that element is not applied.
    auto *broken = find<TEdit>(QStringLiteral("edBroken"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->text(), QString());
    EXPECT_EQ(Vcl::Tag(broken), 0);
    // A value of the wrong kind skips only itself.
    auto *skip = find<TEdit>(QStringLiteral("edSkip"));
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->text(), QStringLiteral("ustawiony"));
    EXPECT_EQ(Vcl::Tag(skip), 6);
    // The geometry still applies in full beside the skipped value.
    EXPECT_EQ(skip->geometry(), QRect(10, 290, 121, 21));
}

TEST_F(Builder, ChangesApplyAfterCreation)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    auto *nip = find<TZeltoEdit>(QStringLiteral("edNip"));
    EXPECT_EQ(nip->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(find<TGroupBox>(QStringLiteral("grpData"))->Caption(), QStringLiteral("Dane podatnika"));
    EXPECT_FALSE(find<TCheckBox>(QStringLiteral("chkZgoda"))->isChecked());
    // Under an unknown name nothing applies, and only the first "change" counts.
    EXPECT_EQ(find<TEdit>(QStringLiteral("edSkip"))->text(), QStringLiteral("ustawiony"));
}

TEST_F(Builder, PagesAndTabSheets)
{
    ASSERT_TRUE(build(QStringLiteral("basic.xml")));
    auto *pages = find<TPageControl>(QStringLiteral("pages"));
    ASSERT_NE(pages, nullptr);
    // The page control owns three sheets: the second is hidden and the third is active. The edit
    // placed on the first sheet is parented to that sheet.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Strona 1"));
    EXPECT_FALSE(pages->isTabVisible(1));
    auto *three = find<TTabSheet>(QStringLiteral("tsThree"));
    EXPECT_EQ(three->PageControl(), pages);
    EXPECT_EQ(pages->ActivePage(), three);
    auto *onPage = find<TEdit>(QStringLiteral("edOnPage"));
    ASSERT_NE(onPage, nullptr);
    EXPECT_EQ(onPage->parentWidget(), find<QWidget>(QStringLiteral("tsOne")));
}

TEST_F(Builder, ComponentsAreOwnedByTheWindowInCreationOrder)
{
    // The creator is built directly rather than through build() so that created() can be checked
    // against what the window owns.
    TFormCreator creator;
    creator.setFileName(FixturePath(QStringLiteral("forms/basic.xml")));
    ASSERT_TRUE(creator.BuildForm(&window));
    QStringList names;
    // Ownership order is creation order. The elements that were not created (edNotCreated, ghost,
    // edUnderGhost) are missing, and the action comes last, owned by the window like the controls.
    for (QObject *o : Components::Owned(&window))
        names << o->objectName();
    const QStringList expected = {QStringLiteral("pnlHead"), QStringLiteral("lblTitle"), QStringLiteral("edInLabel"),
                                  QStringLiteral("lblParent"), QStringLiteral("grpData"), QStringLiteral("EDNIP"),
                                  QStringLiteral("chkZgoda"), QStringLiteral("cbKind"), QStringLiteral("edBroken"),
                                  QStringLiteral("edSkip"), QStringLiteral("pages"), QStringLiteral("tsOne"),
                                  QStringLiteral("edOnPage"), QStringLiteral("tsTwo"), QStringLiteral("tsThree"),
                                  QStringLiteral("actHello")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(creator.created().size(), expected.size());
    auto *action = find<TAction>(QStringLiteral("actHello"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->parent(), &window);
}

TEST_F(Builder, AWindowClassIsEmbedded)
{
    // A TForm class with a panel as parent is embedded in the panel rather than opened as a
    // window, and it is aligned to fill it.
    const QByteArray xml = "<form><component class=\"TPanel\" name=\"host\" Width=\"300\" Height=\"200\"/>"
                           "<component class=\"TForm\" name=\"inner\" parent=\"host\" Caption=\"w\"/></form>";
    // The window is shown first so that the embedded form can report isVisible as true.
    window.resize(400, 300);
    window.show();
    TFormCreator creator;
    ASSERT_TRUE(creator.BuildFormFromData(&window, xml));
    auto *inner = find<TForm>(QStringLiteral("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->isWindow());
    EXPECT_EQ(inner->parentWidget(), find<QWidget>(QStringLiteral("host")));
    EXPECT_EQ(Vcl::Align(inner), Vcl::alClient);
    EXPECT_TRUE(inner->isVisible());
}

TEST_F(Builder, MissingAndBrokenFilesLeaveTheWindowAlone)
{
    // All three files fail. The window gets no components and no title, and with no switches set
    // no message box is shown.
    EXPECT_FALSE(build(QStringLiteral("nothere.xml")));
    EXPECT_FALSE(build(QStringLiteral("noform.xml")));
    EXPECT_FALSE(build(QStringLiteral("broken.xml")));
    EXPECT_TRUE(Components::Owned(&window).isEmpty());
    EXPECT_EQ(window.windowTitle(), QString());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST_F(Builder, ParseErrorsAreShownUnderTest)
{
    SetCommandLineParameters({QStringLiteral("/test")});
    // With /test, a parse error shows exactly one box. Its text starts with the closing tag and a
    // CR LF and holds more than that.
    EXPECT_FALSE(build(QStringLiteral("broken.xml")));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    const QString text = DialogSeam::shownBoxes()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("</form>\r\n"))) << text.toStdString();
    EXPECT_GT(text.size(), 10);
    // "/TESTMODE" is another switch.
    DialogSeam::clear();
    SetCommandLineParameters({QStringLiteral("/TESTMODE")});
    EXPECT_FALSE(build(QStringLiteral("broken.xml")));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST_F(Builder, AttributesKeepDocumentOrder)
{
    // Items must come before ItemIndex; the reverse order leaves no selection.
    const QByteArray xml = "<form><component class=\"TComboBox\" name=\"a\" Items=\"x\\ny\" ItemIndex=\"1\"/>"
                           "<component class=\"TComboBox\" name=\"b\" ItemIndex=\"1\" Items=\"x\\ny\"/></form>";
    TFormCreator creator;
    // The escaped \n in Items gives the two items x and y, so index 1 exists only if Items was
    // applied first.
    ASSERT_TRUE(creator.BuildFormFromData(&window, xml));
    EXPECT_EQ(find<TComboBox>(QStringLiteral("a"))->currentIndex(), 1);
    EXPECT_EQ(find<TComboBox>(QStringLiteral("b"))->currentIndex(), -1);
}

// A layout shows its boxes before it sets their style: once the window is shown, the
// style decides whether the user can type, and an editable box keeps its text over a
// list that a later change replaces.
TEST_F(Builder, ComboBoxStylesDecideEditingOnceShown)
{
    const QByteArray xml = "<form>"
                           "<component class=\"TComboBox\" name=\"edit\" Items=\"x\\ny\" ItemIndex=\"1\"/>"
                           "<component class=\"TComboBox\" name=\"simple\" Style=\"csSimple\" Items=\"x\\ny\" ItemIndex=\"1\"/>"
                           "<component class=\"TComboBox\" name=\"list\" Style=\"csDropDownList\" Items=\"x\\ny\" ItemIndex=\"1\"/>"
                           "<change><component name=\"edit\" Items=\"p\\nq\"/><component name=\"simple\" Items=\"p\\nq\"/>"
                           "<component name=\"list\" Items=\"p\\nq\"/></change></form>";
    TFormCreator creator;
    ASSERT_TRUE(creator.BuildFormFromData(&window, xml));
    struct Case
    {
        const char *name;
        bool editable;
        const char *text;
    };
    // edit and simple keep the y they had when the change replaced their list, while the drop-down
    // list keeps no text.
    const Case cases[] = {{"edit", true, "y"}, {"simple", true, "y"}, {"list", false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *box = find<TComboBox>(QString::fromLatin1(c.name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->ItemIndex(), -1);
    }
    // Only after showing does isEditable follow Style. Text and index must not change across the
    // show.
    window.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *box = find<TComboBox>(QString::fromLatin1(c.name));
        EXPECT_EQ(box->isEditable(), c.editable);
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->ItemIndex(), -1);
    }
}

TEST_F(Builder, ElementNamesAreLowerCaseOnly)
{
    // Component and Class differ only in case and are ignored, so the build succeeds with nothing
    // created. A root named FORM fails outright.
    const QByteArray xml = "<form><Component class=\"TEdit\" name=\"a\"/><component Class=\"TEdit\" name=\"b\"/></form>";
    TFormCreator creator;
    ASSERT_TRUE(creator.BuildFormFromData(&window, xml));
    EXPECT_TRUE(Components::Owned(&window).isEmpty());
    EXPECT_FALSE(creator.BuildFormFromData(&window, "<FORM/>"));
}

TEST_F(Builder, DeepNestingIsRefusedNotFollowed)
{
    QByteArray xml = "<form>";
    // With 5000 nested panels the document is refused as a whole, and not even the outer panels
    // are created.
    for (int i = 0; i < 5000; ++i)
        xml += "<component class=\"TPanel\">";
    for (int i = 0; i < 5000; ++i)
        xml += "</component>";
    xml += "</form>";
    TFormCreator creator;
    EXPECT_FALSE(creator.BuildFormFromData(&window, xml));
    EXPECT_TRUE(Components::Owned(&window).isEmpty());
}

TEST(XmlReader, WalkVisitsNodesDepthFirstWithLevels)
{
    TMSXMLParser parser;
    ASSERT_TRUE(parser.loadFromData("<a><b><c/></b><!-- n --><d>t</d></a>"));
    QStringList seen;
    int starts = 0;
    int finishes = 0;
    // walk calls OnStart once, then OnNode for each node depth first with its depth, then OnFinish
    // once.
    parser.OnStart = [&](TMSXMLParser *) { ++starts; };
    parser.OnFinish = [&](TMSXMLParser *) { ++finishes; };
    parser.OnNode = [&](TMSXMLParser *, const TXmlNode *n, int level) {
        // Non-element nodes show as #: the comment at depth 1 and the text inside d at depth 2.
        seen << (n->isElement() ? n->name : QStringLiteral("#")) + QString::number(level);
    };
    parser.walk();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a0"), QStringLiteral("b1"), QStringLiteral("c2"), QStringLiteral("#1"),
                                 QStringLiteral("d1"), QStringLiteral("#2")}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    // A null node gives an empty attribute value.
    EXPECT_EQ(TMSXMLParser::getAttribute(nullptr, QStringLiteral("x")), QString());
}

TEST(XmlReader, ReadsWindows1250Declarations)
{
    // The caption bytes read correctly only through the declared windows-1250 encoding.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><form Caption=\"\xa3\xf3\x64\x9f\"/>";
    TMSXMLParser parser;
    ASSERT_TRUE(parser.loadFromData(xml));
    // findChild matches FORM against the lower-case root, unlike the builder, which treats element
    // names by exact case.
    const TXmlNode *form = TMSXMLParser::findChild(parser.document()->children, QStringLiteral("FORM"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->attribute(QStringLiteral("Caption")), QStringLiteral("Łódź"));
}

// Every file of the seed corpus of the builder's fuzz harness builds without harm.
TEST_F(Builder, FuzzCorpusReplays)
{
    // Builds each seed file into a fresh window and reads back the value of every owned component.
    // The results are ignored; only finishing without a crash counts.
    const QString dir = FixturePath(QStringLiteral("forms/fuzz_layout"));
    const QStringList files = QDir(dir).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        QFile file(dir + QLatin1Char('/') + f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TForm target;
        TFormCreator creator;
        creator.BuildFormFromData(&target, file.readAll());
        TControlValueSetter setter;
        for (QObject *o : Components::Owned(&target))
            setter.GetControlValue(o);
    }
}

} // namespace

// A layout file creates a control first and places it afterwards; the scroll box's content
// must follow, or a control placed below the first content size never shows.
TEST(ScrollBox, ContentFollowsControlsPlacedAfterTheyWereAdded)
{
    // The child is first placed inside the initial content, then moved to y 500 and grown to
    // 120×60. The content must therefore reach at least 500 + 60 = 560 high and 10 + 120 = 130
    // wide.
    TScrollBox box;
    box.resize(300, 200);
    auto *late = new QWidget(box.widget());
    late->setGeometry(10, 20, 100, 30);
    late->move(10, 500);
    late->resize(120, 60);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.widget()->height(), 560);
    EXPECT_GE(box.widget()->width(), 130);
}
