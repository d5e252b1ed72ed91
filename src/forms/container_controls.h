/*
 * Declares the container widgets under the property names that layout descriptions use.
 * Q_INVOKABLE constructors let Qt's meta-object system build each class, and Q_PROPERTY entries
 * let values be read and written by name. Most accessors either map a property onto a Qt widget
 * feature, such as the form's caption onto the window title or a scroll box's border style onto
 * its frame shape, or simply hold the value. The panel-like bars come from one macro and differ
 * only in their outer bevel, with caption drawing switched off. Tab sheets and page controls link
 * to each other: the sheet holds a guarded pointer that also gets cleared when its page control
 * goes away.
 */
#pragma once
// The containers that layout descriptions create by class name: the form, panels and the bars
// drawn like them, group boxes, radio groups, pages, page controls and their tab sheets,
// scroll boxes. Controls placed into them go to their client area.

#include "forms/control_helpers.h"
#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

class QRadioButton;

namespace Vcl {
// Places a control into a windowed parent: tab sheets join a page control, other
// controls go into the parent's client area.
void PlaceControl(QWidget *control, QWidget *parent);
}

// The top-level form. Caption and client size map onto the widget's own title and size. Border
// style, position, window state, key preview, help file and auto-scroll are kept as plain values,
// and these accessors never apply them to the widget.
class TForm : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(Vcl::TPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(Vcl::TWindowState WindowState READ WindowState WRITE setWindowState)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE setKeyPreview)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE setAutoScroll)

public:
    Q_INVOKABLE explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // Client size here is the whole widget size. Setting one dimension resizes with the other
    // kept, so setClientWidth(400) on a 300x200 form gives 400x200.
    int ClientWidth() const { return width(); }
    void setClientWidth(int w) { resize(w, height()); }
    int ClientHeight() const { return height(); }
    void setClientHeight(int h) { resize(width(), h); }
    Vcl::TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(Vcl::TFormBorderStyle style) { m_borderStyle = style; }
    Vcl::TPosition Position() const { return m_position; }
    void setPosition(Vcl::TPosition position) { m_position = position; }
    Vcl::TWindowState WindowState() const { return m_windowState; }
    void setWindowState(Vcl::TWindowState state) { m_windowState = state; }
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString &file) { m_helpFile = file; }
    bool AutoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on) { m_autoScroll = on; }

private:
    Vcl::TFormBorderStyle m_borderStyle = Vcl::bsSizeable;
    Vcl::TPosition m_position = Vcl::poDesigned;
    Vcl::TWindowState m_windowState = Vcl::wsNormal;
    bool m_keyPreview = false;
    QString m_helpFile;
    bool m_autoScroll = true;
};

// Panels and the containers that look like them: caption, bevels, border.
class TCustomContainer : public QFrame
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(Vcl::TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(Vcl::TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    // The outer argument lets each subclass choose its frame look; the macro-generated bars pass
    // lowered or no bevel here.
    explicit TCustomContainer(QWidget *parent = nullptr, Vcl::TBevelCut outer = Vcl::bvRaised,
                              const QString &caption = QString());

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Vcl::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(Vcl::TAlignment alignment);
    Vcl::TBevelCut BevelInner() const { return m_bevelInner; }
    void setBevelInner(Vcl::TBevelCut cut);
    Vcl::TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Vcl::TBevelCut cut);
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    Vcl::TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(Vcl::TFormBorderStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Protected so subclasses can turn caption drawing off; every class the container macro
    // generates clears it in its constructor.
    bool m_showCaption = true;

private:
    void updateMargins();

    // Start values: centred caption, raised outer bevel only, bevel width 1, and no border width
    // or border style.
    QString m_caption;
    Vcl::TAlignment m_alignment = Vcl::taCenter;
    Vcl::TBevelCut m_bevelInner = Vcl::bvNone;
    Vcl::TBevelCut m_bevelOuter = Vcl::bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    Vcl::TFormBorderStyle m_borderStyle = Vcl::bsNone;
};

// The plain panel, whose caption the value setter reads and writes as its value.
class TPanel : public TCustomContainer
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPanel(QWidget *parent = nullptr);
};

// Generates a container class that differs from TCustomContainer only in its outer bevel and its
// hidden caption. For example, TControlBar(parent) is a container with a lowered outer bevel and
// no caption drawn.
#define TW_CONTAINER_CLASS(Name, Outer)                                                            \
    class Name : public TCustomContainer                                                            \
    {                                                                                               \
        Q_OBJECT                                                                                    \
    public:                                                                                         \
        Q_INVOKABLE explicit Name(QWidget *parent = nullptr)                                        \
            : TCustomContainer(parent, Outer)                                                       \
        {                                                                                           \
            m_showCaption = false;                                                                  \
        }                                                                                           \
    };

// Of the generated classes only the control bar gets a bevel. The cool bar, tool bar, page
// scroller, XP panel and paint box all pass bvNone.
TW_CONTAINER_CLASS(TControlBar, Vcl::bvLowered)

TW_CONTAINER_CLASS(TCoolBar, Vcl::bvNone)

TW_CONTAINER_CLASS(TToolBar, Vcl::bvNone)

TW_CONTAINER_CLASS(TPageScroller, Vcl::bvNone)

TW_CONTAINER_CLASS(TXPPanel, Vcl::bvNone)

TW_CONTAINER_CLASS(TPaintBox, Vcl::bvNone)

class TPage : public TCustomContainer
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPage(QWidget *parent = nullptr);
};

// Keeps a Sections text beside the container's properties and overrides painting, so its look can
// differ from a plain panel's.
class THeader : public TCustomContainer
{
    Q_OBJECT
    Q_PROPERTY(QString Sections READ Sections WRITE setSections)
public:
    Q_INVOKABLE explicit THeader(QWidget *parent = nullptr);
    QString Sections() const { return m_sections; }
    void setSections(const QString &sections);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_sections;
};

// Adds nothing to THeader, so a layout naming this class gets the same header behaviour.
class THeaderControl : public THeader
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit THeaderControl(QWidget *parent = nullptr)
        : THeader(parent)
    {
    }
};

class TStatusBar : public TCustomContainer
{
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE setSimpleText)
    Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE setSimplePanel)
    Q_PROPERTY(bool SizeGrip READ SizeGrip WRITE setSizeGrip)
public:
    Q_INVOKABLE explicit TStatusBar(QWidget *parent = nullptr);
    // The status text lives in the container caption, so setting SimpleText or Caption changes
    // both. SimplePanel and SizeGrip are plain flags that these accessors never apply.
    QString SimpleText() const { return Caption(); }
    void setSimpleText(const QString &text) { setCaption(text); }
    bool SimplePanel() const { return m_simplePanel; }
    void setSimplePanel(bool on) { m_simplePanel = on; }
    bool SizeGrip() const { return m_sizeGrip; }
    void setSizeGrip(bool on) { m_sizeGrip = on; }

private:
    bool m_simplePanel = false;
    bool m_sizeGrip = true;
};

// A container that reacts to mouse presses and moves. MinSize defaults to 30 and its setter stores
// any value unchecked, while setBeveled is defined out of line.
class TSplitter : public TCustomContainer
{
    Q_OBJECT
    Q_PROPERTY(int MinSize READ MinSize WRITE setMinSize)
    Q_PROPERTY(bool Beveled READ Beveled WRITE setBeveled)
public:
    Q_INVOKABLE explicit TSplitter(QWidget *parent = nullptr);
    int MinSize() const { return m_minSize; }
    void setMinSize(int size) { m_minSize = size; }
    bool Beveled() const { return m_beveled; }
    void setBeveled(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *neighbour() const;
    int m_minSize = 30;
    bool m_beveled = false;
    QPoint m_pressPos;
    int m_startSize = 0;
};

// One status bar panel as a plain QObject rather than a widget: it holds text, width (50 by
// default) and alignment, and draws nothing itself.
class TStatusPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    Q_INVOKABLE explicit TStatusPanel(QObject *parent = nullptr);
    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    int Width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    Vcl::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(Vcl::TAlignment alignment) { m_alignment = alignment; }
    // Tag has no field of its own; it is read and written through Vcl::StoredTag and Vcl::SetTag
    // on this object.
    int Tag() const { return Vcl::StoredTag(this); }
    void setTag(int tag) { Vcl::SetTag(this, tag); }

private:
    QString m_text;
    int m_width = 50;
    Vcl::TAlignment m_alignment = Vcl::taLeftJustify;
};

class TGroupBox : public QGroupBox
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    Q_INVOKABLE explicit TGroupBox(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

private:
    QString m_caption;
};

// Items is held as a string list but exchanged as one text. ItemIndex starts at -1 and Columns at
// 1, and the value setter reads and writes ItemIndex as this control's value.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE setColumns)
public:
    Q_INVOKABLE explicit TRadioGroup(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Reading Items gives every line followed by CRLF, so items A and B read back as A\r\nB\r\n.
    QString Items() const { return Vcl::JoinLines(m_items); }
    void setItems(const QString &items);
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    int Columns() const { return m_columns; }
    void setColumns(int columns);
    // Returns a copy of the button list. QList is implicitly shared, so the copy is cheap, and
    // later changes to the group's own list do not alter it.
    QList<QRadioButton *> buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    QString m_caption;
    QStringList m_items;
    QList<QRadioButton *> m_buttons;
    int m_itemIndex = -1;
    int m_columns = 1;
};

// A stack of pages addressed by caption or by index. PageIndex reads the stack's current index
// directly but writes through setPageIndex.
class TNotebook : public QStackedWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Pages READ Pages WRITE setPages)
    Q_PROPERTY(QString ActivePage READ ActivePage WRITE setActivePage)
    Q_PROPERTY(int PageIndex READ currentIndex WRITE setPageIndex)
public:
    Q_INVOKABLE explicit TNotebook(QWidget *parent = nullptr);
    QString Pages() const;
    void setPages(const QString &captions);
    QString ActivePage() const;
    void setActivePage(const QString &caption);
    void setPageIndex(int index);
};

// A widget that owns a tab bar rather than pages. TabIndex is the bar's current index, so m_bar
// must be set before TabIndex is ever read.
class TTabControl : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Tabs READ Tabs WRITE setTabs)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE setTabIndex)
public:
    Q_INVOKABLE explicit TTabControl(QWidget *parent = nullptr);
    QString Tabs() const;
    void setTabs(const QString &tabs);
    int TabIndex() const { return m_bar->currentIndex(); }
    void setTabIndex(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabBar *m_bar;
};

class TPageControl;

// A page meant for a TPageControl, keeping its own caption and tab visibility. PageIndex has no
// field, so its value is worked out out of line.
class TTabSheet : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(TPageControl *PageControl READ PageControl WRITE setPageControl)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE setTabVisible)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE setPageIndex)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)
public:
    Q_INVOKABLE explicit TTabSheet(QWidget *parent = nullptr);
    ~TTabSheet() override;
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TPageControl *PageControl() const { return m_pageControl; }
    void setPageControl(TPageControl *pageControl);
    bool TabVisible() const { return m_tabVisible; }
    void setTabVisible(bool visible);
    int PageIndex() const;
    void setPageIndex(int index);
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }
    // Called by a page control that is going away.
    void forgetPageControl() { m_pageControl = nullptr; }

private:
    QString m_caption;
    // A QPointer turns null by itself when the page control is destroyed, so PageControl() then
    // returns null rather than a dangling pointer.
    QPointer<TPageControl> m_pageControl;
    bool m_tabVisible = true;
    int m_imageIndex = -1;
};

// A tab widget whose pages are tab sheets. ActivePageIndex and TabIndex are two names for the same
// current index, MultiLine is only stored, and PageCount is the tab count.
class TPageControl : public QTabWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(TTabSheet *ActivePage READ ActivePage WRITE setActivePage)
    Q_PROPERTY(int ActivePageIndex READ currentIndex WRITE setActivePageIndex)
    Q_PROPERTY(int TabIndex READ currentIndex WRITE setActivePageIndex)
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE setMultiLine)
    Q_PROPERTY(Vcl::TTabPosition TabPosition READ TabPosition WRITE setTabPosition)
public:
    Q_INVOKABLE explicit TPageControl(QWidget *parent = nullptr);
    ~TPageControl() override;
    TTabSheet *ActivePage() const;
    void setActivePage(TTabSheet *sheet);
    void setActivePageIndex(int index);
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool on) { m_multiLine = on; }
    Vcl::TTabPosition TabPosition() const;
    void setTabPosition(Vcl::TTabPosition position);
    int PageCount() const { return count(); }

private:
    bool m_multiLine = false;
};

class TScrollBox : public QScrollArea
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE setAutoScroll)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
public:
    Q_INVOKABLE explicit TScrollBox(QWidget *parent = nullptr);
    bool AutoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    // Border style is read back from the frame shape: NoFrame reads as bsNone and any other shape
    // as bsSingle. Writing bsSizeable therefore sets a styled panel frame that reads back as
    // bsSingle.
    Vcl::TFormBorderStyle BorderStyle() const { return frameShape() == QFrame::NoFrame ? Vcl::bsNone : Vcl::bsSingle; }
    void setBorderStyle(Vcl::TFormBorderStyle style) { setFrameShape(style == Vcl::bsNone ? QFrame::NoFrame : QFrame::StyledPanel); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContent();
    bool m_autoScroll = true;
};
