/*
 * Checks the configuration view, TfrmVarkoConfig, over a TVarkoConfig kept in an INI file inside a
 * temporary directory. The tests cover its Polish captions and collapsible panels, and how it
 * fills its controls from the configuration without writing anything back. They also check that
 * the first change copies every control back at once, where each browse button starts, and that
 * the restart button saves and starts the program again. Controls are found either by caption,
 * through the helpers below, or by object name with findChild. Folder dialogs answer through
 * DialogSeam presets, and the restart goes through the StartProcess function, which the test
 * replaces and then restores together with the global command-line parameters.
 */
#include "app/configuration_view.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "common/switches.h"
#include "common/configuration.h"
#include "test_support.h"
#include "widgets/category_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Searches every QRadioButton below the view for an exact caption match and returns the first one
// found, or nullptr when none matches. The tests dereference the result directly, so a caption
// must match character for character.
QRadioButton *radio(QWidget *view, const QString &caption)
{
    for (QRadioButton *r : view->findChildren<QRadioButton *>()) {
        if (r->text() == caption)
            return r;
    }
    return nullptr;
}

// Works like radio() but over QCheckBox children; nullptr when no check box has exactly this
// caption.
QCheckBox *check(QWidget *view, const QString &caption)
{
    for (QCheckBox *c : view->findChildren<QCheckBox *>()) {
        if (c->text() == caption)
            return c;
    }
    return nullptr;
}

// Collects label texts first and then the texts of every QAbstractButton (radio, check, push and
// tool buttons alike). A caption is therefore found whichever kind of widget shows it. Order does
// not matter, because callers only use contains().
QStringList texts(QWidget *view)
{
    QStringList out;
    for (QLabel *l : view->findChildren<QLabel *>())
        out << l->text();
    for (QAbstractButton *b : view->findChildren<QAbstractButton *>())
        out << b->text();
    return out;
}

} // namespace

// Checks the window title and every caption, and that the three category panels start collapsed
// and open and close one at a time.
TEST(ConfigView, CaptionsAndCollapsedPanels)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("r.ini")));
    TfrmVarkoConfig view(nullptr, &config);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Konfiguracja programu"));
    const QStringList all = texts(&view);
    // contains() compares whole strings, so the trailing spaces in "Import danych " and
    // "Pojedyncze kliknięcie rozwija gałęzie drzewka " must stay exactly as the view writes them.
    for (const char *expected :
         {"Ustawienia ogólne", "Ustawienia bazy danych", "Import danych ", "Wyjście z dokumentu klawiszem ESC wymaga potwierdzenia",
          "Pojedyncze kliknięcie rozwija gałęzie drzewka ", "Przypominaj o wyborze firmy podczas pracy z parametrem /LDG",
          "Sortuj wprowadzane dokumenty według:", "opisu formularza", "daty wprowadzenia", "typu formularza",
          "Lokalizacja bazy danych:", "wspólna baza danych", "osobne bazy dla poszczególnych firm LDG", "Adres sieciowy serwera:",
          "Nazwa użytkownika:", "Hasło dostępu do bazy:", "Ścieżka dostępu do LDG_ZX", "Standard polskich znaków:", "Mazovia",
          "CP-852", "Ścieżka dostępu do programu OKTAN'2000", "Zapisz i restartuj program"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    // The introduction is matched as one label text, including the two spaces after "potrzeb.".
    EXPECT_TRUE(all.contains(QStringLiteral(
        "Zmieniając poniższe opcje możesz dostosować sposób pracy programu do swoich potrzeb.  Po dokonaniu zmian wyjdź z "
        "programu i uruchom go ponownie, aby zmiany zostały uaktywnione. Kliknij panel, aby go rozwinąć lub zwinąć z "
        "powrotem.")));

    // All three panels start collapsed, before the view is even shown.
    for (TCategoryPanel *p : {view.panelGeneral(), view.panelDatabase(), view.panelImport()})
        EXPECT_TRUE(p->isCollapsed());
    view.show();
    // A click on the database panel's title opens only that panel; the general panel stays
    // collapsed. A second click closes it again.
    QTest::mouseClick(view.panelDatabase()->titleButton(), Qt::LeftButton);
    EXPECT_FALSE(view.panelDatabase()->isCollapsed());
    EXPECT_TRUE(view.panelGeneral()->isCollapsed());
    QTest::mouseClick(view.panelDatabase()->titleButton(), Qt::LeftButton);
    EXPECT_TRUE(view.panelDatabase()->isCollapsed());
    auto *password = view.findChild<QLineEdit *>(QStringLiteral("edDatabasePassword"));
    ASSERT_TRUE(password);
    // The password field is found by object name, and its echo mode must hide what is typed.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

// Filling the view from the configuration must not trigger the copy-back, but the first change the
// user makes copies every control into the configuration, not just the one that changed.
TEST(ConfigView, FillsWithoutCopyingBackAndCopiesEveryChangeAtOnce)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("r.ini"));
    TVarkoConfig config(nullptr, store);
    // The radios map "opisu formularza" to 0, "daty wprowadzenia" to 1 and "typu formularza" to 2,
    // as the later checks show; 5 has no radio.
    config.setSortBy(5);  // an unknown order shows as the first
    // Only code page 2 maps to the CP-852 radio, so 7 checks Mazovia.
    config.setLDGPL(7);   // any code page but 2 is Mazovia
    config.setDatabaseCommon(false);
    config.setServerName(QStringLiteral("serwer"));
    TfrmVarkoConfig view(nullptr, &config);
    EXPECT_TRUE(radio(&view, QStringLiteral("opisu formularza"))->isChecked());
    EXPECT_TRUE(radio(&view, QStringLiteral("Mazovia"))->isChecked());
    EXPECT_TRUE(radio(&view, QStringLiteral("osobne bazy dla poszczególnych firm LDG"))->isChecked());
    // Both out-of-range values survive construction, which proves that filling the controls did
    // not write back.
    EXPECT_EQ(config.SortBy(), 5);
    EXPECT_EQ(config.LDGPL(), 7);

    check(&view, QStringLiteral("Wyjście z dokumentu klawiszem ESC wymaga potwierdzenia"))->setChecked(true);
    EXPECT_TRUE(config.ConfirmCancelDocument());
    // Ticking a single check box copies all controls: the sort order 5 becomes 0 (first radio) and
    // the code page 7 becomes 1 (Mazovia), although neither control was touched.
    EXPECT_EQ(config.SortBy(), 0); // every control is copied back, the sort order too
    EXPECT_EQ(config.LDGPL(), 1);
    // The third sort radio writes 2 straight away, without any save step.
    radio(&view, QStringLiteral("typu formularza"))->setChecked(true);
    EXPECT_EQ(config.SortBy(), 2);
    radio(&view, QStringLiteral("CP-852"))->setChecked(true);
    EXPECT_EQ(config.LDGPL(), 2);
    radio(&view, QStringLiteral("wspólna baza danych"))->setChecked(true);
    EXPECT_TRUE(config.DatabaseCommon());
    auto *server = view.findChild<QLineEdit *>(QStringLiteral("edServerName"));
    // The field is cleared and typed into key by key; the configuration follows each edit, ending
    // with the whole typed text.
    server->clear();
    QTest::keyClicks(server, QStringLiteral("biuro:3050"));
    EXPECT_EQ(config.ServerName(), QStringLiteral("biuro:3050"));
    EXPECT_FALSE(QFile::exists(store)); // the registry is written when the main window closes
}

// Each browse button opens its folder dialog at the field's text, or at the field's default when
// the text is empty, and copies a non-empty answer into the configuration.
TEST(ConfigView, BrowseButtonsStartAtTheTextOrTheirDefault)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("r.ini")));
    // An empty database path, together with the cleared field, makes the dialog start at AppDir().
    config.setDatabasePath(QString());
    config.setOktan2KPath(QStringLiteral("/stary/program"));
    TfrmVarkoConfig view(nullptr, &config);
    view.findChild<QLineEdit *>(QStringLiteral("edDatabasePath"))->clear();

    // presetFolder decides what the next folder dialog returns; lastBrowseStart reports the folder
    // it was opened at.
    DialogSeam::presetFolder(QStringLiteral("/dane/bazy"));
    view.findChild<QToolButton *>(QStringLiteral("edDatabasePathBrowse"))->click();
    EXPECT_EQ(DialogSeam::lastBrowseStart(), AppDir());
    EXPECT_EQ(config.DatabasePath(), QStringLiteral("/dane/bazy"));

    DialogSeam::presetFolder(QString()); // cancelled: nothing changes
    // With the field still holding "/stary/program", the dialog opens there, and the cancelled
    // answer leaves the configured path unchanged.
    view.findChild<QToolButton *>(QStringLiteral("edOktan2KPathBrowse"))->click();
    EXPECT_EQ(DialogSeam::lastBrowseStart(), QStringLiteral("/stary/program"));
    EXPECT_EQ(config.Oktan2KPath(), QStringLiteral("/stary/program"));

    // An empty LDG field makes the dialog start at TVarkoConfig::defaultLDGPath().
    view.findChild<QLineEdit *>(QStringLiteral("edLDGPath"))->clear();
    DialogSeam::presetFolder(QStringLiteral("/ldg"));
    view.findChild<QToolButton *>(QStringLiteral("edLDGPathBrowse"))->click();
    EXPECT_EQ(DialogSeam::lastBrowseStart(), TVarkoConfig::defaultLDGPath());
    EXPECT_EQ(config.LDGPath(), QStringLiteral("/ldg"));
}

// The restart button must save the configuration before starting the new process, pass the same
// parameters and working directory, and close the view.
TEST(ConfigView, RestartSavesStartsWithTheSameParametersAndCloses)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("r.ini"));
    TVarkoConfig config(nullptr, store);
    // The second parameter contains a space; the test expects it to reach the new process as one
    // unchanged list element.
    SetCommandLineParameters({QStringLiteral("/LDG"), QStringLiteral("/FORMS:/home/ja/moje formularze/forms.xml")});
    QString program;
    QStringList parameters;
    QString workingDir;
    // The original function is kept for restoring. The replacement captures locals by reference,
    // so it must not outlive this test.
    auto saved = TfrmVarkoConfig::StartProcess;
    TfrmVarkoConfig::StartProcess = [&](const QString &p, const QStringList &a, const QString &w) {
        program = p;
        parameters = a;
        workingDir = w;
        // The new instance reads what the view entered.
        TVarkoConfig fresh(nullptr, store);
        EXPECT_EQ(fresh.SortBy(), 1);
        return true;
    };
    {
        // The view lives in an inner scope, so it is destroyed before StartProcess and the
        // parameters are put back.
        TfrmVarkoConfig view(nullptr, &config);
        view.show();
        radio(&view, QStringLiteral("daty wprowadzenia"))->setChecked(true);
        view.findChild<QPushButton *>(QStringLiteral("btnRestart"))->click();
        // After the click the view is no longer visible.
        EXPECT_FALSE(view.isVisible());
    }
    TfrmVarkoConfig::StartProcess = saved;
    SetCommandLineParameters({});
    // The new instance is this same executable, started in the application directory.
    EXPECT_EQ(program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(parameters, (QStringList{QStringLiteral("/LDG"), QStringLiteral("/FORMS:/home/ja/moje formularze/forms.xml")}));
    EXPECT_EQ(workingDir, AppDir());
}
