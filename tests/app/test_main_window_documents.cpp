// The road of a document through the running program's windows: the installed catalogue,
// the document list of the demo VAT statement, its form window, a real database, and a
// restart that finds everything again.

#include "app/action_links.h"
#include "app/built_in_forms.h"
#include "app/database_link.h"
#include "app/main_window.h"
#include "app/orderly_end.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "common/switches.h"
#include "common/shared_routines.h"
#include "common/configuration.h"
#include "documents/base_form.h"
#include "documents/document_services.h"
#include "editors/rtf_outline.h"
#include "editors/rtf_reader.h"
#include "editors/ui/document_note_editor.h"
#include "editors/ui/notepad_window.h"
#include "editors/ui/rich_edit.h"
#include "editors/ui/rtf_editor_panel.h"
#include "forms/form_factory.h"
#include "storage/document_database.h"
#include "storage/ui/document_form_provider.h"
#include "storage/ui/document_grid.h"
#include "storage/ui/search_view.h"
#include "storage/ui/document_list_view.h"

#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>

namespace {

// One run of the program: registry, main window, database module and its form factory.
class TProgramRun
{
public:
    // The members are built in the order they are declared, so the form list exists before the
    // provider gets its address, the provider before the database, and the database before the
    // link. Reordering the fields would hand these constructors pointers to objects not yet built.
    explicit TProgramRun(TVarkoConfig *config)
        : provider(nullptr, &forms)
        , database(nullptr, config, &provider)
        , link(&database)
    {
        // The built-in forms are registered before the main window is made, because the window is
        // handed this same form list.
        RegisterBuiltInForms(&forms);
        window = std::make_unique<TfrmVarko>(nullptr, config, &forms, &links);
        // The database link is handed over before show(). The first test expects the database to
        // be open as soon as this constructor returns, which is when the first showing has
        // happened.
        window->setDatabase(&link);
        window->show();
        // Making the window active and draining the event queue lets the work done at showing
        // finish before the constructor returns. Key clicks sent later then reach this window.
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // The window is destroyed first, while the link, database and provider it was given still
    // exist.
    ~TProgramRun() { window.reset(); }

    // Looks for the catalogue entry by its exact text at any depth of the tree and picks the first
    // match. A fatal assertion here leaves only this helper, so callers check list() or the view
    // afterwards.
    void select(const QString &entry)
    {
        const auto found = window->tree()->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << entry.toStdString();
        window->tree()->setCurrentItem(found.first());
        // The tree gets focus so that a Tab key sent to it afterwards starts from the tree.
        window->tree()->setFocus();
    }
    // Null whenever the current view is not a document list, for example the search view or the
    // notepad, so tests check it before use.
    TfrmForms *list() const { return qobject_cast<TfrmForms *>(window->currentView()); }

    // Runs what the user does in the form window once it is shown, then presses the key.
    void whenFormShown(std::function<void(TZeltoBaseForm *)> fill, int key = Qt::Key_F2)
    {
        // The timer is a child of the main window, so it is deleted with the window even if no
        // form ever shows.
        auto *timer = new QTimer(window.get());
        timer->setInterval(10);
        // It polls every 10 ms across the factory's windows and acts on the first visible base
        // form. Stopping the timer and deleting it later makes each arming act on one form only.
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, fill, key] {
            for (QWidget *w : provider.factory()->windows()) {
                auto *form = qobject_cast<TZeltoBaseForm *>(w);
                if (form && form->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    // The record of handled forms lets tests count how many forms were opened. The
                    // pointers are not owned.
                    shownForms << form;
                    fill(form);
                    // The form answers keys of its focused control, as when the user types.
                    QApplication::setActiveWindow(form);
                    // If nothing in the form has focus, focus is moved into it. If still nothing
                    // is focused, the form itself takes the key.
                    QWidget *target = QApplication::focusWidget();
                    if (!target || (target != form && !form->isAncestorOf(target))) {
                        form->setFocus();
                        target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
                    }
                    QTest::keyClick(target, Qt::Key(key));
                    return;
                }
            }
        });
        timer->start();
    }

    // Reads one column of the current list's grid, with whitespace collapsed. It needs list() to
    // be non-null. The tests read the document description from column 0, the type from column 1
    // and the short note from column 3.
    QStringList rows(int column = 0) const
    {
        QStringList out;
        TFormsGridModel *model = list()->grid()->gridModel();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->cellText(r, column).simplified();
        return out;
    }

    TZeltoFormList forms;
    TActionLinkHandler links;
    TDocumentFormProvider provider;
    TFormsDatabase database;
    TVarkoDatabaseLink link;
    std::unique_ptr<TfrmVarko> window;
    // Filled by whenFormShown, one entry per form it handled, in the order they showed.
    QList<TZeltoBaseForm *> shownForms;
};

class DocumentsInTheProgram : public ::testing::Test
{
protected:
    // Clears the command-line switches so that a switch such as /LDG set by another test does not
    // carry over. The registry file and the database both live in the test's temporary directory.
    // One common database is used, and cancelling a document asks no question unless a test turns
    // confirmation on.
    void SetUp() override
    {
        SetCommandLineParameters({});
        config = std::make_unique<TVarkoConfig>(nullptr, dir.file(QStringLiteral("registry.ini")));
        config->setDatabasePath(dir.path());
        config->setDatabaseCommon(true);
        config->setConfirmCancelDocument(false);
    }

    // The directory is declared before the configuration, so the configuration is destroyed first,
    // while its files still exist.
    TTestDir dir;
    std::unique_ptr<TVarkoConfig> config;
};

} // namespace

// One program run creates, edits, copies, annotates and deletes documents. A second run on the
// same configuration then finds them.
TEST_F(DocumentsInTheProgram, CreateEditCopyAnnotateDeleteAndFindThemAfterARestart)
{
    {
        // The block ends this run, destroying its window and database before the restart below
        // opens the same files again.
        TProgramRun run(config.get());
        // The first showing opened the database, made from the shipped empty one.
        EXPECT_TRUE(run.database.IsOpen());
        EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("firma.gdb"))));

        run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
        ASSERT_NE(run.list(), nullptr);
        EXPECT_EQ(run.list()->informationLabel()->text(), QStringLiteral("W tym folderze nie ma żadnych dokumentów!"));
        // Tab from the tree reaches the grid; Insert there makes a new document.
        QTest::keyClick(run.window->tree(), Qt::Key_Tab);
        ASSERT_TRUE(run.list()->grid()->hasFocus());
        EXPECT_TRUE(run.list()->keyHints()->isVisible());
        // The description column is built from field 2 and field 4. "Handel Żak" and "2026" give
        // the row "Handel Żak 2026", and the type column shows the list's entry name.
        run.whenFormShown([](TZeltoBaseForm *form) {
            form->SetFieldText(2, QStringLiteral("Handel Żak"));
            form->SetFieldText(4, QStringLiteral("2026"));
            form->SetFieldText(10, QStringLiteral("1000.00"));
        });
        // Insert opens an empty form. The armed timer fills it and presses F2, which stores it as
        // the only row.
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        ASSERT_EQ(run.shownForms.size(), 1);
        EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Handel Żak 2026")});
        EXPECT_EQ(run.rows(1), QStringList{QStringLiteral("Zestawienie VAT za miesiąc")});
        EXPECT_EQ(run.list()->informationLabel()->text(), QStringLiteral("W tym folderze znajduje się tylko jeden dokument."));

        // Enter opens it with its values; the change goes into the same row.
        QString opened;
        // The stored amount "1000.00" reads back as "1000", with "230" in field 11. Renaming field
        // 2 then changes the same row rather than adding one.
        run.whenFormShown([&opened](TZeltoBaseForm *form) {
            // The stored amount and the tax the form computed from it when it was saved.
            opened = form->GetFieldText(10) + QLatin1Char('/') + form->GetFieldText(11);
            form->SetFieldText(2, QStringLiteral("Handel Żak i Syn"));
        });
        QTest::keyClick(run.list()->grid(), Qt::Key_Return);
        EXPECT_EQ(opened, QStringLiteral("1000/230"));
        EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Handel Żak i Syn 2026")});

        // A copy with a changed year, a note, and Esc on a new one adds nothing.
        run.whenFormShown([](TZeltoBaseForm *form) { form->SetFieldText(4, QStringLiteral("2027")); });
        // Button 4 opens a copy of the current document. With its year changed to 2027 it is
        // stored as a second row, and the original stays.
        run.list()->button(4)->click();
        EXPECT_EQ(run.rows(), (QStringList{QStringLiteral("Handel Żak i Syn 2026"), QStringLiteral("Handel Żak i Syn 2027")}));
        // The next input dialog is answered with OK and this text. Ctrl+N asks for the short note
        // of the current row, which later shows in column 3.
        DialogSeam::presetInput(true, QStringLiteral("wysłane"));
        QTest::keyClick(run.list()->grid(), Qt::Key_N, Qt::ControlModifier);
        // With confirmation off, Escape leaves the new form without a question, so the count stays
        // at two.
        run.whenFormShown([](TZeltoBaseForm *) {}, Qt::Key_Escape);
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        EXPECT_EQ(run.list()->informationLabel()->text(), QStringLiteral("Ten folder zawiera 2 dokumenty"));

        // A third one, then deleted after the question.
        run.whenFormShown([](TZeltoBaseForm *form) { form->SetFieldText(2, QStringLiteral("Do usunięcia")); });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        ASSERT_EQ(run.rows().size(), 3);
        // Selects the row to delete by its place among the current descriptions.
        run.list()->grid()->setCurrentRow(run.rows().indexOf(QStringLiteral("Do usunięcia")));
        // The delete question is answered Yes in advance, so Delete removes the row at once.
        DialogSeam::presetBoxAnswer(mrYes);
        QTest::keyClick(run.list()->grid(), Qt::Key_Delete);
        EXPECT_EQ(run.rows().size(), 2);
        // Closing the window before the block ends mirrors a user quitting before the restart.
        run.window->close();
    }

    // The next start finds both documents, with the note, also through the search.
    TProgramRun again(config.get());
    again.select(QStringLiteral("Zestawienie VAT za miesiąc"));
    ASSERT_NE(again.list(), nullptr);
    EXPECT_EQ(again.rows(), (QStringList{QStringLiteral("Handel Żak i Syn 2026"), QStringLiteral("Handel Żak i Syn 2027")}));
    EXPECT_TRUE(again.rows(3).contains(QStringLiteral("wysłane")));
    // Typing "2027" in the search view's description box and pressing Return leaves only the copy
    // with that year.
    again.select(QStringLiteral("Wyszukiwanie dokumentów"));
    auto *search = qobject_cast<TfrmSearchForms *>(again.window->currentView());
    ASSERT_NE(search, nullptr);
    search->descriptionEdit()->setFocus();
    QTest::keyClicks(search->descriptionEdit(), QStringLiteral("2027"));
    QTest::keyClick(search->descriptionEdit(), Qt::Key_Return);
    ASSERT_EQ(search->grid()->gridModel()->rowCount(), 1);
    EXPECT_EQ(search->grid()->gridModel()->cellText(0, 0).simplified(), QStringLiteral("Handel Żak i Syn 2027"));
    // The category entry lists the same documents and offers no new one.
    again.select(QStringLiteral("Wszystkie dokumenty VAT"));
    EXPECT_EQ(again.rows().size(), 2);
    EXPECT_FALSE(again.list()->button(1)->isEnabled());
}

// Two program runs side by side, each with its own registry file and database directory, check
// that every view follows its own window's database.
TEST_F(DocumentsInTheProgram, TheViewsOfAMainWindowWorkOnItsOwnDatabase)
{
    // A second program run beside the first, with its database in a directory of its own.
    const QString otherDir = dir.file(QStringLiteral("druga"));
    QDir().mkpath(otherDir);
    TVarkoConfig otherConfig(nullptr, dir.file(QStringLiteral("druga.ini")));
    otherConfig.setDatabasePath(otherDir);
    otherConfig.setDatabaseCommon(true);
    otherConfig.setConfirmCancelDocument(false);
    TProgramRun first(config.get());
    // The second run's database is made in the subdirectory "druga", apart from the first one's.
    TProgramRun second(&otherConfig);
    ASSERT_TRUE(first.database.IsOpen());
    ASSERT_TRUE(second.database.IsOpen());

    const QString entry = QStringLiteral("Zestawienie VAT za miesiąc");
    first.select(entry);
    second.select(entry);
    ASSERT_NE(first.list(), nullptr);
    ASSERT_NE(second.list(), nullptr);
    EXPECT_EQ(first.list()->database(), &first.database);
    EXPECT_EQ(second.list()->database(), &second.database);
    // A document made through the first window's list is in its database only.
    first.whenFormShown([](TZeltoBaseForm *form) { form->SetFieldText(2, QStringLiteral("Tylko w pierwszej")); });
    QTest::keyClick(first.list()->grid(), Qt::Key_Insert);
    EXPECT_EQ(first.rows(), QStringList{QStringLiteral("Tylko w pierwszej")});
    // FormShow reloads the second list from its own database, which stays empty: no rows and no
    // records.
    second.list()->FormShow();
    EXPECT_EQ(second.rows(), QStringList());
    EXPECT_EQ(second.database.DataSet().recordCount(), 0);

    // The search view, made later, gets its window's database too.
    second.select(QStringLiteral("Wyszukiwanie dokumentów"));
    auto *search = qobject_cast<TfrmSearchForms *>(second.window->currentView());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->database(), &second.database);

    // A database handed over later reaches the views already made; none empties their lists.
    second.window->setDatabase(nullptr);
    EXPECT_EQ(search->database(), nullptr);
    second.select(entry);
    EXPECT_EQ(second.list()->database(), nullptr);
    EXPECT_EQ(second.rows(), QStringList());
    // Handing the second window the first run's link redirects its existing views to the first
    // database. After a reload the second list shows the first run's document, and the first list
    // keeps its database.
    second.window->setDatabase(&first.link);
    EXPECT_EQ(search->database(), &first.database);
    EXPECT_EQ(second.list()->database(), &first.database);
    second.list()->FormShow();
    EXPECT_EQ(second.rows(), QStringList{QStringLiteral("Tylko w pierwszej")});
    EXPECT_EQ(first.list()->database(), &first.database);
}

// A directory named like the database file stands in the way, so opening the database at the first
// showing fails.
TEST_F(DocumentsInTheProgram, ADatabaseThatCannotBeOpenedIsSaidAtFirstShowing)
{
    // A directory where the database file should be: the open fails with a Polish message.
    QDir(dir.path()).mkpath(QStringLiteral("firma.gdb"));
    TProgramRun run(config.get());
    EXPECT_FALSE(run.database.IsOpen());
    // The failure is reported in a message box with the caption "Uwaga!" and text mentioning the
    // database. On failure the text is printed.
    ASSERT_FALSE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(DialogSeam::shownBoxes().last().caption, QStringLiteral("Uwaga!"));
    EXPECT_TRUE(DialogSeam::shownBoxes().last().text.contains(QStringLiteral("bazy danych"))) << DialogSeam::shownBoxes().last().text.toStdString();
    // The list stays empty and its commands do nothing.
    run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
    EXPECT_EQ(run.rows().size(), 0);
    // With no open database the list has no rows and button 2 is disabled.
    EXPECT_FALSE(run.list()->button(2)->isEnabled());
}

// Without a common database every company directory has its own database. Choosing a company whose
// database cannot be opened switches back to the standard one in the main database path.
TEST_F(DocumentsInTheProgram, EachCompanyGetsItsOwnDatabaseAndABrokenOneFallsBackToTheStandard)
{
    // The first database opened is still the standard one in the test directory, and it gets the
    // "Standardowy" document.
    config->setDatabaseCommon(false);
    config->setCompanyName(QStringLiteral("Firma 1"));
    TProgramRun run(config.get());
    ASSERT_TRUE(run.database.IsOpen());
    run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
    ASSERT_NE(run.list(), nullptr);
    // Adds one document through Insert with only field 2 filled, stored by the default F2.
    auto addOne = [&run](const QString &name) {
        run.whenFormShown([name](TZeltoBaseForm *form) { form->SetFieldText(2, name); });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
    };
    addOne(QStringLiteral("Standardowy"));
    EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Standardowy")});

    // A company directory without a database: after the question it gets one made from
    // the shipped empty database, and the list shows that company's (no) documents.
    const QString company = dir.file(QStringLiteral("firma1"));
    QDir().mkpath(company);
    // Clearing the recorded boxes first makes the question found here belong to this selection.
    // The preset Yes lets the program create the company database.
    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrYes);
    config->SelectCompanyDirectory(company);
    EXPECT_TRUE(QFileInfo(company + QStringLiteral("/firma.gdb")).isFile());
    ASSERT_TRUE(run.database.IsOpen());
    // The database path may end in a separator, so it is trimmed before comparing with the company
    // directory.
    EXPECT_EQ(ExcludeTrailingBackslash(run.database.DatabasePath()), company);
    EXPECT_EQ(run.rows(), QStringList());
    addOne(QStringLiteral("Firmowy"));
    EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Firmowy")});

    // A company whose database file is damaged: the warning, then the standard database again.
    dir.write(QStringLiteral("firma2/firma.gdb"), "to nie jest baza danych");
    DialogSeam::clear();
    config->SelectCompanyDirectory(dir.file(QStringLiteral("firma2")));
    ASSERT_FALSE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(DialogSeam::shownBoxes().last().text,
              QStringLiteral("Nie mogę otworzyć wybranej bazy danych!\r\nPrzełączam się do standardowej bazy danych."));
    ASSERT_TRUE(run.database.IsOpen());
    EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Standardowy")});

    // Back in the first company its own document is there.
    DialogSeam::clear();
    // This time the company database exists, so no box is shown, and its own document is listed.
    config->SelectCompanyDirectory(company);
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(run.rows(), QStringList{QStringLiteral("Firmowy")});
}

// The program is ended from inside an open, half-filled form. The form must hide at once, nothing
// may be stored, no question may be asked, and the main window must close.
TEST_F(DocumentsInTheProgram, EndingFromOutsideAbandonsTheOpenDocumentAndClosesInOrder)
{
    TProgramRun run(config.get());
    run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
    ASSERT_NE(run.list(), nullptr);
    bool hiddenAtOnce = false;
    run.whenFormShown(
        [&run, &hiddenAtOnce](TZeltoBaseForm *form) {
            form->SetFieldText(2, QStringLiteral("Niedokończony"));
            // Called while the form is still shown, so hiddenAtOnce records whether the end hides
            // the form before control comes back here.
            EndProgramInOrder(run.window.get());
            hiddenAtOnce = !form->isVisible();
        },
        Qt::Key_Escape);
    QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
    // The dialog loops the end left behind are reset for the tests that follow.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_TRUE(ProgramEndRequested());
    // Nothing half-filled was stored, nobody was asked, and the main window closed.
    EXPECT_EQ(run.rows(), QStringList());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_FALSE(run.window->isVisible());
}

TEST_F(DocumentsInTheProgram, NotesSurviveSaveEditCopyAndRestartAndEscAsksBeforeStoring)
{
    // RTF source with a code page and hex escapes. It is compared only as an exact string after
    // each save, copy and restart.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 Notatka o zwrocie \\'b3\\'f3d\\'9f}");
    // The three things each check reads from a form: the document note, the note of field 10, and
    // the text of field 2.
    struct TSeen
    {
        QString comment, fieldComment, name;
    };
    auto seen = [](TZeltoBaseForm *form) {
        return TSeen{form->Comment(), form->GetFieldComment(10), form->GetFieldText(2)};
    };
    // With confirmation on, Escape on a form asks whether to keep the changes.
    config->setConfirmCancelDocument(true);
    {
        TProgramRun run(config.get());
        run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
        ASSERT_NE(run.list(), nullptr);
        run.whenFormShown([&rtf](TZeltoBaseForm *form) {
            form->SetFieldText(2, QStringLiteral("Z notatkami"));
            form->setComment(rtf);
            // A note attached to field 10 alone, separate from the document note set just above.
            form->SetFieldComment(10, QStringLiteral("100_CRLF200"));
        });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        ASSERT_EQ(run.rows().size(), 1);
        DialogSeam::presetInput(true, QStringLiteral("krótka notatka"));
        QTest::keyClick(run.list()->grid(), Qt::Key_N, Qt::ControlModifier);

        // Opened again: both notes are there; saved unchanged, they stay.
        TSeen edited;
        run.whenFormShown([&](TZeltoBaseForm *form) { edited = seen(form); });
        QTest::keyClick(run.list()->grid(), Qt::Key_Return);
        EXPECT_EQ(edited.comment, rtf);
        EXPECT_EQ(edited.fieldComment, QStringLiteral("100_CRLF200"));

        // A copy carries the document's notes.
        TSeen copied;
        run.whenFormShown([&](TZeltoBaseForm *form) {
            copied = seen(form);
            form->SetFieldText(2, QStringLiteral("Kopia"));
        });
        run.list()->button(4)->click();
        EXPECT_EQ(copied.comment, rtf);
        EXPECT_EQ(copied.fieldComment, QStringLiteral("100_CRLF200"));
        ASSERT_EQ(run.rows().size(), 2);

        // Esc asks; "Tak" stores the document, "Nie" stores nothing.
        struct TEsc
        {
            int answer;
            const char *name;
            int rows;
        } escapes[] = {{mrYes, "Po Esc zapisany", 3}, {mrNo, "Po Esc porzucony", 3}};
        for (const TEsc &e : escapes) {
            // Cleared each round so exactly one box, the question for this form, is expected.
            DialogSeam::clear();
            DialogSeam::presetBoxAnswer(e.answer);
            // The element is captured by reference. The array outlives the loop, and the lambda
            // runs within this round's key click.
            run.whenFormShown([&e](TZeltoBaseForm *form) { form->SetFieldText(2, QString::fromUtf8(e.name)); },
                              Qt::Key_Escape);
            QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
            ASSERT_EQ(DialogSeam::shownBoxes().size(), 1) << e.name;
            EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Zatwierdzić ewentualne zmiany?"));
            EXPECT_EQ(run.rows().size(), e.rows) << e.name;
        }
        EXPECT_TRUE(run.rows().contains(QStringLiteral("Po Esc zapisany")));
        EXPECT_FALSE(run.rows().contains(QStringLiteral("Po Esc porzucony")));
        run.window->close();
    }

    // After a restart every note reads back from the database.
    config->setConfirmCancelDocument(false);
    TProgramRun again(config.get());
    again.select(QStringLiteral("Zestawienie VAT za miesiąc"));
    ASSERT_NE(again.list(), nullptr);
    const QStringList names = again.rows();
    for (const QString &name : {QStringLiteral("Z notatkami"), QStringLiteral("Kopia")}) {
        const int row = names.indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // The row is chosen by name because the order after the restart is read from the list, not
        // assumed.
        again.list()->grid()->setCurrentRow(row);
        TSeen reopened;
        // Escape leaves each reopened form unchanged, so reading the notes stores nothing.
        again.whenFormShown([&](TZeltoBaseForm *form) { reopened = seen(form); }, Qt::Key_Escape);
        // Focus is put back on the grid before Return, since the form that just closed may have
        // left it elsewhere.
        again.list()->grid()->setFocus();
        QTest::keyClick(again.list()->grid(), Qt::Key_Return);
        EXPECT_EQ(reopened.name, name);
        EXPECT_EQ(reopened.comment, rtf) << name.toStdString();
        EXPECT_EQ(reopened.fieldComment, QStringLiteral("100_CRLF200")) << name.toStdString();
    }
    // The short note belongs to its row: the original keeps it, the copy starts without.
    EXPECT_EQ(again.rows(3).at(names.indexOf(QStringLiteral("Z notatkami"))), QStringLiteral("krótka notatka"));
    EXPECT_EQ(again.rows(3).at(names.indexOf(QStringLiteral("Kopia"))), QString());
}

namespace {

// The note as its outline (paragraphs and runs), "" when it is no RTF.
QString noteOutline(const QString &rtf)
{
    // The RTF is parsed into a fresh document, and its text and formatting are compared rather
    // than the RTF source. An empty result means the text did not parse.
    QTextDocument document;
    return ReadRtfText(rtf, &document) ? RtfOutline(&document) : QString();
}

// The note editor window of a form, once it shows.
TfrmEdytor *shownNoteEditor(TZeltoBaseForm *form)
{
    // Searches the form's children at any depth. Null means no note editor is visible.
    for (TfrmEdytor *editor : form->findChildren<TfrmEdytor *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Each character becomes one key event with an unknown key code and that character as its text, so
// letters without a key code of their own are typed too.
void typeText(QWidget *target, const QString &text)
{
    // Polish letters go in as key events with their text, as a Polish keyboard sends them.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// The note typed in the note editor, with bold and colour, must come back with the same runs after
// saving, copying, a restart and opening from the search view.
TEST_F(DocumentsInTheProgram, NoteTypedInTheNoteEditorSurvivesSaveRestartCopyAndSearch)
{
    // Installs the note editor for forms. It is removed at the end with an empty factory so later
    // tests run without it.
    RegisterDocumentNoteEditor();
    QString typed;
    {
        TProgramRun run(config.get());
        run.select(QStringLiteral("Zestawienie VAT za miesiąc"));
        ASSERT_NE(run.list(), nullptr);
        bool editorSeen = false;
        run.whenFormShown([&](TZeltoBaseForm *form) {
            form->SetFieldText(2, QStringLiteral("Z notatką"));
            // The note action is looked up by its object name. A failed assertion here only leaves
            // the lambda, and editorSeen stays false for the check after the key click.
            QAction *note = form->findChild<QAction *>(QStringLiteral("actNote"));
            ASSERT_NE(note, nullptr);
            ASSERT_TRUE(note->isEnabled());
            // The user types in the note editor: plain words, bold Polish ones, a red one.
            QTimer::singleShot(0, form, [&editorSeen, form] {
                TfrmEdytor *notes = shownNoteEditor(form);
                ASSERT_NE(notes, nullptr);
                editorSeen = true;
                // Opened from a form, the editor is in its field mode rather than the standalone
                // notepad mode.
                EXPECT_TRUE(notes->FieldEditMode());
                // The window manager makes the shown editor the active window.
                QApplication::setActiveWindow(notes);
                TZELTORichEdit *editor = notes->frame()->Editor();
                editor->setFocus();
                typeText(editor, QStringLiteral("Zwrot: "));
                // Ctrl+B before and after the Polish words makes only the middle run bold.
                QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
                typeText(editor, QStringLiteral("zażółć gęślą"));
                QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
                QComboBox *colors = notes->frame()->colorList();
                const int red = colors->findText(QStringLiteral("Czerwony"));
                // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
                // pick, so it is emitted by hand to apply the colour.
                colors->setCurrentIndex(red);
                emit colors->activated(red);
                typeText(editor, QStringLiteral(" jaźń"));
                // Saving closes the editor and hands the note to the form. The form is then stored
                // by the F2 that whenFormShown sends.
                notes->frame()->action(QStringLiteral("actSave"))->trigger();
            });
            note->trigger();
        });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        ASSERT_TRUE(editorSeen);
        EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
        ASSERT_EQ(run.rows().size(), 1);

        // Opened again, the note is there as typed.
        run.whenFormShown([&typed](TZeltoBaseForm *form) { typed = form->Comment(); });
        QTest::keyClick(run.list()->grid(), Qt::Key_Return);
        const QString outline = noteOutline(typed);
        // Three runs are expected: plain black text, the bold Polish words, and the red word after
        // them. On failure the whole outline is printed.
        EXPECT_TRUE(outline.contains(QStringLiteral("bold=0 italic=0 underline=0 strike=0 color=#000000 text=\"Zwrot: \"")))
            << outline.toStdString();
        EXPECT_TRUE(outline.contains(QStringLiteral("bold=1 italic=0 underline=0 strike=0 color=#000000 text=\"zażółć gęślą\"")))
            << outline.toStdString();
        EXPECT_TRUE(outline.contains(QStringLiteral("bold=0 italic=0 underline=0 strike=0 color=#FF0000 text=\" jaźń\"")))
            << outline.toStdString();

        // A copy carries it.
        QString copied;
        run.whenFormShown([&copied](TZeltoBaseForm *form) {
            copied = form->Comment();
            form->SetFieldText(2, QStringLiteral("Kopia z notatką"));
        });
        run.list()->button(4)->click();
        EXPECT_EQ(noteOutline(copied), outline);
        ASSERT_EQ(run.rows().size(), 2);
        run.window->close();
    }

    // After a restart both documents open with the note, also from the search view, and the
    // note editor shows it.
    TProgramRun again(config.get());
    again.select(QStringLiteral("Wyszukiwanie dokumentów"));
    auto *search = qobject_cast<TfrmSearchForms *>(again.window->currentView());
    ASSERT_NE(search, nullptr);
    search->descriptionEdit()->setFocus();
    QTest::keyClicks(search->descriptionEdit(), QStringLiteral("notatk"));
    QTest::keyClick(search->descriptionEdit(), Qt::Key_Return);
    ASSERT_EQ(search->grid()->gridModel()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        search->grid()->setCurrentRow(row);
        QString reopened;
        QString shown;
        again.whenFormShown(
            [&](TZeltoBaseForm *form) {
                reopened = form->Comment();
                // Queued before the note action is triggered, so it reads the editor's plain text
                // once it shows and closes it with Escape. The form is then left with Escape as
                // well.
                QTimer::singleShot(0, form, [&shown, form] {
                    if (TfrmEdytor *notes = shownNoteEditor(form)) {
                        shown = notes->frame()->Editor()->toPlainText();
                        QTest::keyClick(notes, Qt::Key_Escape);
                    }
                });
                form->findChild<QAction *>(QStringLiteral("actNote"))->trigger();
            },
            Qt::Key_Escape);
        // Button 1 of the search view opens the document of the current row in its form.
        search->button(1)->click();
        EXPECT_EQ(noteOutline(reopened), noteOutline(typed)) << row;
        // The plain text joins the three runs without their formatting.
        EXPECT_EQ(shown, QStringLiteral("Zwrot: zażółć gęślą jaźń")) << row;
    }
    DocumentServices::SetNoteEditorFactory({});
}

// The notepad catalogue entry opens an editor embedded in the main window, with its information
// panel. It saves typed text as RTF, and Escape leaves it open.
TEST_F(DocumentsInTheProgram, TheNotepadOpensFromTheCatalogue)
{
    TProgramRun run(config.get());
    run.select(QStringLiteral("Notatnik"));
    auto *notepad = qobject_cast<TfrmEdytor *>(run.window->currentView());
    ASSERT_NE(notepad, nullptr);
    EXPECT_FALSE(notepad->isWindow());
    // The catalogue entry shows the information panel.
    EXPECT_TRUE(notepad->FilePanelVisible());
    EXPECT_TRUE(notepad->FilePanel()->isVisible());
    // A letter written in it is saved as RTF; Esc does not close the view.
    TZELTORichEdit *editor = notepad->frame()->Editor();
    editor->setFocus();
    typeText(editor, QStringLiteral("Szanowni Państwo"));
    // Escape in the embedded editor must not close the view, as the next check shows.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(notepad->isVisible());
    // The next file dialog returns a name without an extension. The save adds ".rtf", so "list"
    // becomes "list.rtf".
    DialogSeam::presetFileName(dir.file(QStringLiteral("list")));
    notepad->frame()->action(QStringLiteral("actSave"))->trigger();
    QTextDocument saved;
    QFile file(dir.file(QStringLiteral("list.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reading the file back checks that it is RTF whose plain text is the typed letter.
    ASSERT_TRUE(TRtfReader().read(file.readAll(), &saved));
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("Szanowni Państwo"));
    EXPECT_TRUE(notepad->isVisible());
}

TEST_F(DocumentsInTheProgram, ALedgerCompanyChosenByTypingChangesTheStripAndItsDatabase)
{
    // Mazovia company list: "Łódź" is 9C A2 64 A6.
    auto record = [](const QByteArray &name, const QByteArray &directory) {
        QByteArray r(103, '\0');
        r[0] = char(name.size());
        r.replace(1, name.size(), name);
        r[32] = char(directory.size());
        r.replace(33, directory.size(), directory);
        return r.left(103);
    };
    dir.write(QStringLiteral("ldg/SPISFIRM.DAT"), record("Alfa", "ALFA") + record("Kowalski \x9C\xA2\x64\xA6", "KOWAL"));
    // The chosen company's directory exists but holds no database, which is what makes the program
    // ask below.
    QDir().mkpath(dir.file(QStringLiteral("ldg/KOWAL")));
    SetCommandLineParameters({QStringLiteral("/LDG")});
    config->setDatabaseCommon(false);
    config->setLDGPath(dir.file(QStringLiteral("ldg")));
    config->setLDGPL(1);
    SetVarkoConfig(config.get());
    // The destructor resets the global configuration and the switches even when a fatal assertion
    // leaves the test early.
    struct TRestore
    {
        ~TRestore()
        {
            SetVarkoConfig(nullptr);
            SetCommandLineParameters({});
        }
    } restore;
    {
        TProgramRun run(config.get());
        run.select(QStringLiteral("Wybierz firmę..."));
        QWidget *view = run.window->currentView();
        ASSERT_NE(view, nullptr);
        // The company list is found by its object name inside the company view.
        auto *grid = view->findChild<QWidget *>(QStringLiteral("Lista"));
        ASSERT_NE(grid, nullptr);
        const QString before = run.window->companyLabel()->text();
        // Tab from the company node goes to the company list.
        run.window->tree()->setFocus();
        QTest::keyClick(run.window->tree(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), grid);

        DialogSeam::clear();
        // No is answered in advance to the question about a missing database, so no database file
        // is made.
        DialogSeam::presetBoxAnswer(mrNo);
        grid->setFocus();
        // Typing the first letters picks the matching company, here the second record rather than
        // "Alfa". The status strip then shows its name and directory.
        QTest::keyClicks(grid, QStringLiteral("kow"));
        EXPECT_NE(run.window->companyLabel()->text(), before);
        EXPECT_EQ(run.window->companyLabel()->text(), QStringLiteral(" Bieżąca firma: Kowalski Łódź, Katalog: KOWAL"));
        EXPECT_EQ(config->CompanyName(), QStringLiteral("Kowalski Łódź"));
        // One database per company: the company has none yet, so the program asks.
        QStringList shown;
        for (const TShownBox &box : DialogSeam::shownBoxes())
            shown << box.text;
        // Exactly one box is expected. On failure the texts of all shown boxes are printed, joined
        // by "|".
        ASSERT_EQ(DialogSeam::shownBoxes().size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(DialogSeam::shownBoxes().first().text.startsWith(QStringLiteral("W katalogu firmy Kowalski Łódź")));
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("ldg/KOWAL/firma.gdb"))));
    }
}

// The PIT declarations of the installed catalogue: each opened from its document list,
// filled, computed and stored there, and all three found again in the list of the year.
TEST_F(DocumentsInTheProgram, PitDeclarationsAreStoredInTheirListsAndTheYearsList)
{
    TProgramRun run(config.get());
    const struct
    {
        const char *entry;
        QList<QPair<int, QString>> fields;
        const char *row;
        const char *type;
        int computed;
        const char *value;
    } declarations[] = {
        {"PIT-11 (2007)",
         {{1, QStringLiteral("123-456-32-18")}, {4, QStringLiteral("2007")}, {12, QStringLiteral("Kowalska")},
          {25, QStringLiteral("36000")}, {26, QStringLiteral("1335")}},
         "Kowalska 2007", "PIT-11 Informacja o dochodach oraz pobranych zaliczkach", 27, "34665"},
        {"PIT-28 (2007)",
         {{1, QStringLiteral("123-456-32-18")}, {4, QStringLiteral("2007")}, {7, QStringLiteral("Żółtowski")},
          {312, QStringLiteral("10000")}, {412, QStringLiteral("10000.60")}},
         "Żółtowski 2007", "PIT-28 Zeznanie o wysokości przychodu i ryczałtu", 31, "20001"},
        {"PIT-5 (2007)",
         {{1, QStringLiteral("123-456-32-18")}, {4, QStringLiteral("03-2007")}, {6, QStringLiteral("Żółtowski")},
          {19, QStringLiteral("36000")}, {20, QStringLiteral("12000")}, {34, QStringLiteral("2400")}},
         "Żółtowski 03-2007", "PIT-5 Deklaracja o zaliczce miesięcznej", 47, "3531.46"},
    };
    for (const auto &d : declarations) {
        // Labels any failure inside this round with the declaration's entry.
        SCOPED_TRACE(d.entry);
        run.select(QString::fromUtf8(d.entry));
        ASSERT_NE(run.list(), nullptr);
        // Tab from the tree puts focus on the grid, which receives the Insert below.
        QTest::keyClick(run.window->tree(), Qt::Key_Tab);
        // The fields are copied so the lambda owns them by value.
        const auto fields = d.fields;
        run.whenFormShown([fields](TZeltoBaseForm *form) {
            for (const auto &[number, value] : fields)
                form->SetFieldText(number, value);
        });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        // The description combines a name field with the year or period field. For PIT-5,
        // "Żółtowski" and "03-2007" give "Żółtowski 03-2007".
        EXPECT_EQ(run.rows(), QStringList{QString::fromUtf8(d.row)});
        EXPECT_EQ(run.rows(1), QStringList{QString::fromUtf8(d.type)});
        // The stored document holds what the form computed when it was saved.
        QString computed;
        const int number = d.computed;
        // The stored declaration is reopened and left with Escape, so reading the computed field
        // changes nothing.
        run.whenFormShown([&computed, number](TZeltoBaseForm *form) { computed = form->GetFieldText(number); }, Qt::Key_Escape);
        QTest::keyClick(run.list()->grid(), Qt::Key_Return);
        EXPECT_EQ(computed, QString::fromUtf8(d.value));
    }
    // The year's list gathers the three declarations stored above, one from each list.
    run.select(QStringLiteral("Wszystkie PIT za 2007"));
    EXPECT_EQ(run.rows().size(), 3);
    run.window->close();
}

// The bank and tax-office forms of the installed catalogue: each opened from its document
// list, filled, computed and stored there, and found again in its category's list.
TEST_F(DocumentsInTheProgram, BankAndTaxOfficeFormsAreStoredInTheirLists)
{
    TProgramRun run(config.get());
    const struct
    {
        const char *entry;
        QList<QPair<int, QString>> fields;
        const char *row;
        const char *type;
        int computed;
        const char *value;
        const char *categoryList;
    } documents[] = {
        {"Polecenie przelewu / wpłata gotówkowa",
         {{1, QStringLiteral("Spółdzielnia Mieszkaniowa")}, {3, QStringLiteral("61109010140000071219812874")},
          {6, QStringLiteral("1234.56")}, {7, QStringLiteral("27114020040000300201355387")}, {8, QStringLiteral("Jan Żółtowski")},
          {10, QStringLiteral("Czynsz 05/2026")}},
         "Spółdzielnia Mieszkaniowa 1234,56", "Polecenie przelewu / wpłata gotówkowa", 20,
         "jedentysiąc dwieścietrzydzieścicztery zł pięćdziesiątsześć gr", "Wszystkie dokumenty bankowe"},
        {"Deklaracja VAT-7",
         {{1, QStringLiteral("526-025-02-74")}, {4, QStringLiteral("5")}, {5, QStringLiteral("2008")},
          {9, QStringLiteral("Kowalski, Jan, 01.01.1970")}, {17, QStringLiteral("10000.49")}},
         "Kowalski, Jan, 01.01.1970 05/2008", "Deklaracja VAT-7", 18, "2200", "Wszystkie dokumenty VAT"},
        {"Zgłoszenie NIP-2",
         {{7, QStringLiteral("Żółtowski i Syn Sp. z o.o.")}, {9, QStringLiteral("123456785")},
          {42, QStringLiteral("61109010140000071219812874")}},
         "Żółtowski i Syn Sp. z o.o. 123456785", "Zgłoszenie NIP-2", 42, "61 1090 1014 0000 0712 1981 2874",
         "Wszystkie zgłoszenia NIP"},
    };
    // Each round works like the PIT loop, then also checks the category list for the stored row.
    for (const auto &d : documents) {
        SCOPED_TRACE(d.entry);
        run.select(QString::fromUtf8(d.entry));
        ASSERT_NE(run.list(), nullptr);
        QTest::keyClick(run.window->tree(), Qt::Key_Tab);
        const auto fields = d.fields;
        run.whenFormShown([fields](TZeltoBaseForm *form) {
            for (const auto &[number, value] : fields)
                form->SetFieldText(number, value);
        });
        QTest::keyClick(run.list()->grid(), Qt::Key_Insert);
        EXPECT_EQ(run.rows(), QStringList{QString::fromUtf8(d.row)});
        EXPECT_EQ(run.rows(1), QStringList{QString::fromUtf8(d.type)});
        QString computed;
        const int number = d.computed;
        run.whenFormShown([&computed, number](TZeltoBaseForm *form) { computed = form->GetFieldText(number); }, Qt::Key_Escape);
        QTest::keyClick(run.list()->grid(), Qt::Key_Return);
        EXPECT_EQ(computed, QString::fromUtf8(d.value));
        // The category entry lists the document just stored among its rows.
        run.select(QString::fromUtf8(d.categoryList));
        EXPECT_TRUE(run.rows().contains(QString::fromUtf8(d.row))) << d.categoryList;
    }
    run.window->close();
}
