// The backup window in the running program: reached from the installed catalogue, it backs
// the database up, and after a document changed, restores it as it was, with the safety
// copy beside the database.

#include "backup_test_support.h"

#include "app/action_links.h"
#include "app/built_in_forms.h"
#include "app/database_link.h"
#include "app/main_window.h"

#include "backup/removable_media.h"
#include "backup/ui/backup_window.h"

#include "common/registry.h"
#include "common/switches.h"
#include "common/user_interface.h"
#include "common/configuration.h"
#include "forms/form_factory.h"
#include "storage/document_database.h"
#include "storage/document_record.h"
#include "storage/ui/document_form_provider.h"

#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kDemoForm = QStringLiteral("{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}");

// Builds the main window the way the program does. The fields are declared in the order the
// constructor's initializers need: provider takes the address of forms, database the address of
// provider, link the address of database. Reordering them would hand out pointers to objects not
// yet constructed.
class TProgramRun
{
public:
    explicit TProgramRun(TVarkoConfig *config)
        : provider(nullptr, &forms)
        , database(nullptr, config, &provider)
        , link(&database)
    {
        // The built-in forms go into the list the provider already points at, before the window is
        // created with that same list.
        RegisterBuiltInForms(&forms);
        window = std::make_unique<TfrmVarko>(nullptr, config, &forms, &links);
        window->setDatabase(&link);
        window->resize(1000, 700);
        window->show();
        // Lets show and the first layout pass finish before any test looks at widgets.
        QApplication::processEvents();
    }
    // The window is released in the destructor body, which runs before any field is destroyed, so
    // it goes before the link, database and provider it was given.
    ~TProgramRun() { window.reset(); }

    TZeltoFormList forms;
    TActionLinkHandler links;
    TDocumentFormProvider provider;
    TFormsDatabase database;
    TVarkoDatabaseLink link;
    std::unique_ptr<TfrmVarko> window;
};

// Text of the most recently recorded message box, or an empty string when none was shown, so
// assertions on it never index an empty list.
QString lastBoxText()
{
    return DialogSeam::shownBoxes().isEmpty() ? QString() : DialogSeam::shownBoxes().last().text;
}

} // namespace

// Walks the whole round trip: save a document, open the backup view from the catalogue tree, pick
// a target folder, back up, change the document, pick the same folder as source, restore, and find
// the first field value back under the same record id.
TEST(BackupWindow, BackUpChangeADocumentRestoreAndFindItAsItWas)
{
    // Starts from an empty set of command-line switches, so switches left by another test cannot
    // change how the window behaves.
    SetCommandLineParameters({});
    TTestDir dir;
    const QString dataDir = dir.file(QStringLiteral("dane"));
    const QString stick = dir.file(QStringLiteral("pendrive"));
    QDir().mkpath(dataDir);
    QDir().mkpath(stick);
    // The configuration is kept in a file inside the temporary directory, and the database path
    // points at a fresh empty folder there.
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    config.setDatabasePath(dataDir);
    config.setDatabaseCommon(true);
    TProgramRun run(&config);
    ASSERT_TRUE(run.database.IsOpen());

    TDocumentRecord document(kDemoForm, QStringLiteral("VAT"));
    document.setCompany(run.database.GetCompanyCode());
    document.LoadFieldValues(QStringLiteral("1=stare"));
    ASSERT_TRUE(run.database.SaveDocument(&document, true));
    // The id is read from the data set's current position right after the first save; later steps
    // locate and re-read the document by this id.
    const int id = run.database.DataSet().currentID();
    ASSERT_GT(id, 0);

    // Matches the caption exactly at any depth of the tree; making it current is what swaps the
    // main window's view to the backup view.
    const auto found = run.window->tree()->findItems(QStringLiteral("Archiwizacja danych"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << "no catalogue entry";
    run.window->tree()->setCurrentItem(found.first());
    QApplication::processEvents();
    auto *view = qobject_cast<TfrmBackup *>(run.window->currentView());
    ASSERT_NE(view, nullptr);
    // Embedded in the main window, the view uses the program's own database and hides its exit
    // button.
    EXPECT_EQ(view->database(), &run.database);
    EXPECT_FALSE(view->ExitButton()->isVisible()) << "nothing to leave inside the main window";
    // Nothing chosen yet: the first removable medium, else the home directory.
    EXPECT_EQ(view->edTarget()->text(), DefaultBackupDirectory());

    // The target is picked with the folder browser and remembered at once.
    DialogSeam::presetFolder(stick);
    // The seam answers the folder browser with the preset folder instead of opening a dialog. The
    // browse must start from the default directory, and the chosen folder is already in the
    // registry key before the window closes.
    QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("btnTarget")), Qt::LeftButton);
    EXPECT_EQ(view->edTarget()->text(), stick);
    EXPECT_EQ(DialogSeam::lastBrowseStart(), DefaultBackupDirectory());
    TRegistry registry;
    ASSERT_TRUE(registry.openKeyReadOnly(TfrmBackup::RegistryKey()));
    EXPECT_EQ(registry.readString(QStringLiteral("edTarget.Text")), stick);

    // The preset answer confirms the box the backup shows; the result is checked as firma.cab in
    // the target, with the database still open afterwards.
    DialogSeam::presetBoxAnswer(mrOk);
    QTest::mouseClick(view->BackupButton(), Qt::LeftButton);
    EXPECT_EQ(lastBoxText(), QStringLiteral("Archiwizacja danych zakończona!"));
    EXPECT_EQ(DialogSeam::shownBoxes().last().kind, bkInformation);
    EXPECT_TRUE(QFileInfo::exists(stick + QStringLiteral("/firma.cab")));
    ASSERT_TRUE(run.database.IsOpen());

    // The user changes the document.
    ASSERT_TRUE(run.database.DataSet().locate(id));
    // The record is located first and then saved with the flag false; reading it back by the same
    // id shows the new value, so the stored document itself was changed.
    document.LoadFieldValues(QStringLiteral("1=nowe"));
    ASSERT_TRUE(run.database.SaveDocument(&document, false));
    TFormTexts texts;
    ASSERT_TRUE(run.database.DataSet().readTexts(id, texts));
    ASSERT_EQ(texts.FieldValues, QStringLiteral("1=nowe"));

    DialogSeam::presetFolder(stick);
    // The source is chosen through the browser the same way as the target.
    QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("btnSource")), Qt::LeftButton);
    EXPECT_EQ(view->edSource()->text(), stick);
    DialogSeam::presetBoxAnswer(mrOk);
    QTest::mouseClick(view->RestoreButton(), Qt::LeftButton);
    // Only the start of the text is compared because the restore message goes on after its first
    // sentence; the full text is printed on failure.
    EXPECT_TRUE(lastBoxText().startsWith(QStringLiteral("Przywracanie danych zakończone!"))) << lastBoxText().toStdString();

    ASSERT_TRUE(run.database.IsOpen());
    ASSERT_TRUE(run.database.DataSet().readTexts(id, texts));
    EXPECT_EQ(texts.FieldValues, QStringLiteral("1=stare"));
    // Restoring leaves exactly one safety copy of the replaced data in the data directory.
    EXPECT_EQ(SafetyCopies(dataDir).size(), 1);

    // The panel titles fold and unfold their panels.
    EXPECT_TRUE(view->BackupPanel()->isVisible());
    // Each click on the title toggles the panel, so two clicks bring it back.
    QTest::mouseClick(view->BackupPanelTitle(), Qt::LeftButton);
    EXPECT_FALSE(view->BackupPanel()->isVisible());
    QTest::mouseClick(view->BackupPanelTitle(), Qt::LeftButton);
    EXPECT_TRUE(view->BackupPanel()->isVisible());

    // Another window reads the directories back.
    TfrmBackup second;
    // A fresh window, not embedded, reads both remembered directories back in FormShow.
    second.FormShow();
    EXPECT_EQ(second.edSource()->text(), stick);
    EXPECT_EQ(second.edTarget()->text(), stick);
}

// A file with the backup's name holding plain text is used as the source: the restore must show an
// error box carrying the reader's message, and the one saved document must survive.
TEST(BackupWindow, AFailedRestoreSaysWhyAndTheDocumentsStayAsTheyAre)
{
    SetCommandLineParameters({});
    TTestDir dir;
    const QString dataDir = dir.file(QStringLiteral("dane"));
    QDir().mkpath(dataDir);
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    config.setDatabasePath(dataDir);
    config.setDatabaseCommon(true);
    TProgramRun run(&config);
    ASSERT_TRUE(run.database.IsOpen());
    TDocumentRecord document(kDemoForm, QStringLiteral("VAT"));
    document.setCompany(run.database.GetCompanyCode());
    document.LoadFieldValues(QStringLiteral("1=jedyne"));
    ASSERT_TRUE(run.database.SaveDocument(&document, true));
    dir.write(QStringLiteral("zla/firma.cab"), "to nie jest archiwum");

    // Here the view stands alone, is given the database directly, and its restore button is
    // clicked through the widget rather than the mouse.
    TfrmBackup view;
    view.setDatabase(&run.database);
    view.FormShow();
    view.edSource()->setText(dir.file(QStringLiteral("zla")));
    DialogSeam::presetBoxAnswer(mrOk);
    view.RestoreButton()->click();
    ASSERT_FALSE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(DialogSeam::shownBoxes().last().kind, bkError);
    EXPECT_TRUE(lastBoxText().contains(QStringLiteral("nie jest archiwum"))) << lastBoxText().toStdString();
    EXPECT_TRUE(run.database.IsOpen());
    // One record, as before the restore, shows the data was left untouched.
    EXPECT_EQ(run.database.DataSet().recordCount(), 1);
}

// The backup window works from the keyboard alone: Tab walks its controls in reading
// order; as a window of its own, Esc closes it.
TEST(BackupWindow, KeyboardAlone)
{
    SetCommandLineParameters({});
    TfrmBackup view;
    view.resize(640, 480);
    view.FormShow();
    view.show();
    // The window is made active so key events reach it; if nothing has focus yet, the source field
    // takes it so the Tab walk has a starting point.
    QApplication::setActiveWindow(&view);
    if (!QApplication::focusWidget())
        view.edSource()->setFocus();
    QApplication::processEvents();
    SaveScreenshot(&view, QStringLiteral("backup"));
    ExpectTabWalkInReadingOrder(&view, "TfrmBackup");
    // Esc is sent to whichever widget holds focus after the walk, and the standalone window must
    // close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}
