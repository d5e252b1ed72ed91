// The person window as the user meets it: the list, search by typing, the refused letter
// with its sound, confirming and cancelling with the keys; the earlier forms program's list.

#include "import/import_dialogs.h"
#include "import/ui/ask_year_months_dialog.h"
#include "import/ui/earlier_forms_dialog.h"
#include "import/ui/import_windows.h"
#include "import/ui/select_employee_dialog.h"
#include "import/ui/select_importer_dialog.h"
#include "import/ui/select_ledger_directory_dialog.h"

#include "test_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Drives the import windows through Qt's test tools, the way a keyboard user would. Each test
// fills a window, then queues its keystrokes on a zero-delay timer, because the modal call
// (choose() or ImportDialogs::Pick) does not return until the window closes. The queued code runs
// inside that modal loop and stores what it sees in locals captured by reference, and the test
// checks them after the call returns. rowsOf builds two-column rows: the text, then its index as a
// string.
QList<QStringList> rowsOf(const QStringList &names)
{
    QList<QStringList> rows;
    for (int i = 0; i < names.size(); ++i)
        rows.append({names[i], QString::number(i)});
    return rows;
}

// Types into the window once it is shown modally, then runs the check and the closing key.
void whenShown(TfrmSelectEmployee &window, std::function<void()> act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop started
    // by choose(), so act() finds the window on screen.
    QTimer::singleShot(0, &window, [&window, act] {
        // Making the window active first lets key clicks reach it and lets the hasFocus check on
        // the search box hold.
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        act();
    });
    // A key that went astray must not leave the test waiting for ever.
    QTimer::singleShot(5000, &window, &QDialog::reject);
}

} // namespace

TEST(SelectEmployeeWindow, SearchByTypingAndTheRefusedLetter)
{
    TfrmSelectEmployee window;
    // The trailing double spaces are part of the names, and the search below depends on them.
    window.setRows(QString(), rowsOf({QStringLiteral("Adam Ola  "), QStringLiteral("Kowalski Jan  "),
                                      QStringLiteral("Łucja Ewa  "), QStringLiteral("Nowak Łucja  ")}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wybierz..."));
    EXPECT_EQ(window.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwisko i imię"));
    // The hidden second column holds the index text that rowsOf put there.
    EXPECT_TRUE(window.grid()->isColumnHidden(1));
    EXPECT_EQ(window.currentRow(), 0);
    // Counts refusals; the number of signals is checked after the window closes.
    QSignalSpy sounds(&window, &TfrmSelectEmployee::questionSound);
    int chosen = -2;
    QString searchAfterRefusal;
    whenShown(window, [&] {
        // Typed in the list, a letter goes to the search box: "ł" finds a name holding it
        // anywhere, in any case.
        QTest::sendKeyEvent(QTest::Click, window.grid(), Qt::Key_unknown, QStringLiteral("ł"), Qt::NoModifier);
        EXPECT_EQ(window.searchBox()->text(), QStringLiteral("ł"));
        EXPECT_TRUE(window.searchBox()->hasFocus());
        // Row 2 is the first name holding "ł" in either case: "Łucja Ewa  ".
        EXPECT_EQ(window.currentRow(), 2);
        // The search becomes "łUCJA  ". "Łucja Ewa  " no longer matches, because " Ewa" follows
        // its "Łucja", so the cursor moves on to row 3.
        QTest::keyClicks(window.searchBox(), QStringLiteral("UCJA  "));
        EXPECT_EQ(window.currentRow(), 3); // "Nowak Łucja  " holds "ŁUCJA  "
        // A letter that matches nobody is taken back with the question sound.
        QTest::keyClicks(window.searchBox(), QStringLiteral("x"));
        // Read now, because F2 below closes the window.
        searchAfterRefusal = window.searchBox()->text();
        // After the refused letter is taken out, the cursor stays at the end of the text.
        EXPECT_EQ(window.searchBox()->cursorPosition(), searchAfterRefusal.size());
        QTest::keyClick(window.searchBox(), Qt::Key_F2);
    });
    chosen = window.choose();
    // Only the "x" is gone. The upper-case letters the user typed stay as typed, so matching
    // ignores case without changing the text.
    EXPECT_EQ(searchAfterRefusal, QStringLiteral("łUCJA  "));
    // Exactly one refusal: only the "x" matched nobody.
    EXPECT_EQ(sounds.count(), 1);
    EXPECT_EQ(chosen, 3);

    // A new list starts with an empty search and its first row; Esc cancels.
    window.setRows(QStringLiteral("Wybierz podatnika..."), rowsOf({QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wybierz podatnika..."));
    EXPECT_TRUE(window.searchBox()->text().isEmpty());
    whenShown(window, [&] { QTest::keyClick(window.grid(), Qt::Key_Escape); });
    EXPECT_EQ(window.choose(), -1);
    whenShown(window, [&] {
        // Down moves from the first row to "C", so Return gives 1.
        QTest::keyClick(window.grid(), Qt::Key_Down);
        QTest::keyClick(window.grid(), Qt::Key_Return);
    });
    EXPECT_EQ(window.choose(), 1);
    // Nothing to offer: no window.
    window.setRows(QString(), {});
    // No keys are queued here, so choose() must return -1 without opening a modal loop, or the
    // test would wait until a timeout.
    EXPECT_EQ(window.choose(), -1);
}

TEST(SelectEmployeeWindow, ThePersonPickOfTheImportWindowsUsesTheProgramsWindow)
{
    TImportWindows windows;
    // Lives for the whole test so that ImportDialogs::Pick is served by these windows.
    const TImportWindowsRegistration registration(&windows);
    TfrmSelectEmployee programWindow;
    // Pick must show this very instance, which is why the keys are queued on programWindow.
    TfrmSelectEmployee::setProgramWindow(&programWindow);
    TImportPickRequest request;
    request.kind = TImportPick::Person;
    request.caption = QStringLiteral("Kto?");
    request.rows = rowsOf({QStringLiteral("A"), QStringLiteral("B")});
    QString shownTitle;
    whenShown(programWindow, [&] {
        shownTitle = programWindow.windowTitle();
        QTest::keyClick(programWindow.grid(), Qt::Key_Down);
        QTest::keyClick(programWindow.grid(), Qt::Key_F2);
    });
    // Down then F2 picks the second row, and Pick returns its index.
    EXPECT_EQ(ImportDialogs::Pick(request), 1);
    EXPECT_EQ(shownTitle, QStringLiteral("Kto?"));
    // Cleared so that later tests never reach this window after it has been destroyed.
    TfrmSelectEmployee::setProgramWindow(nullptr);
}

TEST(YearMonthsWindow, MonthNamesArePolishWhateverTheLocale)
{
    const QLocale before;
    // The month names are filled in while the window is built, so the C locale only needs to be
    // the default during construction. It is restored at once so other tests are not affected.
    QLocale::setDefault(QLocale::c());
    TfrmAskYearMonths window;
    QLocale::setDefault(before);
    // ASSERT rather than EXPECT, because the items are indexed below.
    ASSERT_EQ(window.monthList()->count(), 12);
    EXPECT_EQ(window.monthList()->item(0)->text(), QStringLiteral("1 styczeń"));
    EXPECT_EQ(window.monthList()->item(8)->text(), QStringLiteral("9 wrzesień"));
    EXPECT_EQ(window.monthList()->item(11)->text(), QStringLiteral("12 grudzień"));
}

TEST(EarlierFormsWindow, ListConfirmAndCancel)
{
    TImportWindows windows;
    const TImportWindowsRegistration registration(&windows);
    TImportPickRequest request;
    request.kind = TImportPick::EarlierProgram;
    request.caption = QStringLiteral("Zeznania OKTAN'2000");
    request.rows = {{QStringLiteral("Abacki 2005"), QStringLiteral("PIT40")}, {QStringLiteral("Żak 2005"), QStringLiteral("pit37")}};
    const struct
    {
        std::vector<int> keys;
        int answer;
    } cases[] = {{{Qt::Key_Down, Qt::Key_F2}, 1}, {{Qt::Key_F2}, 0}, {{Qt::Key_Escape}, -1}};
    for (const auto &c : cases) {
        QString title;
        int columns = 0;
        bool headerHidden = false;
        // Pick builds its own window, so the queued code finds it as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<TfrmFormsOktan2000 *>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "the list is not shown";
                // Closing whatever modal window did open keeps Pick from blocking the test.
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            title = window->windowTitle();
            // Both column widths together must come to 470.
            columns = window->list()->columnWidth(0) + window->list()->columnWidth(1);
            headerHidden = window->list()->isHeaderHidden();
            for (int key : c.keys)
                QTest::keyClick(window->list(), Qt::Key(key));
            // If the keys left the window open, rejecting it ends Pick so the loop can go on.
            if (window->isVisible())
                window->reject();
        });
        EXPECT_EQ(ImportDialogs::Pick(request), c.answer);
        EXPECT_EQ(title, QStringLiteral("Zeznania OKTAN'2000"));
        EXPECT_EQ(columns, 470);
        EXPECT_TRUE(headerHidden);
    }
    // An empty list is shown too; confirming it picks nothing.
    request.rows.clear();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TfrmFormsOktan2000 *>(QApplication::activeModalWidget());
        shown = window != nullptr;
        if (window)
            QTest::keyClick(window->list(), Qt::Key_F2);
    });
    // With no rows, F2 still closes the window but the answer is -1.
    EXPECT_EQ(ImportDialogs::Pick(request), -1);
    EXPECT_TRUE(shown);
}

// Every window of the importers works from the keyboard alone: Tab walks its controls in
// reading order, Enter takes the choice, Esc gives up.
TEST(ImportWindows, KeyboardAlone)
{
    const QList<QStringList> rows{{QStringLiteral("Abacki"), QStringLiteral("1")}, {QStringLiteral("Żak"), QStringLiteral("2")}};
    const struct
    {
        const char *name;
        // Builds a fresh window on each call, because every pass closes the one it used.
        std::function<std::unique_ptr<QDialog>()> make;
    } windows[] = {
        {"TfrmSelectImporter",
         [&] {
             auto w = std::make_unique<TfrmSelectImporter>();
             w->setRows({QStringLiteral("Nazwa"), QStringLiteral("Opis")}, rows);
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"TfrmSelectLDGDirectory",
         [&] {
             auto w = std::make_unique<TfrmSelectLDGDirectory>();
             w->setRows(rows);
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"TfrmFormsOktan2000",
         [&] {
             auto w = std::make_unique<TfrmFormsOktan2000>();
             w->setRows(rows);
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"TfrmSelectEmployee",
         [&] {
             auto w = std::make_unique<TfrmSelectEmployee>();
             w->setRows(QStringLiteral("Pracownicy"), rows);
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"TfrmAskYearMonths", [] { return std::unique_ptr<QDialog>(std::make_unique<TfrmAskYearMonths>()); }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        // Each window is tried twice, once with Return and once with Esc.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            std::unique_ptr<QDialog> window = w.make();
            window->show();
            QApplication::setActiveWindow(window.get());
            // Lets show and activation finish, so focus has settled before it is read.
            QApplication::processEvents();
            if (key == Qt::Key_Return) {
                // The screenshot and the Tab walk run only on the Return pass, so each happens
                // once per window.
                SaveScreenshot(window.get(), QString::fromLatin1(w.name));
                ExpectTabWalkInReadingOrder(window.get(), w.name);
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            // The key goes to whichever control holds focus, so Enter and Esc must work wherever
            // focus starts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            EXPECT_FALSE(window->isVisible()) << (key == Qt::Key_Return ? "Enter" : "Esc") << " leaves it open";
            // The result tells acceptance from cancelling; visibility alone cannot.
            EXPECT_EQ(window->result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}
