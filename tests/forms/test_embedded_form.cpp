// Windows embedded in a container: frame, colour and alignment.

#include "forms/embedded_form.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(EmbeddedForm, StripsTheFrameAndFillsTheContainer)
{
    QWidget container;
    container.resize(400, 300);
    // The view starts as a top-level window sized 100×50. Embedding must drop the window flag,
    // reparent it and stretch it over the whole 400×300 container, so its own size is ignored.
    auto *view = new QWidget(nullptr, Qt::Window);
    view->resize(100, 50);
    EmbedForm(view, &container, Vcl::alClient, false, QColor(Qt::white));
    container.show();
    QApplication::processEvents();
    EXPECT_EQ(view->parentWidget(), &container);
    EXPECT_FALSE(view->isWindow());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), container.rect());
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(Qt::white));

    // A window aligned to an edge takes its share first; the filling one keeps the rest,
    // also after the container changes size.
    auto *top = new QWidget;
    // A plain widget without the window flag is accepted too. With 40 pixels taken at the top, the
    // filling view gets 300 − 40 = 260 rows from y 40. After the resize to 500×320 it gets 320 −
    // 40 = 280.
    top->resize(120, 40);
    EmbedForm(top, &container, Vcl::alTop, false);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 40));
    EXPECT_EQ(view->geometry(), QRect(0, 40, 400, 260));
    container.resize(500, 320);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 500, 40));
    EXPECT_EQ(view->geometry(), QRect(0, 40, 500, 280));
}

TEST(EmbeddedForm, EdgeAlignmentsKeepTheWindowsDepth)
{
    struct Case
    {
        Vcl::TAlign align;
        QRect expected;
    };
    // Each window starts at (30, 20) with size 120×40 in a 400×300 container. alNone drops the old
    // position and lands at the origin with its own size. Bottom places it at 300 − 40 = 260 and
    // right at 400 − 120 = 280. The side it is not docked along keeps its own depth.
    const Case cases[] = {
        {Vcl::alNone, QRect(0, 0, 120, 40)},
        {Vcl::alTop, QRect(0, 0, 400, 40)},
        {Vcl::alBottom, QRect(0, 260, 400, 40)},
        {Vcl::alLeft, QRect(0, 0, 120, 300)},
        {Vcl::alRight, QRect(280, 0, 120, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.align));
        QWidget container;
        container.resize(400, 300);
        auto *window = new QWidget(nullptr, Qt::Window);
        window->move(30, 20);
        window->resize(120, 40);
        EmbedForm(window, &container, c.align, false);
        EXPECT_EQ(window->geometry(), c.expected);
        EXPECT_FALSE(window->isHidden());
    }
}

TEST(EmbeddedForm, KeepBorderLeavesTheWindowItsFrame)
{
    QWidget container;
    auto *window = new QWidget(nullptr, Qt::Window);
    // With the border kept and an invalid colour, the window is reparented but stays a window, and
    // no background fill is switched on.
    EmbedForm(window, &container, Vcl::alClient, true, QColor());
    EXPECT_EQ(window->parentWidget(), &container);
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->autoFillBackground());
}
