/*
 * Wraps colour codes, style enums and a QFont as QObjects with Q_PROPERTY members, so the same
 * meta-object lookup that sets a control's own properties can also set and read theirs. Values
 * stay in the int and enum form of the layout vocabulary and become Qt values only through qcolor,
 * qbrush and qpen, which decode colours with Vcl::ToQColor. A control reaches its font through
 * TFont::of, which keeps the object on the control. TShape owns a TBrush and a TPen whose
 * callbacks repaint it. TW_CONTROL_PROPERTIES at the end gives a widget class the shared published
 * properties. It forwards each one to a Vcl helper that keeps the value in a dynamic property or
 * in the widget's own state. Its tw_font reader calls TFont::of, so any class that uses the macro
 * needs this header.
 */
#pragma once
// The object-valued properties controls publish: Font, Brush and Pen. Layout
// descriptions reach their members through dotted paths ("Font.Style", "Brush.Color").

#include "forms/layout_vocabulary.h"

#include <QFont>
#include <QObject>

#include <functional>

class QWidget;

// Every setter except setCharset updates m_font or m_color and then calls changed().
class TFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(int Size READ Size WRITE setSize)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(Vcl::TFontStyles Style READ Style WRITE setStyle)
    Q_PROPERTY(int Charset READ Charset WRITE setCharset)

public:
    // A font that applies itself to control (its widget font and text colour).
    explicit TFont(QWidget *control);
    // A free-standing font; onChange is called after every change.
    explicit TFont(QObject *owner, const QFont &font, int color, std::function<void()> onChange);

    // The font object of a control, made on first use from the control's current font.
    static TFont *of(QWidget *control);

    QString Name() const { return m_font.family(); }
    void setName(const QString &name);
    // In points; for a pixel-sized font, the pixel size converted at 96 per inch.
    int Size() const;
    void setSize(int size);
    // Never positive: 10 points reads as -13.
    int Height() const { return Vcl::FontHeightFromSize(Size()); }
    void setHeight(int height);
    // A colour code of the layout vocabulary, decoded by Vcl::ToQColor, not an RGB value.
    int Color() const { return m_color; }
    void setColor(int color);
    Vcl::TFontStyles Style() const;
    void setStyle(Vcl::TFontStyles style);
    int Charset() const { return m_charset; }
    void setCharset(int charset) { m_charset = charset; }

    // Returns a copy, so changing it does not touch this object.
    QFont font() const { return m_font; }
    QColor qcolor() const { return Vcl::ToQColor(m_color); }
    // Copies only the font and colour; charset and callback stay as they are.
    void assign(const TFont *other);
    // Replaces the font and colour together and then reports a single change.
    void assign(const QFont &font, int color);

private:
    // Applies the font to m_control when there is one, then calls m_onChange when it is set.
    void changed();

    // Null for free-standing fonts; only the control constructor sets it.
    QWidget *m_control = nullptr;
    QFont m_font;
    // Also the starting colour of a control's font object, whatever the control's palette holds.
    int m_color = Vcl::clWindowText;
    int m_charset = 1;
    // Empty for a control-bound font, since that constructor takes no callback.
    std::function<void()> m_onChange;
};

// The fill of TShape: a colour code and a style, with onChange called after each setter.
class TBrush : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(Vcl::TBrushStyle Style READ Style WRITE setStyle)

public:
    // owner becomes the QObject parent. An empty onChange just means changes are stored without
    // notice.
    TBrush(QObject *owner, std::function<void()> onChange);
    int Color() const { return m_color; }
    void setColor(int color);
    Vcl::TBrushStyle Style() const { return m_style; }
    void setStyle(Vcl::TBrushStyle style);
    // Builds a new QBrush on each call from the current colour and style.
    QBrush qbrush() const;

private:
    // Fills solid white until set.
    int m_color = Vcl::clWhite;
    Vcl::TBrushStyle m_style = Vcl::bsSolid;
    std::function<void()> m_onChange;
};

// TShape's outline: colour code, width and style, with onChange called after each setter.
class TPen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(Vcl::TPenStyle Style READ Style WRITE setStyle)

public:
    // owner becomes the QObject parent; onChange may be empty.
    TPen(QObject *owner, std::function<void()> onChange);
    int Color() const { return m_color; }
    void setColor(int color);
    int Width() const { return m_width; }
    // Values below 0 are stored as 0.
    void setWidth(int width);
    Vcl::TPenStyle Style() const { return m_style; }
    void setStyle(Vcl::TPenStyle style);
    // The width is in pixels; psClear maps to Qt::NoPen.
    QPen qpen() const;

private:
    // One pixel of solid black until set.
    int m_color = Vcl::clBlack;
    int m_width = 1;
    Vcl::TPenStyle m_style = Vcl::psSolid;
    std::function<void()> m_onChange;
};

// The published properties every control shares. Placed right after Q_OBJECT in a
// QWidget subclass; defaultColor is the class's background when none is given.
#define TW_CONTROL_PROPERTIES(defaultColor)                                                        \
    Q_PROPERTY(int Left READ tw_left WRITE tw_setLeft)                                              \
    Q_PROPERTY(int Top READ tw_top WRITE tw_setTop)                                                 \
    Q_PROPERTY(int Width READ tw_width WRITE tw_setWidth)                                           \
    Q_PROPERTY(int Height READ tw_height WRITE tw_setHeight)                                        \
    Q_PROPERTY(Vcl::TAlign Align READ tw_align WRITE tw_setAlign)                                   \
    Q_PROPERTY(Vcl::TAnchors Anchors READ tw_anchors WRITE tw_setAnchors)                           \
    Q_PROPERTY(int Tag READ tw_tag WRITE tw_setTag)                                                 \
    Q_PROPERTY(bool Visible READ tw_visible WRITE tw_setVisible)                                    \
    Q_PROPERTY(bool Enabled READ tw_enabled WRITE tw_setEnabled)                                    \
    Q_PROPERTY(int Color READ tw_color WRITE tw_setColor)                                           \
    Q_PROPERTY(TFont *Font READ tw_font)                                                            \
    Q_PROPERTY(QString Hint READ tw_hint WRITE tw_setHint)                                          \
    Q_PROPERTY(bool ShowHint READ tw_showHint WRITE tw_setShowHint)                                 \
    Q_PROPERTY(int TabOrder READ tw_tabOrder WRITE tw_setTabOrder)                                  \
    Q_PROPERTY(bool TabStop READ tw_tabStop WRITE tw_setTabStop)                                    \
public:                                                                                             \
    int tw_left() const { return x(); }                                                             \
    void tw_setLeft(int v) { move(v, y()); }                                                        \
    int tw_top() const { return y(); }                                                              \
    void tw_setTop(int v) { move(x(), v); }                                                         \
    int tw_width() const { return width(); }                                                        \
    void tw_setWidth(int v) { resize(qMax(0, v), height()); }                                       \
    int tw_height() const { return height(); }                                                      \
    void tw_setHeight(int v) { resize(width(), qMax(0, v)); }                                       \
    Vcl::TAlign tw_align() const { return Vcl::Align(this); }                                       \
    void tw_setAlign(Vcl::TAlign v) { Vcl::SetAlign(this, v); }                                     \
    Vcl::TAnchors tw_anchors() const { return Vcl::Anchors(this); }                                 \
    void tw_setAnchors(Vcl::TAnchors v) { Vcl::SetAnchors(this, v); }                               \
    int tw_tag() const { return Vcl::StoredTag(this); }                                                   \
    void tw_setTag(int v) { Vcl::SetTag(this, v); }                                                 \
    bool tw_visible() const { return Vcl::Visible(this); }                                          \
    void tw_setVisible(bool v) { setVisible(v); }                                                   \
    bool tw_enabled() const { return Vcl::Enabled(this); }                                          \
    void tw_setEnabled(bool v) { setEnabled(v); }                                                   \
    int tw_color() const { return Vcl::Color(this, defaultColor); }                                 \
    void tw_setColor(int v) { Vcl::SetColor(this, v); }                                            \
    TFont *tw_font() { return TFont::of(this); }                                                    \
    QString tw_hint() const { return Vcl::Hint(this); }                                             \
    void tw_setHint(const QString &v) { Vcl::SetHint(this, v); }                                    \
    bool tw_showHint() const { return Vcl::ShowHint(this); }                                        \
    void tw_setShowHint(bool v) { Vcl::SetShowHint(this, v); }                                      \
    int tw_tabOrder() const { return Vcl::TabOrder(this); }                                         \
    void tw_setTabOrder(int v) { Vcl::SetTabOrder(this, v); }                                       \
    bool tw_tabStop() const { return Vcl::TabStop(this); }                                          \
    void tw_setTabStop(bool v) { Vcl::SetTabStop(this, v); }                                        \
                                                                                                    \
private:
