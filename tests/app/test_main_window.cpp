// The main window: catalogue, views, keys, companies, errors; the help view and its links.

#include "app/action_links.h"
#include "app/built_in_forms.h"
#include "app/error_log.h"
#include "storage/ui/company_selection_view.h"
#include "app/error_log_window.h"
#include "app/help_window.h"
#include "app/main_window.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "common/property_text.h"
#include "common/switches.h"
#include "common/configuration.h"
#include "forms/form_creator.h"
#include "forms/xml_parser.h"
#include "forms/form_factory.h"
#include "editors/ui/rtf_editor_panel.h"
#include "printing/print_engine.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "printing/script_printer.h"
#include "storage/firebird_environment.h"

#include "fake_desktop.h"
#include "help_links.h"
#include "test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

// A document-list-like view: a grid, a "new document" button, and a record of how it
// was configured and shown.
class TTestListView : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString DocumentType MEMBER m_documentType)
public:
    // Q_INVOKABLE lets the form list create the view from its meta-object, the FormClass that is
    // checked against staticMetaObject below.
    Q_INVOKABLE explicit TTestListView(QWidget *parent = nullptr)
        : TForm(parent)
    {
    }
    // Records the DocumentType the window set through the property each time the view is shown, so
    // reuse of one instance for two entries is visible.
    Q_INVOKABLE void FormShow() { shownFor << m_documentType; }
    QString m_documentType;
    QStringList shownFor;
};

// The company selection's stand-in.
class TTestCompanyView : public TCompanySelectionView
{
    Q_OBJECT
public:
    // An empty subclass, so a catalogue can name it as a class while the window still handles it
    // as a company selection view.
    Q_INVOKABLE explicit TTestCompanyView(QWidget *parent = nullptr)
        : TCompanySelectionView(parent)
    {
    }
};

// The document list's stand-in, registered under its identifier "Forms", for the keyboard
// table.
class TTestDocumentList : public TForm
{
    Q_OBJECT
public:
    // The grid and button get the object names "grdForms" and "SpeedButton1". The Insert test sees
    // the button reached through its click count.
    Q_INVOKABLE explicit TTestDocumentList(QWidget *parent = nullptr)
        : TForm(parent)
        , grid(new QLineEdit(this))
        , button(new QPushButton(this))
    {
        grid->setObjectName(QStringLiteral("grdForms"));
        button->setObjectName(QStringLiteral("SpeedButton1"));
        // Each click counts as one new document.
        connect(button, &QPushButton::clicked, this, [this] { ++newDocuments; });
    }
    QLineEdit *grid;
    QPushButton *button;
    int newDocuments = 0;
};

namespace {

// Answers the database interface from plain fields, records the directory of each Open call, and
// fails an open only in the directory named by failOpenIn.
class FakeDatabase : public IVarkoDatabase
{
public:
    QString ServerName() const override { return server; }
    void setServerName(const QString &name) override { server = name; }
    QString DatabasePath() const override { return path; }
    void setDatabasePath(const QString &directory) override { path = directory; }
    QString DatabaseFile() const override { return QStringLiteral("firma.gdb"); }
    bool Open() override
    {
        opens << path;
        // With failOpenIn empty every open succeeds; otherwise only an open in exactly that path
        // fails, and the result is kept for IsOpen.
        open = failOpenIn.isEmpty() || path != failOpenIn;
        return open;
    }
    bool IsOpen() const override { return open; }
    void setCurrentCompanyCode(const QString &code) override
    {
        companyCode = code;
        // Counts assignments of the company code, so a test can tell that one company event set it
        // once.
        ++companyCodeChanges;
    }
    int companyCodeChanges = 0;

    QString server, path, companyCode, failOpenIn;
    QStringList opens;
    bool open = false;
};

// Encodes a solid blue square of the given size as PNG bytes in memory, for use as a tree icon
// file.
QByteArray png(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stand-in answers to "Forms" ahead of the real document list (the first entry
        // of an ID wins), so the keyboard table is seen apart from the database.
        forms.RegisterForm<TTestDocumentList>(QStringLiteral("Forms"), QString());
        // The built-in forms are registered after the document-list class so that "Forms" resolves
        // to the test class.
        RegisterBuiltInForms(&forms);
        forms.RegisterForm<TTestListView>(QStringLiteral("Widok"), QString());
        forms.RegisterForm<TTestCompanyView>(QStringLiteral("Firmy"), QString());
        // The configuration reads and writes registry.ini in the test directory, which is also
        // where the closing test rereads it.
        config = std::make_unique<TVarkoConfig>(nullptr, dir.file(QStringLiteral("registry.ini")));
        dir.write(QStringLiteral("help/empty.html"), "<html><body>pusta</body></html>");
        // start.html is the page of the catalogue's first entry, and its only link runs
        // actTreeExpand.
        dir.write(QStringLiteral("help/start.html"), "<html><body><a href=\"action:actTreeExpand\">rozwiń</a></body></html>");
        dir.write(QStringLiteral("icons/a.png"), png(30));
        // Two icon pictures of different sizes, 30 and 24 pixels.
        dir.write(QStringLiteral("icons/b.png"), png(24));
        // The fixture catalogue becomes forms.xml in the application directory, which the window
        // loads when no /FORMS switch is given.
        QFile::copy(FixturePath(QStringLiteral("forms/catalogue/forms.xml")), dir.file(QStringLiteral("forms.xml")));
        // The application directory has to point at the test directory before any window is made,
        // because pages, icons and the catalogue are looked up there.
        SetAppDirForTesting(dir.path());
        SetCommandLineParameters({});
    }
    // Resets the process-wide switches, application directory and test mode, so no test inherits
    // another's state.
    void TearDown() override
    {
        SetCommandLineParameters({});
        SetAppDirForTesting(QString());
        SetTestMode(false);
    }

    // Each window shares the fixture's configuration, form list and link registry, so a test can
    // inspect them after acting on the window.
    std::unique_ptr<TfrmVarko> makeWindow()
    {
        return std::make_unique<TfrmVarko>(nullptr, config.get(), &forms, &links);
    }

    // Flattens the tree depth-first, prefixing each caption with one dash per level; for example,
    // a child of "Dokumenty  >" appears as "-PIT-37".
    QStringList texts(QTreeWidget *tree)
    {
        QStringList out;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int level) {
            out << QString(level, QLatin1Char('-')) + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), level + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return out;
    }

    // Searches the whole tree for an exact caption match and returns the first hit, or nullptr.
    QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    TTestDir dir;
    TZeltoFormList forms;
    TActionLinkHandler links;
    std::unique_ptr<TVarkoConfig> config;
};

TEST_F(MainWindow, CatalogueTreeFollowsTheGrammar)
{
    auto w = makeWindow();
    // Captions of nodes with children end in two spaces and ">". The order and nesting come from
    // the fixture catalogue, which leaves "Tylko LDG  >" out without the /LDG switch.
    EXPECT_EQ(texts(w->tree()), (QStringList{QStringLiteral("Start"), QStringLiteral("Dokumenty  >"),
                                             QStringLiteral("-PIT-37"), QStringLiteral("-PIT-36"),
                                             QStringLiteral("-Dziecko ukrytego"), QStringLiteral("-Bez danych"),
                                             QStringLiteral("Pomoc z akcją")}));
    // Two icons loaded (the missing and the empty one take no index).
    ASSERT_EQ(w->icons().size(), 2);
    // a.png is 30 pixels and b.png is 24, yet the first icon is expected to report a 24 by 24
    // size.
    EXPECT_EQ(w->icons()[0].availableSizes().value(0), QSize(24, 24));
    EXPECT_FALSE(findItem(w->tree(), QStringLiteral("Start"))->icon(0).isNull());
    EXPECT_FALSE(findItem(w->tree(), QStringLiteral("Dokumenty  >"))->icon(0).isNull());
    EXPECT_FALSE(findItem(w->tree(), QStringLiteral("PIT-37"))->icon(0).isNull()); // "x1" reads as 0
    EXPECT_TRUE(findItem(w->tree(), QStringLiteral("PIT-36"))->icon(0).isNull());
    // The custom form joined the registry with its files.
    const TZeltoFormInfo *info = forms.FindInfoByID(QStringLiteral("{CUSTOM-1}"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FormClass, &TTestListView::staticMetaObject);
    EXPECT_EQ(info->Category, QStringLiteral("Kat"));
    EXPECT_EQ(info->ScriptFile, QStringLiteral("s.scr"));
    EXPECT_EQ(info->TemplateFile, QStringLiteral("t.xml"));
    EXPECT_EQ(info->ImportFile, QStringLiteral("i.txt"));
    EXPECT_EQ(info->ExpressionFile, QStringLiteral("e.txt"));
    EXPECT_EQ(info->HelpFile, QStringLiteral("h.html"));
    EXPECT_EQ(info->Description, QStringLiteral("Własny"));
}

TEST_F(MainWindow, ConditionsOnSwitches)
{
    // The switch is given in lower case, and the LDG-only branch and the company strip still
    // appear.
    SetCommandLineParameters({QStringLiteral("/ldg")});
    auto w = makeWindow();
    ASSERT_NE(findItem(w->tree(), QStringLiteral("Tylko LDG  >")), nullptr);
    // The entry that was left out without the switch now sits under the LDG branch.
    EXPECT_EQ(findItem(w->tree(), QStringLiteral("Dziecko ukrytego"))->parent()->text(0), QStringLiteral("Tylko LDG  >"));
    EXPECT_EQ(findItem(w->tree(), QStringLiteral("Inny warunek")), nullptr);
    EXPECT_FALSE(w->companyLabel()->isHidden());
    // In LDG mode without a company, the strip asks for one.
    EXPECT_EQ(w->companyLabel()->text(), QStringLiteral(" Wybierz firmę LDG_ZX ..."));

    struct Case
    {
        const char *condition;
        bool shown;
    } cases[] = {{"", true}, {"PARAM=/ldg", true}, {"PARAM = /LDG ", true}, {"/LDG", true},
                 {"/ldg", false}, {"param=/LDG", false}, {"PARAM=/LD", false}, {"PARAM=/TEST", false}};
    // With "/ldg" on the command line: an empty condition always holds; "PARAM" must be upper
    // case; spaces around "=" and the value are ignored; the value matches the switch in any case,
    // but a prefix such as "/LD" does not. A bare "/LDG" holds while a bare "/ldg" does not, which
    // matches the switch values coming back upper-cased.
    for (const Case &c : cases)
        EXPECT_EQ(TfrmVarko::ConditionHolds(QString::fromUtf8(c.condition)), c.shown) << c.condition;
    SetCommandLineParameters({QStringLiteral("/LDGX"), QStringLiteral("/LDG")});
    // With "/LDGX" before "/LDG", the test expects the condition to fail, so a match somewhere in
    // the list is not enough.
    EXPECT_FALSE(TfrmVarko::ConditionHolds(QStringLiteral("PARAM=/LDG")));
}

TEST_F(MainWindow, FirstShowingOpensTheFirstEntry)
{
    // The first line of podwersja.ini, without its line break, is appended straight after the
    // version.
    dir.write(QStringLiteral("podwersja.ini"), "Poprawka 7\r\n");
    auto w = makeWindow();
    // No view exists until the window is shown; the first showing opens the first entry.
    EXPECT_EQ(w->currentView(), nullptr);
    w->show();
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral(" Wersja 4.00Poprawka 7"));
    auto *help = qobject_cast<TfrmHelp *>(w->currentView());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), w->container());
    // FileName keeps the backslash form from the catalogue, while CurrentAddress is the resolved
    // file in the application directory.
    EXPECT_EQ(help->FileName(), QStringLiteral("help\\start.html"));
    EXPECT_EQ(help->CurrentAddress(), dir.file(QStringLiteral("help/start.html")));
    // The main window's commands are open to help pages.
    EXPECT_NE(links.FindAction(QStringLiteral("actexit")), nullptr);
    EXPECT_NE(links.FindAction(QStringLiteral("actPrinterSetup")), nullptr);
    EXPECT_NE(links.FindAction(QStringLiteral("actFileExecute")), nullptr);
    EXPECT_EQ(links.FindAction(QStringLiteral("actTreeExpand")), nullptr);
    // actTest stays hidden outside test mode.
    EXPECT_FALSE(w->action(QStringLiteral("actTest"))->isVisible());
}

TEST_F(MainWindow, TwoEntriesShareOneViewWithTheirOwnAttributes)
{
    // Both PIT entries name the same view class, so the window reuses one instance, sets each
    // entry's DocumentType and shows the view again.
    auto w = makeWindow();
    w->show();
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("PIT-37")));
    auto *view = qobject_cast<TTestListView *>(w->currentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_documentType, QStringLiteral("PIT37"));
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("PIT-36")));
    // The same instance stays current, now with the second entry's document type, and FormShow ran
    // once for each entry.
    EXPECT_EQ(w->currentView(), view);
    EXPECT_EQ(view->m_documentType, QStringLiteral("PIT36"));
    EXPECT_EQ(view->shownFor, (QStringList{QStringLiteral("PIT37"), QStringLiteral("PIT36")}));
    EXPECT_TRUE(view->isVisible());
    // A node without an entry does nothing; the view stays.
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("Bez danych")));
    EXPECT_EQ(w->currentView(), view);
    // The help view shown before is hidden behind the new one.
    EXPECT_EQ(w->factory()->windows().size(), 2);
}

TEST_F(MainWindow, ActionAttributeRunsACommandOfTheWindow)
{
    auto w = makeWindow();
    w->show();
    // The tree starts collapsed; selecting "Pomoc z akcją", whose catalogue entry has an action
    // attribute, runs actTreeExpand and expands the branch.
    EXPECT_FALSE(findItem(w->tree(), QStringLiteral("Dokumenty  >"))->isExpanded());
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("Pomoc z akcją")));
    EXPECT_TRUE(findItem(w->tree(), QStringLiteral("Dokumenty  >"))->isExpanded());
}

TEST_F(MainWindow, HelpLinkRunsItsCommand)
{
    // Clicking the start page's link runs the window's command, without navigating away from the
    // page.
    auto w = makeWindow();
    w->show();
    auto *help = qobject_cast<TfrmHelp *>(w->currentView());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(findItem(w->tree(), QStringLiteral("Dokumenty  >"))->isExpanded());
    // The page's link is "action:actTreeExpand"; the views made by the factory use the
    // program's registry, where the command joins for this test.
    ActionLinkHandler()->RegisterAction(w->action(QStringLiteral("actTreeExpand")));
    const QString before = help->CurrentAddress();
    // A larger window, with pending events processed, lays the page out before the link is
    // searched for.
    w->resize(1000, 700);
    QApplication::processEvents();
    QTextBrowser *b = help->browser();
    // Click the link where the page shows it.
    const QPoint at = LinkPosition(b);
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(findItem(w->tree(), QStringLiteral("Dokumenty  >"))->isExpanded());
    // The page stays the same, but the address field shows the link that was clicked.
    EXPECT_EQ(help->CurrentAddress(), before);
    EXPECT_EQ(help->addressEdit()->text(), QStringLiteral("action:actTreeExpand"));
    ActionLinkHandler()->UnregisterAction(w->action(QStringLiteral("actTreeExpand")));
}

TEST_F(MainWindow, LedgerProgramStartsInItsOwnDirectory)
{
    // The database path is this second directory, which the ledger program is looked for below.
    TTestDir data;
    config->setDatabasePath(data.path());
    // The directory as the old installation wrote it; found whatever its case.
    const QString pif = data.write(QStringLiteral("LDG_2003/LDG.PIF"), QByteArray(8, '\0'));
    TFakeDesktop desktop;
    // The desktop associates the file's MIME type with an application whose Exec line is
    // "dos-uruchom %f".
    desktop.associate(QMimeDatabase().mimeTypeForFile(pif).name(), QStringLiteral("dos.desktop"), "dos-uruchom %f");
    // TTestDir::path() ends in a separator, so the name is simply appended.
    const QString ledgerDir = data.path() + QStringLiteral("LDG_2003");
    auto w = makeWindow();
    const struct
    {
        bool executable;
        QString started;
    } cases[] = {
        {true, pif + QStringLiteral("||") + ledgerDir},
        // The shell's way for a file that is no program: its application, started there.
        {false, QStringLiteral("dos-uruchom|") + pif + QStringLiteral("|") + ledgerDir},
    };
    for (const auto &c : cases) {
        desktop.started.clear();
        // The owner's execute bit is set or cleared for each case; both Qt flags for the user are
        // cleared so the file is plainly not executable.
        QFile::setPermissions(pif, c.executable ? QFile::permissions(pif) | QFile::ExeOwner
                                                : QFile::permissions(pif) & ~(QFile::ExeOwner | QFile::ExeUser));
        w->action(QStringLiteral("actFileExecute"))->trigger();
        EXPECT_EQ(desktop.started, QStringList{c.started})
            << c.executable << ": " << desktop.started.join(QLatin1Char(' ')).toStdString();
        // In neither case is anything opened as a URL.
        EXPECT_TRUE(desktop.urls.isEmpty()) << c.executable;
    }
}

TEST_F(MainWindow, MissingCatalogueGivesAnEmptyTreeAndTraces)
{
    // Test mode makes each start-up step show a trace box, which DialogSeam records.
    SetCommandLineParameters({QStringLiteral("/FORMS:") + dir.file(QStringLiteral("nie-ma.xml"))});
    SetTestMode(true);
    auto w = makeWindow();
    EXPECT_EQ(w->tree()->topLevelItemCount(), 0);
    QStringList traced;
    for (const TShownBox &b : DialogSeam::shownBoxes())
        traced << b.text;
    // The eight traces appear in this order even though the named catalogue does not exist, and
    // the tree ends up empty.
    EXPECT_EQ(traced, (QStringList{QStringLiteral("MainForm FormCreate entered"), QStringLiteral("FormFactory initialized"),
                                   QStringLiteral("Ready to load forms.xml"), QStringLiteral("Forms.xml loaded"),
                                   QStringLiteral("Forms.xml parsed"), QStringLiteral("Custom forms registered"),
                                   QStringLiteral("Tree icons loaded"), QStringLiteral("Tree prepared")}));
}

TEST_F(MainWindow, AnEmptyCatalogueIsExplainedInTheErrorReport)
{
    // zly.xml names an unregistered custom form class; uszkodzony.xml leaves a form element
    // unclosed; pusty.xml has only an entry that needs /LDG, which is not given.
    dir.write(QStringLiteral("zly.xml"), "<forms><form description=\"A\"/><customform class=\"TBrak\" id=\"x\"/></forms>");
    dir.write(QStringLiteral("uszkodzony.xml"), "<forms><form description=\"A\"></forms>");
    dir.write(QStringLiteral("pusty.xml"), "<forms><form description=\"Tylko LDG\" if=\"PARAM=/LDG\"/></forms>");
    struct Case
    {
        const char *file;
        const char *reason;
    } cases[] = {
        {"nie-ma.xml", "Nie znaleziono pliku katalogu formularzy"},
        {"zly.xml", "klasa formularza TBrak nie jest zarejestrowana"},
        {"uszkodzony.xml", "jest uszkodzony (wiersz 1"},
        {"pusty.xml", "nie zawiera żadnej pozycji"},
    };
    for (const Case &c : cases) {
        // Each case names its own catalogue through the switch and builds a new window.
        SetCommandLineParameters({QStringLiteral("/FORMS:") + dir.file(QString::fromLatin1(c.file))});
        auto w = makeWindow();
        EXPECT_EQ(w->tree()->topLevelItemCount(), 0) << c.file;
        w->show();
        // With no entries, showing the window makes the error log the current view instead of a
        // catalogue page.
        auto *log = qobject_cast<TfrmErrorLog *>(w->currentView());
        ASSERT_NE(log, nullptr) << c.file;
        EXPECT_TRUE(log->isVisible());
        ASSERT_GE(log->list()->topLevelItemCount(), 1) << c.file;
        const QString shown = log->list()->topLevelItem(0)->text(1);
        // The newest log entry starts with the fixed sentence and then gives this catalogue's own
        // reason, such as the parser's line for the broken file.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Katalog formularzy jest pusty."))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    }
    // A catalogue with entries opens its first one, as always.
    SetCommandLineParameters({});
    // Without the switch, the fixture catalogue opens its first entry, not the log.
    auto w = makeWindow();
    w->show();
    EXPECT_EQ(qobject_cast<TfrmErrorLog *>(w->currentView()), nullptr);
}

TEST_F(MainWindow, CatalogueNamedByTheSwitch)
{
    dir.write(QStringLiteral("inne/Katalog.xml"), "<forms><form description=\"Jedyna\" class=\"TfrmHelp\"/></forms>");
    // The value comes back upper-cased; the file is found whatever its case.
    SetCommandLineParameters({QStringLiteral("/forms:") + dir.file(QStringLiteral("inne/katalog.xml"))});
    auto w = makeWindow();
    EXPECT_EQ(texts(w->tree()), QStringList{QStringLiteral("Jedyna")});
}

// A custom form whose class is not registered stops the whole load: the tree stays empty and
// nothing is registered under the entry's id.
TEST_F(MainWindow, UnregisteredCustomFormStopsLoading)
{
    dir.write(QStringLiteral("zly.xml"), "<forms><form description=\"A\"/><customform class=\"TBrak\" id=\"x\"/></forms>");
    SetCommandLineParameters({QStringLiteral("/FORMS:") + dir.file(QStringLiteral("zly.xml"))});
    auto w = makeWindow();
    EXPECT_EQ(w->tree()->topLevelItemCount(), 0);
    EXPECT_EQ(forms.FindInfoByID(QStringLiteral("x")), nullptr);
}

TEST_F(MainWindow, EnterGoesToTheParentAndCollapsesIt)
{
    auto w = makeWindow();
    w->show();
    // The window is made active so the key events reach the focused tree.
    QApplication::setActiveWindow(w.get());
    w->tree()->expandAll();
    QTreeWidgetItem *child = findItem(w->tree(), QStringLiteral("PIT-36"));
    w->tree()->setCurrentItem(child);
    w->tree()->setFocus();
    // Return on a child moves the current item to its parent and collapses it.
    QTest::keyClick(w->tree(), Qt::Key_Return);
    QTreeWidgetItem *parent = findItem(w->tree(), QStringLiteral("Dokumenty  >"));
    EXPECT_EQ(w->tree()->currentItem(), parent);
    EXPECT_FALSE(parent->isExpanded());
    // On a top-level node Enter does nothing.
    QTest::keyClick(w->tree(), Qt::Key_Return);
    EXPECT_EQ(w->tree()->currentItem(), parent);
}

// Insert on a document entry clicks the document list's new-document button, and Tab moves focus
// back to the tree.
TEST_F(MainWindow, TabAndInsertReachTheDocumentList)
{
    auto w = makeWindow();
    w->show();
    QApplication::setActiveWindow(w.get());
    QTreeWidgetItem *pit = findItem(w->tree(), QStringLiteral("PIT-37"));
    w->tree()->setCurrentItem(pit);
    w->tree()->setFocus();
    QApplication::processEvents();
    // The list is fetched from the factory by class after the key, and its counter shows exactly
    // one click.
    QTest::keyClick(w->tree(), Qt::Key_Insert);
    auto *list = qobject_cast<TTestDocumentList *>(w->factory()->GetFormByClass(&TTestDocumentList::staticMetaObject));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->newDocuments, 1);
    // Tab from elsewhere comes back to the tree; from the tree it goes to the list.
    w->container()->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Tab);
    EXPECT_TRUE(w->tree()->hasFocus());
}

TEST_F(MainWindow, CompanyStripAndReminder)
{
    SetCommandLineParameters({QStringLiteral("/LDG")});
    // The reminder to choose a company is switched on in the configuration and LDG mode is given.
    config->setSelectCompanyNag(true);
    auto w = makeWindow();
    FakeDatabase db;
    w->setDatabase(&db);
    w->show();
    // "Start" was opened first: the reminder showed and moved to the second node.
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    // The reminder uses a lone "\r" as its line break. After it, the current item has moved from
    // "Start" to the second node.
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Pracujesz w trybie LDG.\rWybierz firmę."));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("Informacja"));
    EXPECT_EQ(w->tree()->currentItem()->text(0), QStringLiteral("Dokumenty  >"));
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("PIT-37")));
    EXPECT_EQ(DialogSeam::shownBoxes().size(), 1); // once per run

    // The company name and directory code show in the strip and reach the database as its company
    // code.
    w->CompanyChanged(nullptr, QStringLiteral("Kowalski"), QStringLiteral("KOW"), QStringLiteral("/x"));
    EXPECT_EQ(w->companyLabel()->text(), QStringLiteral(" Bieżąca firma: Kowalski, Katalog: KOW"));
    EXPECT_EQ(db.companyCode, QStringLiteral("KOW"));
    // An empty code puts the strip back to its prompt and clears the database's company code.
    w->CompanyChanged(nullptr, QStringLiteral("Kowalski"), QString(), QString());
    EXPECT_EQ(w->companyLabel()->text(), QStringLiteral(" Wybierz firmę LDG_ZX ..."));
    EXPECT_EQ(db.companyCode, QString());
}

TEST_F(MainWindow, TheCompanyViewsEventReachesTheWindowOnce)
{
    dir.write(QStringLiteral("firmy.xml"), "<forms><form description=\"Wybierz\" class=\"TTestCompanyView\"/>"
                                           "<form description=\"Inny\" class=\"TTestListView\"/></forms>");
    SetCommandLineParameters({QStringLiteral("/LDG"), QStringLiteral("/forms:") + dir.file(QStringLiteral("firmy.xml"))});
    auto w = makeWindow();
    FakeDatabase db;
    w->setDatabase(&db);
    w->show();
    // Opened twice, attached once.
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("Wybierz")));
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("Inny")));
    w->tree()->setCurrentItem(findItem(w->tree(), QStringLiteral("Wybierz")));
    // The counter is reset after the showings, so only the emitted event counts.
    db.companyCodeChanges = 0;
    auto *view = qobject_cast<TTestCompanyView *>(w->currentView());
    ASSERT_NE(view, nullptr);
    int changes = 0;
    // The test's own connection confirms that the signal was emitted exactly once, so the single
    // change at the database is not due to a missed emission.
    QObject::connect(view, &TCompanySelectionView::OnCompanyChanged, view, [&] { ++changes; });
    emit view->OnCompanyChanged(QStringLiteral("Nowak"), QStringLiteral("NOW"), QStringLiteral("/firmy/now"));
    EXPECT_EQ(w->companyLabel()->text(), QStringLiteral(" Bieżąca firma: Nowak, Katalog: NOW"));
    EXPECT_EQ(db.companyCode, QStringLiteral("NOW"));
    EXPECT_EQ(db.companyCodeChanges, 1);
    EXPECT_EQ(changes, 1);
}

// The first entry is the company selection itself, known by its caption; opening it first shows no
// reminder, and the tree stays on it.
TEST_F(MainWindow, TheCompanyNodeIsKnownByItsPolishText)
{
    // Opening the company selection itself never brings the reminder to choose a company.
    dir.write(QStringLiteral("firmy.xml"), "<forms><form description=\"Wybierz firmę...\" class=\"TTestCompanyView\"/>"
                                           "<form description=\"Inny\" class=\"TTestListView\"/></forms>");
    SetCommandLineParameters({QStringLiteral("/LDG"), QStringLiteral("/forms:") + dir.file(QStringLiteral("firmy.xml"))});
    config->setSelectCompanyNag(true);
    auto w = makeWindow();
    FakeDatabase db;
    w->setDatabase(&db);
    w->show();
    EXPECT_EQ(w->tree()->currentItem()->text(0), QStringLiteral("Wybierz firmę..."));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST_F(MainWindow, NoLedgerModeNoStripNoReminder)
{
    // The reminder is on, but without /LDG neither the strip nor the reminder appears.
    config->setSelectCompanyNag(true);
    auto w = makeWindow();
    w->show();
    EXPECT_TRUE(w->companyLabel()->isHidden());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST_F(MainWindow, CompanyDirectoryInACommonDatabase)
{
    // In a common database every company uses the same database directory.
    config->setDatabaseCommon(true);
    auto w = makeWindow();
    FakeDatabase db;
    db.path = QStringLiteral("/wspolna");
    w->setDatabase(&db);
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma1")));
    // The first choice opens the common directory once; the second finds it already open and does
    // not open it again.
    EXPECT_EQ(db.opens, QStringList{QStringLiteral("/wspolna")});
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma2")));
    EXPECT_EQ(db.opens.size(), 1); // already open
}

TEST_F(MainWindow, CompanyDirectoryPerCompany)
{
    // With one database per company, choosing a company looks for firma.gdb in the company's
    // directory and otherwise offers to create it from the installed empty database.
    config->setDatabaseCommon(false);
    config->setDatabasePath(QStringLiteral("/standard"));
    auto w = makeWindow();
    FakeDatabase db;
    db.path = QStringLiteral("/standard");
    // The standard database counts as already open from start-up.
    db.open = true; // the standard database, opened at start-up
    w->setDatabase(&db);
    // empty.gdb in the application directory is the template the new company database is made
    // from.
    dir.write(QStringLiteral("empty.gdb"), "EMPTY");
    const QString company = dir.file(QStringLiteral("firma1"));
    // The company directory exists but has no database file.
    dir.write(QStringLiteral("firma1/dane.txt"), "");
    config->setCompanyName(QStringLiteral("Firma 1"));

    // No: back to the previous directory, nothing opened.
    DialogSeam::presetBoxAnswer(mrNo);
    // Declining leaves the database path at the previous directory and opens nothing; the one
    // question names the company.
    config->SelectCompanyDirectory(company);
    EXPECT_EQ(db.path, QStringLiteral("/standard"));
    EXPECT_TRUE(db.opens.isEmpty());
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("W katalogu firmy Firma 1\r\nnie ma jeszcze tabeli formularzy.\r\n"
                                                               "Czy utworzyć nową pustą tabelę formularzy?"));

    // Yes: the empty database becomes the company's, and it opens.
    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrYes);
    // Accepting creates firma.gdb in the company directory, not a file named after the template,
    // shows a notice while it is made, confirms with a second box and opens the company directory.
    config->SelectCompanyDirectory(company);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("firma1/firma.gdb"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("firma1/empty.gdb"))));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 2);
    EXPECT_EQ(DialogSeam::shownBoxes()[1].text, QStringLiteral("W katalogu firmy Firma 1\r\nutworzono tabelę formularzy."));
    EXPECT_EQ(DialogSeam::notices(), QStringList{QStringLiteral("Trwa tworzenie bazy danych...")});
    EXPECT_EQ(db.opens, QStringList{company});

    // The same company again: nothing happens.
    config->SelectCompanyDirectory(company);
    EXPECT_EQ(db.opens.size(), 1);

    // Disconnected: the standard database, and no question about a company not chosen.
    DialogSeam::clear();
    config->setCompanyName(QString());
    // With no company chosen, the standard database is opened again without any question.
    config->SelectCompanyDirectory(QString());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(db.path, QStringLiteral("/standard"));
    EXPECT_EQ(db.opens.last(), QStringLiteral("/standard"));

    // Another company without a database, declined, while the first one was current:
    // the standard database, not the first company's.
    config->SelectCompanyDirectory(company);
    EXPECT_EQ(db.opens.last(), company);
    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrNo);
    config->setCompanyName(QStringLiteral("Firma 3"));
    // Declining the third company returns to the standard database rather than to the first
    // company's.
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma3")));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(db.path, QStringLiteral("/standard"));
    EXPECT_EQ(db.opens.last(), QStringLiteral("/standard"));
    // Chosen again, it asks again.
    DialogSeam::presetBoxAnswer(mrNo);
    // The refusal is not remembered: each choice of the company asks again.
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma3")));
    EXPECT_EQ(DialogSeam::shownBoxes().size(), 2);

    // A database that does not open: warning, back to the standard one.
    dir.write(QStringLiteral("firma2/firma.gdb"), "X");
    // The company has a database file, but opening it fails; one warning box captioned "Uwaga!" is
    // shown and the standard database is opened.
    db.failOpenIn = dir.file(QStringLiteral("firma2"));
    DialogSeam::clear();
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma2")));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(db.path, QStringLiteral("/standard"));
    EXPECT_EQ(db.opens.last(), QStringLiteral("/standard"));
}

// Every file the program writes that holds documents or credentials is the user's alone
// under the usual umask, a file written over one that others could read too; the folders
// it makes for them are 0700.
TEST_F(MainWindow, FilesOfDocumentsAndCredentialsAreTheUsersAlone)
{
    // With umask 022, new files would get mode 0644 and new directories 0755, so the expected 0600
    // and 0700 must come from the program itself. The environment is saved here to be restored at
    // the end.
    const mode_t savedMask = ::umask(022);
    const QByteArray savedConfigDir = qgetenv("PAPYRA_CONFIG_DIR");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Writes an existing file and adds group and other read access, so overwriting it shows
    // whether the program narrows the mode of a file that is already there.
    const auto readableByOthers = [&](const QString &path) {
        const QString file = dir.write(path, "stare");
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadGroup | QFile::ReadOther);
        return file;
    };
    // The installed empty database, readable by everyone as installations have it.
    const QString emptyDatabase = readableByOthers(QStringLiteral("empty.gdb"));
    // Every file or folder expected to end up with that mode is added here and checked at the end.
    std::vector<std::pair<QString, int>> written; // path, expected mode

    // The configuration folder and the registry with the database password.
    qputenv("PAPYRA_CONFIG_DIR", dir.file(QStringLiteral("konfiguracja/Zelto")).toUtf8());
    // The configuration directory comes from PAPYRA_CONFIG_DIR and ends in a separator, since the
    // registry name is simply appended. Both it and the folder above it are expected at 0700.
    const QString configDir = ConfigDir();
    written.emplace_back(dir.file(QStringLiteral("konfiguracja")), 0700);
    written.emplace_back(configDir, 0700);
    {
        TVarkoConfig settings(nullptr, configDir + QStringLiteral("registry.ini"));
        settings.setDatabasePassword(QStringLiteral("tajne"));
        ASSERT_TRUE(settings.Save());
        written.emplace_back(configDir + QStringLiteral("registry.ini"), 0600);
    }
    {
        // A registry in a folder that is not there yet, and one written by an older version.
        TVarkoConfig settings(nullptr, dir.file(QStringLiteral("nowy/Zelto/registry.ini")));
        settings.setDatabasePassword(QStringLiteral("tajne"));
        ASSERT_TRUE(settings.Save());
        written.emplace_back(dir.file(QStringLiteral("nowy")), 0700);
        written.emplace_back(dir.file(QStringLiteral("nowy/Zelto/registry.ini")), 0600);
        // The older registry starts readable by others and must be 0600 after saving over it.
        TVarkoConfig older(nullptr, readableByOthers(QStringLiteral("stary/registry.ini")));
        older.setDatabasePassword(QStringLiteral("tajne"));
        ASSERT_TRUE(older.Save());
        written.emplace_back(dir.file(QStringLiteral("stary/registry.ini")), 0600);
    }

    // The default database of an installed program, in a folder of the user's data.
    qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("dane")).toUtf8());
    // The second argument to SetAppDirForTesting makes DefaultDatabaseDir answer with the folder
    // under XDG_DATA_HOME; the plain setting is restored right after.
    SetAppDirForTesting(dir.path(), true);
    const QString databaseDir = DefaultDatabaseDir();
    SetAppDirForTesting(dir.path());
    ASSERT_EQ(databaseDir, dir.file(QStringLiteral("dane/Zelto/")));
    written.emplace_back(databaseDir, 0700);
    // The database is made from the installed template, which itself stays at 0644, as checked at
    // the end.
    ASSERT_TRUE(CreateDatabaseFromTemplate(databaseDir + QStringLiteral("firma.gdb"), nullptr, false));
    written.emplace_back(databaseDir + QStringLiteral("firma.gdb"), 0600);
    // Creating a database over an existing readable file must leave it at 0600.
    ASSERT_TRUE(CreateDatabaseFromTemplate(readableByOthers(QStringLiteral("zastapiona.gdb"))));
    written.emplace_back(dir.file(QStringLiteral("zastapiona.gdb")), 0600);

    // A company's own database, made when the company is chosen.
    config->setDatabaseCommon(false);
    auto w = makeWindow();
    FakeDatabase db;
    w->setDatabase(&db);
    dir.write(QStringLiteral("firma1/dane.txt"), "");
    DialogSeam::presetBoxAnswer(mrYes);
    // The answer Yes creates the company's database, as in the per-company test above.
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma1")));
    written.emplace_back(dir.file(QStringLiteral("firma1/firma.gdb")), 0600);

    // A printout to a PDF file, new and written over an older one.
    const QString script = dir.write(QStringLiteral("druk.scr"), "PAGE 0,0\r\nT=10,10|STR 'PIT-37'\r\n");
    for (const QString &pdf : {dir.file(QStringLiteral("wydruk.pdf")), readableByOthers(QStringLiteral("stary.pdf"))}) {
        TScriptPrinter printer;
        printer.setScriptFile(script);
        printer.Engine().setOutputMode(TMWPrintObject::omRecordOnly);
        printer.Engine().setShowProgress(false);
        printer.Print();
        ASSERT_TRUE(printer.Engine().WritePdf(pdf));
        written.emplace_back(pdf, 0600);
    }

    // A document's note saved as rich text and printed to a PDF file.
    {
        // An empty editor is enough; it is saved as a new file and over an existing readable one.
        TframeRTFEditor editor;
        ASSERT_TRUE(editor.SaveFile(dir.file(QStringLiteral("notatka.rtf"))));
        ASSERT_TRUE(editor.SaveFile(readableByOthers(QStringLiteral("stara.rtf"))));
        written.emplace_back(dir.file(QStringLiteral("notatka.rtf")), 0600);
        written.emplace_back(dir.file(QStringLiteral("stara.rtf")), 0600);
        TPrinterChoice choice;
        // Printing goes to the PDF printer, so the print asks a question, answered Yes, and a file
        // name, answered by the preset.
        choice.setCurrentPrinter(PdfPrinterName());
        editor.setPrinterChoice(&choice);
        DialogSeam::clear();
        DialogSeam::presetBoxAnswer(mrYes);
        DialogSeam::presetFileName(dir.file(QStringLiteral("notatka.pdf")));
        editor.PrintExecute();
        written.emplace_back(dir.file(QStringLiteral("notatka.pdf")), 0600);
    }

    for (const auto &[path, expected] : written) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        // On failure the message shows the actual mode in octal, for comparison with the expected
        // value.
        EXPECT_EQ(FileMode(path), expected) << path.toStdString() << " " << std::oct << FileMode(path);
    }
    // What is not the user's own is left as it was.
    EXPECT_EQ(FileMode(emptyDatabase), 0644);

    ::umask(savedMask);
    // qgetenv returns empty for an unset variable, so an empty saved data home is treated as unset
    // and removed.
    qputenv("PAPYRA_CONFIG_DIR", savedConfigDir);
    if (savedDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST_F(MainWindow, UnhandledErrorsGoToTheLogView)
{
    auto w = makeWindow();
    // Each unhandled error is logged in the factory's error log view and counts as handled; the
    // view is created but stays hidden.
    EXPECT_TRUE(w->LogUnhandledError(QStringLiteral("pierwszy")));
    EXPECT_TRUE(w->LogUnhandledError(QStringLiteral("drugi")));
    auto *log = qobject_cast<TfrmErrorLog *>(w->factory()->GetFormByClass(&TfrmErrorLog::staticMetaObject));
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(log->list()->topLevelItemCount(), 2);
    EXPECT_EQ(log->list()->topLevelItem(0)->text(1), QStringLiteral("drugi"));
    // The program's log handed over later: the view shows it, earlier entries included.
    TErrorLog programLog;
    programLog.Add(QStringLiteral("przy starcie"));
    // Handing over the program's log replaces what the view shows: afterwards it lists only that
    // log's entries, including the earlier "przy starcie".
    w->setErrorLog(&programLog);
    EXPECT_TRUE(w->LogUnhandledError(QStringLiteral("trzeci")));
    ASSERT_EQ(log->list()->topLevelItemCount(), 2);
    EXPECT_EQ(log->list()->topLevelItem(0)->text(1), QStringLiteral("trzeci"));
    EXPECT_EQ(log->list()->topLevelItem(1)->text(1), QStringLiteral("przy starcie"));
    // Detaching the log leaves the entries already shown in place.
    w->setErrorLog(nullptr);
    EXPECT_EQ(log->list()->topLevelItemCount(), 2);
    // Without a registered log view the caller falls back to a plain box.
    TZeltoFormList bare;
    // A form list without the built-in forms has no log view, so LogUnhandledError returns false
    // and the caller shows a box instead.
    TfrmVarko other(nullptr, config.get(), &bare, &links);
    EXPECT_FALSE(other.LogUnhandledError(QStringLiteral("x")));
}

TEST_F(MainWindow, ClosingSavesTheConfiguration)
{
    auto w = makeWindow();
    w->show();
    config->setSortBy(2);
    // Exiting closes the window and writes the configuration, which a fresh TVarkoConfig reads
    // back. The configuration's OnSelectDirectory handler is empty afterwards.
    w->action(QStringLiteral("actExit"))->Execute();
    EXPECT_FALSE(w->isVisible());
    TVarkoConfig reread(nullptr, dir.file(QStringLiteral("registry.ini")));
    EXPECT_EQ(reread.SortBy(), 2);
    EXPECT_FALSE(bool(config->OnSelectDirectory));
}

// The print windows' stand-in: the printer set-up answers as told and remembers what it
// was offered.
struct TSetupAnsweringUi : TPrintUi
{
    bool accept = true;
    TPrinterSettings answer;
    std::optional<TPrinterSettings> offered;
    void showPreview(TMWPrintObject &) override {}
    bool askPageRange(TMWPrintObject &, TPrintRequest &) override { return true; }
    void showProgress(TMWPrintObject &, const QString &, bool) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    // Records the settings the set-up was opened with, and replaces them with the answer only when
    // it is accepted.
    bool setupPrinter(TPrinterSettings &settings) override
    {
        offered = settings;
        if (accept)
            settings = answer;
        return accept;
    }
};

TEST_F(MainWindow, PrinterSetupIsKeptForEveryLaterPrint)
{
    // Each setting holds a printer name, a paper size, an orientation and a number of copies, the
    // four things compared after each case.
    const TPrinterSettings a5Landscape{PdfPrinterName(), QPageSize(QPageSize::A5), QPageLayout::Landscape, 3};
    const TPrinterSettings officeA4{QStringLiteral("Biuro"), QPageSize(QPageSize::A4), QPageLayout::Portrait, 2};
    struct Case
    {
        const char *name;
        std::vector<std::pair<bool, TPrinterSettings>> answers; // accepted?, what was chosen
        TPrinterSettings kept;
    };
    const std::vector<Case> cases = {
        {"one set-up", {{true, a5Landscape}}, a5Landscape},
        {"a later set-up replaces it", {{true, a5Landscape}, {true, officeA4}}, officeA4},
        {"a cancelled set-up changes nothing", {{true, officeA4}, {false, a5Landscape}}, officeA4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeWindow();
        TSetupAnsweringUi ui;
        TPrinterChoice choice;
        // The window's printer set-up works through this dialog and this printer choice.
        w->setPrintSetup({&ui, &choice});
        // Tracks what the next set-up should be opened with: the choice as the previous answer
        // left it.
        TPrinterSettings before = choice.settings();
        for (const auto &[accept, settings] : c.answers) {
            ui.accept = accept;
            ui.answer = settings;
            ui.offered.reset();
            w->action(QStringLiteral("actPrinterSetup"))->trigger();
            // The set-up opens on what is chosen so far.
            ASSERT_TRUE(ui.offered.has_value());
            EXPECT_EQ(*ui.offered, before);
            before = choice.settings();
        }
        // Only the last accepted answer is kept; a cancelled set-up leaves the previous choice.
        EXPECT_EQ(choice.settings(), c.kept);
        // A print made afterwards goes where the set-up said, as many times.
        TMWPrintObject engine;
        engine.SetPrinterChoice(&choice);
        EXPECT_EQ(engine.targetPrinter(), c.kept.printer);
        EXPECT_EQ(engine.copies(), c.kept.copies);
        QPrinter device;
        // The choice configures a QPrinter with the same paper, orientation and number of copies
        // that the engine uses.
        choice.setUp(device);
        EXPECT_EQ(device.pageLayout().pageSize().id(), c.kept.paper.id());
        EXPECT_EQ(device.pageLayout().orientation(), c.kept.orientation);
        EXPECT_EQ(device.copyCount(), c.kept.copies);
    }
}

TEST(BuiltInForms, RegisteredInTheFixedOrder)
{
    TZeltoFormList list;
    RegisterBuiltInForms(&list);
    QStringList classes;
    for (int i = 0; i < list.count(); ++i)
        classes << list.at(i)->className();
    // Windows of later layers join in between; these keep their relative order.
    const QStringList expected = {
        QStringLiteral("TZeltoBaseForm"), QStringLiteral("TfrmErrorLog"), QStringLiteral("TfrmHelp"),
        QStringLiteral("TfrmForms"), QStringLiteral("TfrmVarko"), QStringLiteral("TfrmVarkoConfig"),
        QStringLiteral("TfrmSearchForms"), QStringLiteral("TZeltoCalculatedForm"),
        QStringLiteral("TNIPForm"), QStringLiteral("TPitForm"), QStringLiteral("TPPForm"), QStringLiteral("TVatForm"),
        QStringLiteral("TOfficeForm"), QStringLiteral("TfrmVersionChecker"), QStringLiteral("TBankForm"),
        QStringLiteral("TPit2002Form"), QStringLiteral("TPit2008Form")};
    // Each class is searched for from just after the previous match, so other classes may appear
    // in between but the order may not change. For example, if TfrmHelp is at 5, TfrmForms must be
    // found at 6 or later.
    qsizetype at = 0;
    for (const QString &c : expected) {
        const qsizetype found = classes.indexOf(c, at);
        ASSERT_GE(found, at) << c.toStdString() << " in " << classes.join(QLatin1Char(' ')).toStdString();
        at = found + 1;
    }
    // Besides the order, several built-in forms are also reachable by a fixed ID.
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("Error Log"))->className(), QStringLiteral("TfrmErrorLog"));
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("Help Viewer"))->className(), QStringLiteral("TfrmHelp"));
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("Config"))->className(), QStringLiteral("TfrmVarkoConfig"));
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("Forms"))->className(), QStringLiteral("TfrmForms"));
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("Search Forms"))->className(), QStringLiteral("TfrmSearchForms"));
    EXPECT_EQ(list.FindInfoByID(QStringLiteral("{46ABDF7E-7D33-4449-BE5B-8E054477D5D0}"))->className(),
              QStringLiteral("TfrmVersionChecker"));
    EXPECT_EQ(list.FindInfoByClassName(QStringLiteral("TfrmVarko"))->Category, QStringLiteral("Application Main Form"));
}

// --- help view and action links -------------------------------------------------------------

class HelpView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // empty.html is what the view shows when created or when a page is missing;
        // Pomoc/Strona.html is in mixed case so that lookups in other cases can be tested.
        dir.write(QStringLiteral("help/empty.html"), "<html><body>pusta</body></html>");
        dir.write(QStringLiteral("Pomoc/Strona.html"), "<html><body>strona</body></html>");
        SetAppDirForTesting(dir.path());
    }
    void TearDown() override
    {
        SetAppDirForTesting(QString());
    }

    TTestDir dir;
    TActionLinkHandler links;
    // The desktop redirects the environment and the shell functions for each test and restores
    // them when the fixture is destroyed.
    TFakeDesktop desktop;
};

TEST_F(HelpView, CreatedOnTheEmptyPageWithoutAddressPart)
{
    TfrmHelp help(nullptr, &links);
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Pomoc"));
    // A new help view hides its address field but shows its toolbar.
    EXPECT_FALSE(help.AddressVisible());
    EXPECT_TRUE(help.ToolbarVisible());
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("help/empty.html")));
    // Creating the view registers its actRun command in the given registry; the lookup ignores
    // case and surrounding spaces.
    EXPECT_EQ(links.FindAction(QStringLiteral(" ACTRUN ")), help.actRun());
}

TEST_F(HelpView, DrukujPrintsThroughTheProgramsPrinterChoice)
{
    struct Case
    {
        const char *name;
        // registered chooses whether the choice comes through the program's print setup or is
        // handed to the view directly.
        bool registered; // the choice reaches the view through the program's print setup
        bool fileGiven;  // the PDF file name is answered, else the question is cancelled
    };
    const Case cases[] = {
        {"the choice handed to the view", false, true},
        {"the program's registered choice", true, true},
        {"no file name: nothing is written", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPrinterChoice choice;
        choice.setCurrentPrinter(PdfPrinterName());
        choice.setPaper(QPageSize(QPageSize::A5), QPageLayout::Landscape);
        std::optional<TPrintSetupRegistration> registration;
        // The registration exists only in the registered case and ends with the loop iteration.
        if (c.registered)
            registration.emplace(TPrintSetup{nullptr, &choice});
        TfrmHelp help(nullptr, &links);
        if (!c.registered)
            help.setPrinterChoice(&choice);
        help.setFileName(QStringLiteral("Pomoc/Strona.html"));
        const QString pdf = dir.file(QStringLiteral("strona.pdf"));
        QFile::remove(pdf);
        DialogSeam::clear();
        // An empty file name acts as cancelling the question, and then no PDF may appear.
        DialogSeam::presetFileName(c.fileGiven ? pdf : QString());
        auto *print = help.findChild<QToolButton *>(QStringLiteral("btnPrint"));
        ASSERT_NE(print, nullptr);
        print->click();
        QFile file(pdf);
        if (!c.fileGiven) {
            EXPECT_FALSE(file.exists());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-");
        // The chosen paper: A5 turned on its side, 210 x 148 mm = 595 x 420 points.
        file.seek(0);
        // Reads the page size from the PDF's MediaBox; A5 landscape is expected to come out as
        // about 595 by 420 points.
        const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                                                 .match(QString::fromLatin1(file.readAll()));
        ASSERT_TRUE(box.hasMatch());
        EXPECT_NEAR(box.captured(1).toDouble(), 595, 1);
        EXPECT_NEAR(box.captured(2).toDouble(), 420, 1);
    }
    DialogSeam::clear();
}

TEST_F(HelpView, FileNamesAndAddresses)
{
    TfrmHelp help(nullptr, &links);
    // A backslash name in lower case still finds Pomoc/Strona.html.
    help.setFileName(QStringLiteral("pomoc\\strona.html"));
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("Pomoc/Strona.html")));
    EXPECT_EQ(help.browser()->toPlainText(), QStringLiteral("strona"));
    // A missing page shows the empty page, while FileName keeps the name that was given.
    help.setFileName(QStringLiteral("help\\nie-ma.html"));
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("help/empty.html")));
    EXPECT_EQ(help.FileName(), QStringLiteral("help\\nie-ma.html"));
    // A web address is used unchanged (the desktop's browser shows it).
    PropertyText::setFromText(&help, QStringLiteral("url"), QStringLiteral("https://example.org/x"));
    EXPECT_EQ(desktop.urls, QStringList{QStringLiteral("https://example.org/x")});
    EXPECT_EQ(help.FileName(), QStringLiteral("https://example.org/x"));
    // History.
    help.setFileName(QStringLiteral("pomoc\\strona.html"));
    // Back and forward move through the pages shown in the view.
    help.actBackExecute();
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("help/empty.html")));
    help.actForwardExecute();
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("Pomoc/Strona.html")));
}

TEST_F(HelpView, ActRunStartsAProgramFromTheInstallation)
{
    TfrmHelp help(nullptr, &links);
    const QString program = dir.write(QStringLiteral("narzedzia/prog"), "");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // %APPPATH% becomes the application directory, the backslash path is matched to narzedzia/prog
    // whatever its case, the spaces around each part are trimmed, and the argument text is split
    // at spaces.
    const QString link = QStringLiteral("action:actRun, %APPPATH%\\Narzedzia\\Prog , --pomoc tak");
    dir.write(QStringLiteral("help/program.html"), "<html><body><a href=\"" + link.toUtf8() + "\">uruchom</a></body></html>");
    ASSERT_TRUE(ClickLink(help, QStringLiteral("help\\program.html")));
    // The program gets "--pomoc" and "tak" as two arguments and an empty working directory.
    EXPECT_EQ(desktop.started, QStringList{program + QStringLiteral("|--pomoc,tak|")});
    // The command's hint, which carried the parameter during the run, is empty again afterwards.
    EXPECT_EQ(help.actRun()->Hint(), QString());
    EXPECT_EQ(help.addressEdit()->text(), link);
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("help/program.html")));
}

TEST_F(HelpView, UpperCasePrefixIsInterceptedButRunsNothing)
{
    TfrmHelp help(nullptr, &links);
    int runs = 0;
    TAction a(QStringLiteral("actZrob"), QStringLiteral("x"), nullptr);
    QObject::connect(&a, &QAction::triggered, [&] { ++runs; });
    links.RegisterAction(&a);
    dir.write(QStringLiteral("help/wielkie.html"), "<html><body><a href=\"ACTION:actZrob\">zrob</a></body></html>");
    dir.write(QStringLiteral("help/male.html"), "<html><body><a href=\"  action:actZrob\">zrob</a></body></html>");
    // An upper-case "ACTION:" link is intercepted, so the page does not change, but it runs
    // nothing.
    ASSERT_TRUE(ClickLink(help, QStringLiteral("help\\wielkie.html")));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(help.CurrentAddress(), dir.file(QStringLiteral("help/wielkie.html")));
    // Leading spaces before a lower-case prefix are accepted, and the command runs.
    ASSERT_TRUE(ClickLink(help, QStringLiteral("help\\male.html")));
    EXPECT_EQ(runs, 1);
}

TEST_F(HelpView, ActionLinksRunOnlyFromTheProgramsOwnHelpPages)
{
    TTestDir elsewhere;
    const QByteArray page = "<html><body><a href=\"action:actZrob,tak\">zrob</a></body></html>";
    elsewhere.write(QStringLiteral("obca.html"), page);
    dir.write(QStringLiteral("help/wlasna.html"), page);
    dir.write(QStringLiteral("help/podrozdzial/wlasna.html"), page);
    // In the program directory, but not among its help pages.
    dir.write(QStringLiteral("Pomoc/linki.html"), page);
    // A page of the help folder that is a link to a page from elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.file(QStringLiteral("obca.html")), dir.file(QStringLiteral("help/dolaczona.html"))));

    // The three ways an action address can reach the view: a clicked page link, the address field,
    // or the FileName property.
    enum TRoute { viaLink, viaAddressField, viaFileName };
    const struct
    {
        const char *name;
        TRoute route;
        QString where; // the page with the link, or the address given
        bool runs;
    } cases[] = {
        {"a link of a help page", viaLink, QStringLiteral("help\\wlasna.html"), true},
        {"a link of a help page in a subfolder", viaLink, QStringLiteral("help/podrozdzial/wlasna.html"), true},
        {"a link of a page from elsewhere", viaLink, elsewhere.file(QStringLiteral("obca.html")), false},
        {"a link of a page from elsewhere reached through ..",
         viaLink, QStringLiteral("help/../../") + QDir(elsewhere.path()).dirName() + QStringLiteral("/obca.html"), false},
        {"a link of a page beside the help folder", viaLink, QStringLiteral("pomoc\\linki.html"), false},
        {"a link of a page the help folder only links to", viaLink, QStringLiteral("help\\dolaczona.html"), false},
        {"typed into the address field", viaAddressField, QStringLiteral("action:actZrob,tak"), false},
        {"assigned to FileName", viaFileName, QStringLiteral("action:actZrob,tak"), false},
        {"assigned to FileName with an address inside", viaFileName, QStringLiteral("action:actZrob,https://example.org/"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        TAction a(QStringLiteral("actZrob"), QStringLiteral("x"), nullptr);
        QObject::connect(&a, &QAction::triggered, [&] { ++runs; });
        TfrmHelp help(nullptr, &links);
        // The command is registered in the shared registry after the view is made, so it is
        // present for every route.
        links.RegisterAction(&a);
        switch (c.route) {
        case viaLink:
            ASSERT_TRUE(ClickLink(help, c.where)) << c.where.toStdString();
            break;
        case viaAddressField:
            help.setAddressVisible(true);
            help.show();
            help.addressEdit()->setText(c.where);
            QTest::mouseClick(help.findChild<QToolButton *>(QStringLiteral("btnGo")), Qt::LeftButton);
            break;
        case viaFileName:
            PropertyText::setFromText(&help, QStringLiteral("FileName"), c.where);
            break;
        }
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        // Whatever happened, the link led nowhere else.
        EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.join(u' ').toStdString();
    }
}

// actRun starts only a real file inside the installation; absolute paths, foreign files, ".."
// escapes, links out of it, missing files and web addresses start nothing.
TEST_F(HelpView, ActRunStartsOnlyWhatTheInstallationBrought)
{
    TTestDir elsewhere;
    const QString program = dir.write(QStringLiteral("narzedzia/prog"), "");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString foreign = elsewhere.write(QStringLiteral("pobrany"), "#!/bin/sh\n");
    QFile::setPermissions(foreign, QFile::permissions(foreign) | QFile::ExeOwner);
    // This name lies inside the installation but is a symbolic link to the system shell.
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), dir.file(QStringLiteral("narzedzia/powloka"))));
    const struct
    {
        QString parameter;
        QString started; // "" when nothing may start
    } cases[] = {
        {QStringLiteral("%apppath%\\narzedzia\\prog,--pomoc"), program + QStringLiteral("|--pomoc|")},
        {QStringLiteral("/bin/sh,-c \"touch /tmp/x\""), QString()},
        {foreign, QString()},
        {QStringLiteral("%apppath%\\..\\") + QDir(elsewhere.path()).dirName() + QStringLiteral("\\pobrany"), QString()},
        {QStringLiteral("%apppath%\\narzedzia\\powloka,-c \"touch /tmp/x\""), QString()},
        {QStringLiteral("%apppath%\\narzedzia\\brak"), QString()},
        {QStringLiteral("https://example.org/"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        desktop.started.clear();
        desktop.urls.clear();
        const QString link = QStringLiteral("action:actRun,") + c.parameter;
        dir.write(QStringLiteral("help/program.html"),
                  "<html><body><a href=\"" + link.toHtmlEscaped().toUtf8() + "\">uruchom</a></body></html>");
        TfrmHelp help(nullptr, &links);
        ASSERT_TRUE(ClickLink(help, QStringLiteral("help\\program.html")));
        EXPECT_EQ(desktop.started, c.started.isEmpty() ? QStringList() : QStringList{c.started});
        EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.join(u' ').toStdString();
    }
}

TEST(InstalledHelp, EveryCommandLinkOfTheInstalledPagesWorks)
{
    // The help pages as the build installs them beside the program.
    const QString appDir = qEnvironmentVariable("PAPYRA_APPDIR");
    ASSERT_FALSE(appDir.isEmpty());
    SetAppDirForTesting(appDir);
    TFakeDesktop desktop;
    TActionLinkHandler links;
    std::map<QString, int> runs;
    std::vector<std::unique_ptr<TAction>> commands;
    // The three commands the pages may use are registered, each with a counter of its runs.
    for (const char *name : {"actPrinterSetup", "actFileExecute", "actExit"}) {
        commands.push_back(std::make_unique<TAction>(QString::fromLatin1(name), QString(), nullptr));
        QObject::connect(commands.back().get(), &QAction::triggered, [&runs, name] { ++runs[QString::fromLatin1(name)]; });
        links.RegisterAction(commands.back().get());
    }
    const QDir help(appDir + QStringLiteral("/help"));
    // Captures the value of every href that starts with "action:", for each installed page.
    const QRegularExpression href(QStringLiteral("href=\"(action:[^\"]*)\""));
    QStringList followed;
    for (const QString &name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(help.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString link = m.next().captured(1);
            SCOPED_TRACE((name + u' ' + link).toStdString());
            runs.clear();
            desktop.urls.clear();
            desktop.started.clear();
            TfrmHelp view(nullptr, &links);
            // ClickLink is given the exact link, so each link of a page is clicked in turn rather
            // than only the first one.
            ASSERT_TRUE(ClickLink(view, QStringLiteral("help\\") + name, link));
            if (link.startsWith(QLatin1String("action:actRun,"))) {
                // The page it names opens in the desktop's browser.
                EXPECT_EQ(desktop.urls.size() + desktop.started.size(), 1);
                EXPECT_TRUE(runs.empty());
            } else {
                // mid(7) drops "action:"; the command is the first comma-separated part, trimmed,
                // and it must have run once.
                const QString command = link.mid(7).section(u',', 0, 0).trimmed();
                EXPECT_EQ(runs[command], 1);
            }
            followed << link.section(u',', 0, 0);
        }
    }
    followed.removeDuplicates();
    followed.sort();
    // Across all installed pages, exactly these four kinds of command link occur.
    EXPECT_EQ(followed, QStringList({QStringLiteral("action:actExit"), QStringLiteral("action:actFileExecute"),
                                     QStringLiteral("action:actPrinterSetup"), QStringLiteral("action:actRun")}));
    SetAppDirForTesting(QString());
}

TEST_F(HelpView, AbsolutePathsAreTakenAsTheyAre)
{
    TTestDir elsewhere;
    const QString page = elsewhere.write(QStringLiteral("Inne/Strona.html"), "<html><body>inna</body></html>");
    // The drive-letter form adds "C:", uses backslashes, and gets the directory and extension
    // cases wrong, yet it must still find the page.
    QString driveLetter = QStringLiteral("C:") + elsewhere.path() + QStringLiteral("inne/strona.HTML");
    driveLetter.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The same absolute path with the directory name in the wrong case.
    const QString wrongCase = elsewhere.path() + QStringLiteral("INNE/strona.html");

    enum TRoute { viaFileName, viaAddressField, viaLink };
    const struct
    {
        TRoute route;
        QString address;
        QString shown;
    } cases[] = {
        {viaFileName, page, page},
        {viaFileName, wrongCase, page},
        {viaFileName, driveLetter, page},
        {viaAddressField, page, page},
        {viaAddressField, driveLetter, page},
        {viaLink, page, page},
        {viaLink, wrongCase, page},
        {viaLink, driveLetter, page},
        // Relative names stay below the program directory.
        {viaFileName, QStringLiteral("pomoc\\strona.html"), dir.file(QStringLiteral("Pomoc/Strona.html"))},
        {viaAddressField, QStringLiteral("Pomoc/Strona.html"), dir.file(QStringLiteral("Pomoc/Strona.html"))},
    };
    for (const auto &c : cases) {
        TfrmHelp help(nullptr, &links);
        help.setAddressVisible(true);
        help.resize(600, 400);
        switch (c.route) {
        case viaFileName:
            PropertyText::setFromText(&help, QStringLiteral("FileName"), c.address);
            break;
        case viaAddressField:
            help.show();
            help.addressEdit()->setText(c.address);
            QTest::mouseClick(help.findChild<QToolButton *>(QStringLiteral("btnGo")), Qt::LeftButton);
            break;
        case viaLink: {
            dir.write(QStringLiteral("help/linki.html"),
                      "<html><body><a href=\"" + c.address.toHtmlEscaped().toUtf8() + "\">dalej</a></body></html>");
            help.setFileName(QStringLiteral("help\\linki.html"));
            help.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
            QTextBrowser *b = help.browser();
            const QPoint at = LinkPosition(b);
            ASSERT_FALSE(at.isNull()) << c.address.toStdString();
            QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        }
        EXPECT_EQ(help.CurrentAddress(), c.shown) << int(c.route) << " " << c.address.toStdString();
        // The page text tells which file was actually loaded: "inna" for the page elsewhere,
        // "strona" for the one in the program directory.
        EXPECT_EQ(help.browser()->toPlainText(), c.shown == page ? QStringLiteral("inna") : QStringLiteral("strona"))
            << int(c.route) << " " << c.address.toStdString();
    }
}

TEST(ActionLinks, RegistryRules)
{
    TActionLinkHandler links;
    QString seenHint;
    // The name has spaces around it; lookup trims it and ignores case.
    auto *a = new TAction(QStringLiteral(" actDrukuj "), QStringLiteral("Drukuj"), nullptr);
    a->setHint(QStringLiteral("podpowiedź"));
    QObject::connect(a, &QAction::triggered, [&] { seenHint = a->Hint(); });
    links.RegisterAction(a);
    // Registering the same action twice keeps one entry.
    links.RegisterAction(a);
    EXPECT_EQ(links.count(), 1);
    EXPECT_EQ(links.FindAction(QStringLiteral("ACTDRUKUJ")), a);
    // The text after the first comma, trimmed, becomes the action's hint while it runs; the
    // original hint comes back afterwards.
    EXPECT_TRUE(links.ExecuteLink(QStringLiteral(" action: actDrukuj , strona 2, kopia ")));
    EXPECT_EQ(seenHint, QStringLiteral("strona 2, kopia"));
    EXPECT_EQ(a->Hint(), QStringLiteral("podpowiedź"));
    // A bare command name without the prefix also runs, with an empty hint.
    EXPECT_TRUE(links.ExecuteLink(QStringLiteral("actDrukuj")));
    EXPECT_EQ(seenHint, QString());
    EXPECT_FALSE(links.ExecuteLink(QStringLiteral("action:actNieMa")));
    // An unknown command and an upper-case prefix both report false.
    EXPECT_FALSE(links.ExecuteLink(QStringLiteral("ACTION:actDrukuj")));

    // The hint comes back even when the command fails.
    QObject::disconnect(a, nullptr, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, [] { throw std::runtime_error("zepsute"); });
    // The exception leaves RunAction, and the hint is still put back.
    EXPECT_THROW(links.RunAction(a, QStringLiteral("param")), std::runtime_error);
    EXPECT_EQ(a->Hint(), QStringLiteral("podpowiedź"));

    delete a;
    // Deleting the action removes it from the registry, with no unregister call needed.
    EXPECT_EQ(links.count(), 0);
    EXPECT_EQ(links.FindAction(QStringLiteral("actDrukuj")), nullptr);
    auto *b = new TAction(QStringLiteral("actB"), QString(), nullptr);
    links.RegisterAction(b);
    links.UnregisterAction(b);
    EXPECT_EQ(links.FindAction(QStringLiteral("actB")), nullptr);
    delete b;
}

} // namespace

#include "test_main_window.moc"
