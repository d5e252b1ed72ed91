// The preview window driven by keys: zoom steps and page movement.

#include "printing/ui/preview_window.h"
#include "printing/ui/print_user_interface.h"
#include "printing/print_engine.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct TThreePages
{
    TMWPrintObject engine;
    TThreePages()
    {
        engine.setOutputMode(TMWPrintObject::omRecordOnly);
        engine.setShowProgress(false);
        engine.setPaperSize(PAPER_A4);
        engine.SetMeasurement(mtMM);
        engine.BeginDocument();
        for (int i = 1; i <= 3; ++i) {
            if (i > 1)
                engine.NewPage();
            engine.WriteText(QStringLiteral("Strona %1").arg(i), 20, 20);
        }
        engine.EndDocument();
    }
};

TEST(PreviewForm, ZoomKeysAndScales)
{
    TThreePages doc;
    TPreviewForm form(doc.engine);
    form.resize(900, 700);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Podgląd wydruku"));
    EXPECT_EQ(form.zoomIndex(), 4); // opens at 100 %
    EXPECT_DOUBLE_EQ(form.scale(), 1.0);
    const int fullWidth = form.pageImageSize().width();
    EXPECT_EQ(fullWidth, int(std::lround(8.3 * 96)));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&form, Qt::Key_Minus);
    EXPECT_EQ(form.zoomIndex(), 0);
    EXPECT_DOUBLE_EQ(form.scale(), 0.52);
    EXPECT_EQ(form.pageImageSize().width(), int(std::lround(8.3 * 96 * 0.52)));
    QTest::keyClick(&form, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(form.scale(), 0.64);
}

TEST(PreviewForm, PageKeysAndPageField)
{
    TThreePages doc;
    doc.engine.setStartPercent(P2_Sixty);
    TPreviewForm form(doc.engine);
    form.show();
    EXPECT_EQ(form.zoomIndex(), 0);
    EXPECT_EQ(form.currentPage(), 1);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.currentPage(), 2);
    QTest::keyClick(&form, Qt::Key_PageDown);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.currentPage(), 3); // stays on the last page
    QTest::keyClick(&form, Qt::Key_PageUp);
    EXPECT_EQ(form.currentPage(), 2);

    auto *field = form.findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(form.currentPage(), 1);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("9"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(form.currentPage(), 3);
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(form.currentPage(), 1);
}

// The keys act the same wherever the user has put the focus inside the window; the scroll
// pane and the zoom list would otherwise keep Page Up/Down and the arrows for themselves.
TEST(PreviewForm, KeysWorkWhereverTheFocusIs)
{
    struct TFocusCase
    {
        const char *name;
        // Puts the focus somewhere the way a user does; answers the widget that should have it.
        std::function<QWidget *(TPreviewForm &)> place;
    };
    const QList<TFocusCase> cases = {
        {"page field while typing",
         [](TPreviewForm &form) -> QWidget * {
             auto *field = form.findChild<QLineEdit *>();
             field->setFocus();
             return field;
         }},
        {"after Enter in the page field",
         [](TPreviewForm &form) -> QWidget * {
             auto *field = form.findChild<QLineEdit *>();
             field->setFocus();
             field->selectAll();
             QTest::keyClicks(field, QStringLiteral("1"));
             QTest::keyClick(field, Qt::Key_Return);
             return form.findChild<QScrollArea *>();
         }},
        {"after a click on the page",
         [](TPreviewForm &form) -> QWidget * {
             auto *scroll = form.findChild<QScrollArea *>();
             QTest::mouseClick(scroll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
             return scroll;
         }},
        {"zoom list",
         [](TPreviewForm &form) -> QWidget * {
             auto *zoom = form.findChild<QComboBox *>();
             zoom->setFocus();
             return zoom;
         }},
    };
    for (const TFocusCase &c : cases) {
        SCOPED_TRACE(c.name);
        TThreePages doc;
        TPreviewForm form(doc.engine);
        form.resize(900, 700); // the page at 100 % is taller than the pane
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QWidget *expected = c.place(form);
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), expected);
        auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        QScrollBar *bar = form.findChild<QScrollArea *>()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 20);

        EXPECT_EQ(form.currentPage(), 1);
        press(Qt::Key_PageDown);
        EXPECT_EQ(form.currentPage(), 2);
        press(Qt::Key_PageDown);
        press(Qt::Key_PageUp);
        EXPECT_EQ(form.currentPage(), 2);

        const int top = bar->value();
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(bar->value(), top + 20);
        press(Qt::Key_Up);
        EXPECT_EQ(bar->value(), top + 10);

        EXPECT_EQ(form.zoomIndex(), 4);
        press(Qt::Key_Minus);
        press(Qt::Key_Minus);
        EXPECT_EQ(form.zoomIndex(), 2);
        press(Qt::Key_Plus);
        EXPECT_EQ(form.zoomIndex(), 3);

        EXPECT_EQ(QApplication::focusWidget(), expected); // the keys did not move the focus
        press(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

} // namespace

// The preview opens maximised; where the window manager does not maximise (or there is
// none) it still fills the screen's available area, also once taken out of the maximised
// state, instead of its own small size.
TEST(PreviewForm, FillsTheScreenWithOrWithoutAWindowManager)
{
    TThreePages doc;
    TPrintUiImpl ui;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    bool seen = false;
    QRect maximised;
    QRect restored;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPreviewForm *>(QApplication::activeModalWidget());
        if (!form) {
            QApplication::closeAllWindows();
            return;
        }
        seen = true;
        maximised = form->geometry();
        form->showNormal();
        restored = form->geometry();
        form->reject();
    });
    ui.showPreview(doc.engine);
    ASSERT_TRUE(seen);
    // The platform may add its frame around the area; the window's own size is the area's.
    EXPECT_EQ(maximised.size(), area.size());
    EXPECT_EQ(restored.size(), area.size());
}
