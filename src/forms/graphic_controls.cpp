/*
 * Paints the three drawn controls from their own stored state. Each setter stores its value and
 * calls update(), and paintEvent reads those values on the next repaint. TShape gives its brush
 * and pen a callback that calls update(), so a change made through the Brush or Pen property
 * repaints the shape in the same way. TImage loads its pixmap once per setPicture call and scales
 * or centres it only while painting, so its widget size changes only through AutoSize.
 */
#include "forms/graphic_controls.h"

#include "forms/control_helpers.h"

#include <QPainter>

TShape::TShape(QWidget *parent)
    : QWidget(parent)
    , m_brush(new TBrush(this, [this] { update(); }))
    , m_pen(new TPen(this, [this] { update(); }))
{
    // Starting size until a Width or Height is set.
    resize(65, 65);
}

void TShape::setShape(Vcl::TShapeType shape)
{
    m_shape = shape;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Smoothing is on only for curved outlines, so straight edges stay sharp pixel lines.
    p.setRenderHint(QPainter::Antialiasing, m_shape == Vcl::stEllipse || m_shape == Vcl::stCircle);
    p.setPen(m_pen->qpen());
    p.setBrush(m_brush->qbrush());
    // A psClear pen draws no stroke, so it needs no inset.
    const int pw = m_pen->Style() == Vcl::psClear ? 0 : m_pen->Width();
    // Insets the rect so that a stroke centred on its edge stays inside the widget. With pw 3 the
    // rect shrinks by 1 on the top and left and by 2 on the bottom and right.
    QRect r = rect().adjusted(pw / 2, pw / 2, -(pw + 1) / 2, -(pw + 1) / 2);
    if (m_shape == Vcl::stSquare || m_shape == Vcl::stRoundSquare || m_shape == Vcl::stCircle) {
        const int side = qMin(r.width(), r.height());
        // Square kinds use the largest centred square. A 99x59 inset rect gives side 59, moved 20
        // to the right.
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    switch (m_shape) {
    case Vcl::stRoundRect:
    case Vcl::stRoundSquare: {
        // The corner radius is a quarter of the shorter side.
        const int radius = qMin(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case Vcl::stEllipse:
    case Vcl::stCircle:
        p.drawEllipse(r);
        break;
    // stRectangle and any other value draw a plain rectangle.
    default:
        p.drawRect(r);
    }
}

TBevel::TBevel(QWidget *parent)
    : QWidget(parent)
{
    resize(50, 50);
}

void TBevel::setShape(Vcl::TBevelShape shape)
{
    m_shape = shape;
    update();
}

void TBevel::setStyle(Vcl::TBevelStyle style)
{
    m_style = style;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Indices 20 and 16 are the colour table's clBtnHighlight and clBtnShadow. A lowered bevel
    // therefore puts dark on the top-left and light on the bottom-right, and a raised one does the
    // reverse.
    const QColor light = Vcl::ToQColor(Vcl::clSystemColor | 20);
    const QColor dark = Vcl::ToQColor(Vcl::clSystemColor | 16);
    const QColor c1 = m_style == Vcl::bsLowered ? dark : light;
    const QColor c2 = m_style == Vcl::bsLowered ? light : dark;
    // These are the last pixel column and row, so every line lands inside the widget.
    const int w = width() - 1;
    const int h = height() - 1;
    auto line = [&p](const QColor &c, int x1, int y1, int x2, int y2) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    switch (m_shape) {
    case Vcl::bsBox:
        line(c1, 0, 0, w, 0);
        line(c1, 0, 0, 0, h);
        line(c2, 0, h, w, h);
        line(c2, w, 0, w, h);
        break;
    case Vcl::bsFrame:
        p.setPen(c1);
        // Two rectangles one pixel apart, first in c1 and then in c2 shifted down and right.
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(c2);
        p.drawRect(1, 1, w - 1, h - 1);
        break;
    case Vcl::bsTopLine:
        line(c1, 0, 0, w, 0);
        line(c2, 0, 1, w, 1);
        break;
    case Vcl::bsBottomLine:
        line(c1, 0, h - 1, w, h - 1);
        line(c2, 0, h, w, h);
        break;
    case Vcl::bsLeftLine:
        line(c1, 0, 0, 0, h);
        line(c2, 1, 0, 1, h);
        break;
    case Vcl::bsRightLine:
        line(c1, w - 1, 0, w - 1, h);
        line(c2, w, 0, w, h);
        break;
    // A spacer draws nothing.
    case Vcl::bsSpacer:
        break;
    }
}

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    resize(105, 105);
}

void TImage::setPicture(const QString &file)
{
    m_picture = file;
    // A failed load leaves a null pixmap, and paintEvent then draws nothing.
    m_pixmap = Vcl::LoadPicture(file);
    if (m_autoSize && !m_pixmap.isNull())
        resize(m_pixmap.size());
    update();
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TImage::setCenter(bool on)
{
    m_center = on;
    update();
}

void TImage::setProportional(bool on)
{
    m_proportional = on;
    update();
}

void TImage::setAutoSize(bool on)
{
    m_autoSize = on;
    // Only switching on resizes; switching off keeps the current size.
    if (on && !m_pixmap.isNull())
        resize(m_pixmap.size());
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    QRect target(QPoint(0, 0), m_pixmap.size());
    // Stretch fills the whole widget. With Proportional it uses the largest size that keeps the
    // aspect ratio, placed at the top-left: 200x100 into 105x105 gives 105x52.
    if (m_stretch) {
        target = rect();
        if (m_proportional) {
            const QSize s = m_pixmap.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
    } else if (m_proportional && (m_pixmap.width() > width() || m_pixmap.height() > height())) {
        target = QRect(QPoint(0, 0), m_pixmap.size().scaled(size(), Qt::KeepAspectRatio));
    }
    // Centring runs after sizing, so it applies to every case above.
    if (m_center)
        target.moveCenter(rect().center());
    p.drawPixmap(target, m_pixmap);
}
