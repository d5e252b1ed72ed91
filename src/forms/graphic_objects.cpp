/*
 * Implements the Font, Brush and Pen property objects. Each keeps its value in its own members and
 * reports every change after a setter. A control-bound TFont pushes its font and text colour into
 * its widget, while free-standing fonts, brushes and pens call the callback they were built with.
 * Brush and pen values become Qt objects only when asked for, through qbrush and qpen.
 */
#include "forms/graphic_objects.h"

#include <QPen>
#include <QVariant>
#include <QWidget>

namespace {
// Name of the dynamic property on the control that holds its TFont, so that of() returns the same
// object on every call.
const char *const fontKey = "twFontObject";
}

// Parented to the control, so it is destroyed with it. It starts from the widget's current font,
// but its text colour starts at the member default rather than the palette.
TFont::TFont(QWidget *control)
    : QObject(control)
    , m_control(control)
    , m_font(control->font())
{
}

TFont::TFont(QObject *owner, const QFont &font, int color, std::function<void()> onChange)
    : QObject(owner)
    , m_font(font)
    , m_color(color)
    , m_onChange(std::move(onChange))
{
}

TFont *TFont::of(QWidget *control)
{
    // qobject_cast yields null when the property is unset or holds another type, and that leads to
    // creating one.
    auto *font = qobject_cast<TFont *>(control->property(fontKey).value<QObject *>());
    if (!font) {
        font = new TFont(control);
        control->setProperty(fontKey, QVariant::fromValue<QObject *>(font));
    }
    return font;
}

void TFont::setName(const QString &name)
{
    m_font.setFamily(name);
    changed();
}

int TFont::Size() const
{
    // A font set in pixels has no point size (pointSize() is -1), so the pixel size is converted
    // back: 13 px gives 10.
    if (m_font.pointSize() > 0)
        return m_font.pointSize();
    return Vcl::FontSizeFromHeight(m_font.pixelSize());
}

void TFont::setSize(int size)
{
    // Positive values are points and negative values are pixels (-13 sets 13 px). Zero leaves the
    // size unchanged but still reports a change.
    if (size > 0)
        m_font.setPointSize(size);
    else if (size < 0)
        m_font.setPixelSize(-size);
    changed();
}

void TFont::setHeight(int height)
{
    // Height goes through points, so -16 becomes 12 points and the font ends up point-sized.
    setSize(Vcl::FontSizeFromHeight(height));
}

void TFont::setColor(int color)
{
    m_color = color;
    changed();
}

Vcl::TFontStyles TFont::Style() const
{
    Vcl::TFontStyles s;
    if (m_font.bold())
        s |= Vcl::fsBold;
    if (m_font.italic())
        s |= Vcl::fsItalic;
    if (m_font.underline())
        s |= Vcl::fsUnderline;
    if (m_font.strikeOut())
        s |= Vcl::fsStrikeOut;
    return s;
}

void TFont::setStyle(Vcl::TFontStyles style)
{
    m_font.setBold(style.testFlag(Vcl::fsBold));
    m_font.setItalic(style.testFlag(Vcl::fsItalic));
    m_font.setUnderline(style.testFlag(Vcl::fsUnderline));
    m_font.setStrikeOut(style.testFlag(Vcl::fsStrikeOut));
    changed();
}

void TFont::assign(const TFont *other)
{
    // A null other changes nothing and reports nothing.
    if (other)
        assign(other->m_font, other->m_color);
}

void TFont::assign(const QFont &font, int color)
{
    m_font = font;
    m_color = color;
    changed();
}

void TFont::changed()
{
    // The font goes in first, then the colour, then updateGeometry, so layouts that size the
    // control by its text see the new metrics.
    if (m_control) {
        m_control->setFont(m_font);
        Vcl::SetTextColor(m_control, m_color);
        m_control->updateGeometry();
    }
    if (m_onChange)
        m_onChange();
}

TBrush::TBrush(QObject *owner, std::function<void()> onChange)
    : QObject(owner)
    , m_onChange(std::move(onChange))
{
}

void TBrush::setColor(int color)
{
    m_color = color;
    if (m_onChange)
        m_onChange();
}

void TBrush::setStyle(Vcl::TBrushStyle style)
{
    m_style = style;
    if (m_onChange)
        m_onChange();
}

QBrush TBrush::qbrush() const
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // m_style indexes the table in enum order. Values outside 0..7 clamp to the nearest end, so 9
    // draws as index 7.
    return QBrush(Vcl::ToQColor(m_color), styles[qBound(0, int(m_style), 7)]);
}

TPen::TPen(QObject *owner, std::function<void()> onChange)
    : QObject(owner)
    , m_onChange(std::move(onChange))
{
}

void TPen::setColor(int color)
{
    m_color = color;
    if (m_onChange)
        m_onChange();
}

void TPen::setWidth(int width)
{
    // Negative widths become 0.
    m_width = qMax(0, width);
    if (m_onChange)
        m_onChange();
}

void TPen::setStyle(Vcl::TPenStyle style)
{
    m_style = style;
    if (m_onChange)
        m_onChange();
}

QPen TPen::qpen() const
{
    // Index 6 draws solid, the same as index 0. Styles out of range clamp to 0 or 6.
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    QPen pen(Vcl::ToQColor(m_color), m_width, styles[qBound(0, int(m_style), 6)]);
    // Mitred joins keep rectangle corners square.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
