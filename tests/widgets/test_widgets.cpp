/*
 * Widget tests run inside a QApplication. They cover message boxes answered from a zero-delay
 * timer that fires inside their modal loop, the single reusable notice window, grid column
 * stretching and clearing, menu and window placement, the collapsible category panel, and form
 * placement. The placement tests save and restore geometry and strings through an ini file or a
 * settings directory, clamp restored geometry to the screen, and count file replacements with
 * TStoreWatch.
 */
#include "widgets/category_panel.h"
#include "widgets/message_windows.h"
#include "widgets/form_placement.h"
#include "store_watch.h"
#include "test_support.h"

#include <QFile>
#include "widgets/window_helpers.h"

#include <QToolButton>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses the button with the given text in the next message box that opens.
void pressInNextBox(const QString &buttonText, QString *caption = nullptr, QMessageBox::Icon *icon = nullptr,
                    QStringList *buttons = nullptr)
{
    // A zero-delay timer fires only once the event loop runs, which here is the box's own modal
    // loop. The lambda copies the pointers, so the caller's variables must outlive the box. If no
    // button has the given text, the box stays open, because the timer fires only once.
    QTimer::singleShot(0, [=] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            if (caption)
                *caption = box->windowTitle();
            if (icon)
                *icon = box->icon();
            // All button texts are collected before any click, so the list is complete even when
            // the pressed button is the first one.
            for (QAbstractButton *b : box->buttons()) {
                if (buttons)
                    *buttons << b->text();
            }
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            }
        }
    });
}

} // namespace

TEST(MessageBoxes, FiveKindsWithTheirButtonsAndResults)
{
    TWidgetUserInterface ui;
    struct Case { int kind; const char *press; int result; QMessageBox::Icon icon; QStringList buttons; };
    const Case cases[] = {
        {bkInformation, "OK", mrOk, QMessageBox::Information, {QStringLiteral("OK")}},
        {bkWarning, "OK", mrOk, QMessageBox::Warning, {QStringLiteral("OK")}},
        {bkError, "OK", mrOk, QMessageBox::Critical, {QStringLiteral("OK")}},
        {bkYesNo, "&Tak", 6, QMessageBox::Question, {QStringLiteral("&Tak"), QStringLiteral("&Nie")}},
        {bkYesNo, "&Nie", mrNo, QMessageBox::Question, {QStringLiteral("&Tak"), QStringLiteral("&Nie")}},
        {bkYesNoCancel, "Anuluj", mrCancel, QMessageBox::Question,
         {QStringLiteral("&Tak"), QStringLiteral("&Nie"), QStringLiteral("Anuluj")}},
    };
    for (const Case &c : cases) {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        pressInNextBox(QString::fromUtf8(c.press), &caption, &icon, &buttons);
        // mrYes is passed as the default, so the expected results show that pressing a button, not
        // the default, decides each result.
        EXPECT_EQ(ui.showBox(c.kind, QStringLiteral("treść"), BoxCaption(c.kind), mrYes), c.result) << c.kind;
        EXPECT_EQ(caption, BoxCaption(c.kind));
        EXPECT_EQ(icon, c.icon);
        // Both lists are sorted, so the order in which the box lays out its buttons does not
        // matter.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

TEST(MessageBoxes, EnterPressesTheQuestionsDefault)
{
    TWidgetUserInterface ui;
    struct Case { int kind; int defaultButton; int result; };
    const Case cases[] = {
        {bkYesNo, mrYes, mrYes},
        {bkYesNo, mrNo, mrNo},
        {bkYesNoCancel, mrYes, mrYes},
        {bkYesNoCancel, mrNo, mrNo},
    };
    for (const Case &c : cases) {
        // Return is sent to whatever modal widget is active once the box's loop starts. The
        // expected result equals the default button passed to showBox, for both the two-button and
        // the three-button question.
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(ui.showBox(c.kind, QStringLiteral("Czy?"), BoxCaption(c.kind), c.defaultButton), c.result)
            << c.kind << " " << c.defaultButton;
    }
}

TEST(Notice, OneWindowAtMostShowingTheLatestMessage)
{
    TWidgetUserInterface ui;
    ui.showNotice(QStringLiteral("Otwieranie bazy danych..."));
    TNoticeWindow *first = ui.notice();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The notice is a fixed 260 by 41 frameless window.
    EXPECT_EQ(first->size(), QSize(260, 41));
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    ui.showNotice(QStringLiteral("Zapisywanie dokumentu..."));
    // A second notice reuses the same window and only replaces its text, which the count of
    // top-level notice windows below confirms.
    EXPECT_EQ(ui.notice(), first);
    EXPECT_EQ(first->message(), QStringLiteral("Zapisywanie dokumentu..."));
    int notices = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        notices += qobject_cast<TNoticeWindow *>(w) ? 1 : 0;
    EXPECT_EQ(notices, 1);
    ui.hideNotice();
    EXPECT_EQ(ui.notice(), nullptr);
    ui.hideNotice(); // nothing to hide: no harm
}

TEST(Windows, GridHelpers)
{
    QTableWidget grid(3, 3);
    grid.verticalHeader()->hide();
    grid.resize(500, 200);
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(2, 80);
    StretchDBGridColumn(&grid, 1);
    // With the grid not yet shown, column 1 gets 500 minus the other columns' 100 + 80, minus a
    // further 25, which gives 295.
    EXPECT_EQ(grid.columnWidth(1), 500 - 180 - 25);
    grid.show();
    StretchGridColumn(&grid, 1);
    // Once shown, with three rows and no scroll bar, the same stretch gives 500 - 180 = 320.
    EXPECT_EQ(grid.columnWidth(1), 500 - 180); // no vertical scroll bar shown

    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
    grid.setItem(2, 2, new QTableWidgetItem(QStringLiteral("b")));
    grid.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Nagłówek")));
    // With false, only the cells are cleared and header items survive. With true, the header items
    // go too.
    ClearGrid(&grid, false);
    EXPECT_EQ(grid.item(0, 0), nullptr);
    EXPECT_EQ(grid.item(2, 2), nullptr);
    ASSERT_TRUE(grid.horizontalHeaderItem(0));
    ClearGrid(&grid, true);
    EXPECT_EQ(grid.horizontalHeaderItem(0), nullptr);
}

TEST(Windows, PopupUnderButtonAndCentering)
{
    QWidget w;
    w.resize(300, 200);
    auto *button = new QPushButton(QStringLiteral("Drukuj"), &w);
    button->setGeometry(50, 20, 80, 24);
    w.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Pierwsza pozycja menu"));
    PopupUnderButton(&menu, button, false);
    // The button is 24 high, so y = 25 in its coordinates is just below its bottom edge, at its
    // left edge.
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 25)));
    menu.hide();

    QWidget window;
    window.resize(200, 100);
    CenterOnScreen(&window);
    const QRect screen = window.screen()->geometry();
    // Centring uses integer halves of the spare space. On a 1920 wide screen starting at 0, x =
    // (1920 - 200) / 2 = 860.
    EXPECT_EQ(window.x(), screen.left() + (screen.width() - 200) / 2);
    EXPECT_EQ(window.y(), screen.top() + (screen.height() - 100) / 2);
}

TEST(CategoryPanel, TitleClickToggles)
{
    TCategoryPanel panel(QStringLiteral("Ustawienia"));
    panel.show();
    EXPECT_TRUE(panel.isCollapsed());
    QTest::mouseClick(panel.titleButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.isCollapsed());
    EXPECT_TRUE(panel.content()->isVisible());
}

TEST(FormPlacement, RegistryAndSettingsFileStores)
{
    TTestDir dir;
    QWidget window;
    window.setGeometry(40, 60, 300, 200);
    TFormPlacement reg(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("Sumator"));
    // For the Registry store, the location is the ini file itself. The key path and the form name
    // join into one section, as checked below.
    reg.setStoreLocation(dir.file(QStringLiteral("registry.ini")));
    ASSERT_TRUE(reg.save(&window));
    EXPECT_TRUE(reg.writeString(QStringLiteral("InitialDir"), QStringLiteral("/dane/notatki")));
    QFile f(dir.file(QStringLiteral("registry.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Software\\Zelto\\Varko\\Sumator]")));
    // Values are written quoted, as in Width="300".
    EXPECT_TRUE(text.contains(QStringLiteral("Width=\"300\"")));

    QWidget again;
    ASSERT_TRUE(reg.restore(&again));
    EXPECT_EQ(again.geometry(), QRect(40, 60, 300, 200));
    EXPECT_EQ(reg.readString(QStringLiteral("InitialDir")), QStringLiteral("/dane/notatki"));
    EXPECT_EQ(reg.readString(QStringLiteral("Missing"), QStringLiteral("def")), QStringLiteral("def"));

    TFormPlacement ini(TFormPlacement::SettingsFile, QStringLiteral("zeltovarko.ini"), QStringLiteral("printmanager"));
    // For the SettingsFile store, the location is a directory and the first constructor argument
    // names the file inside it.
    ini.setStoreLocation(dir.path());
    window.setGeometry(10, 20, 333, 222);
    ASSERT_TRUE(ini.save(&window));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("zeltovarko.ini"))));
    QWidget third;
    ASSERT_TRUE(ini.restore(&third));
    EXPECT_EQ(third.size(), QSize(333, 222));

    TFormPlacement off(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("Other"));
    off.setStoreLocation(dir.file(QStringLiteral("registry.ini")));
    // Restore fails when the file has no section for this form, even though other forms' sections
    // exist.
    EXPECT_FALSE(off.restore(&third)); // nothing stored yet
    off.setActive(false);
    // An inactive placement refuses to save.
    EXPECT_FALSE(off.save(&window));
}

// A place remembered on a larger screen (or before the desktop's scale grew) comes back
// inside the screen's available area, smaller where it must.
TEST(FormPlacement, ARememberedPlaceLargerThanTheScreenFitsIt)
{
    TTestDir dir;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        QRect stored;
        QRect restored;
    } cases[] = {
        {QRect(area.left() + 10, area.top() + 20, 300, 200), QRect(area.left() + 10, area.top() + 20, 300, 200)},
        {QRect(area.left() + 100, area.top() + 50, area.width() * 2, area.height() + 300), area},
        {QRect(area.right() - 50, area.top() + 10, 300, 200), QRect(area.right() + 1 - 300, area.top() + 10, 300, 200)},
    };
    for (const auto &c : cases) {
        TFormPlacement placement(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("frmVarko"));
        placement.setStoreLocation(dir.file(QStringLiteral("registry.ini")));
        QWidget window;
        window.setGeometry(c.stored);
        ASSERT_TRUE(placement.save(&window));
        QWidget again;
        ASSERT_TRUE(placement.restore(&again));
        EXPECT_EQ(again.geometry(), c.restored) << c.stored.width() << "x" << c.stored.height();
    }
}

TEST(FormPlacement, APlacementIsStoredInOneReplaceKeepingOtherValues)
{
    struct Case
    {
        TFormPlacement::Store store;
        const char *file;
        QByteArray before;
    };
    // Each case seeds the file with other data, or with nothing, and later checks that those bytes
    // still open the file after a save.
    const Case cases[] = {
        {TFormPlacement::Registry, "registry.ini", "[Software\\Zelto\\Global\\NoteEditor]\r\nWidth=\"99\"\r\n"},
        {TFormPlacement::Registry, "registry.ini", QByteArray()},
        {TFormPlacement::SettingsFile, "zeltovarko.ini", "[inne]\r\nWidth=99\r\n"},
    };
    for (const Case &c : cases) {
        const QString fileName = QString::fromLatin1(c.file);
        SCOPED_TRACE(c.file);
        TTestDir dir;
        // An empty before leaves the file absent, so the save creates it and startsWith on empty
        // bytes holds trivially.
        if (!c.before.isEmpty())
            dir.write(fileName, c.before);
        const bool registry = c.store == TFormPlacement::Registry;
        TFormPlacement placement(c.store, registry ? QStringLiteral("Software\\Zelto\\Varko") : fileName, QStringLiteral("Sumator"));
        placement.setStoreLocation(registry ? dir.file(fileName) : dir.path());
        QWidget window;
        window.setGeometry(40, 60, 300, 200);

        TStoreWatch watch(dir.path(), fileName);
        ASSERT_TRUE(watch.ok());
        ASSERT_TRUE(placement.save(&window));
        // One save must reach the file as exactly one replacement, never as writes into the
        // existing file.
        EXPECT_EQ(watch.replaces(), 1);
        EXPECT_EQ(watch.inPlaceWrites(), 0);

        QWidget again;
        ASSERT_TRUE(placement.restore(&again));
        EXPECT_EQ(again.geometry(), QRect(40, 60, 300, 200));
        // The default -1 is returned only if no State was stored. A plain, normal window saves
        // State as 0.
        EXPECT_EQ(placement.readInteger(QStringLiteral("State"), -1), 0);
        QFile f(dir.file(fileName));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.before));
    }
}
