/*
 * Each class wraps one toolkit widget and maps the form property names onto it in one of two ways.
 * Some properties read and write the widget's own state directly, such as TEdit's Text, which is
 * QLineEdit's text, or TCheckBox's Checked, which is its checked state. Others are kept in members
 * beside the widget. Every constructor is Q_INVOKABLE with an optional parent, and every property
 * is a Q_PROPERTY, so Qt's meta-object system can create each class and set its properties by
 * name. TBoundLabel, TXPSectionLabel, TXPTask and TXPSpeedButton add only a constructor to their
 * base and differ from it by class name.
 */
#pragma once
// The plain controls that layout descriptions create by class name: labels, edits, memos and
// buttons. Each class answers to the property names form authors know (Left, Caption,
// Text, Checked, ...) and behaves like its namesake for them.

#include "forms/control_helpers.h"
#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace Vcl {
// The text of a mask in the classic edit-mask language as the toolkit's input mask.
QString QtInputMask(const QString &editMask);
}

// Caption, Alignment, Layout, AutoSize and Transparent live in members, while WordWrap is read
// straight from QLabel. Caption therefore returns m_caption, which can differ from QLabel's
// text().
class TLabel : public QLabel
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(Vcl::TTextLayout Layout READ Layout WRITE setLayout)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QWidget *FocusControl READ FocusControl WRITE setFocusControl)

public:
    Q_INVOKABLE explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Vcl::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(Vcl::TAlignment alignment);
    Vcl::TTextLayout Layout() const { return m_layout; }
    void setLayout(Vcl::TTextLayout layout);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    QWidget *FocusControl() const { return m_focusControl; }
    void setFocusControl(QWidget *control);

    // Sizes the label to its caption when AutoSize is on.
    void adjustToCaption();

private:
    void applyAlignment();

    QString m_caption;
    Vcl::TAlignment m_alignment = Vcl::taLeftJustify;
    Vcl::TTextLayout m_layout = Vcl::tlTop;
    // Starts true, so a new label counts as auto-sized until a layout sets AutoSize to false.
    bool m_autoSize = true;
    bool m_transparent = false;
    // A QPointer, so FocusControl returns null instead of a dangling pointer once the chosen
    // widget is destroyed.
    QPointer<QWidget> m_focusControl;
};

// Has the same caption, alignment and auto-size members as TLabel but derives from QLabel
// directly, so it shares none of TLabel's code. BorderStyle is stored here and starts at bsNone.
class TStaticText : public QLabel
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    Q_INVOKABLE explicit TStaticText(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Vcl::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(Vcl::TAlignment alignment);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    Vcl::TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(Vcl::TFormBorderStyle style);

private:
    QString m_caption;
    Vcl::TAlignment m_alignment = Vcl::taLeftJustify;
    bool m_autoSize = true;
    Vcl::TFormBorderStyle m_borderStyle = Vcl::bsNone;
};

// Active and FileName are plain stored values: their inline setters only assign, and no member
// declared here reads them.
class TAnimate : public TLabel
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
public:
    Q_INVOKABLE explicit TAnimate(QWidget *parent = nullptr);
    bool Active() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &file) { m_fileName = file; }

private:
    bool m_active = false;
    QString m_fileName;
};

// Differs from TLabel only through these two overrides, which run when the pointer enters and
// leaves the widget.
class TXPHoverLabel : public TLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXPHoverLabel(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// Adds only a constructor to TLabel; RegisterStandardClasses registers it under its own class
// name.
class TXPSectionLabel : public TLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXPSectionLabel(QWidget *parent = nullptr);
};

class TXPTask : public TLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXPTask(QWidget *parent = nullptr);
};

// Text, ReadOnly and BorderStyle act on QLineEdit's own state. MaxLength, PasswordChar, CharCase
// and AutoSelect are kept in members, and AutoSelect's inline setter does nothing but assign.
class TEdit : public QLineEdit
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(Vcl::TEditCharCase CharCase READ CharCase WRITE setCharCase)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
public:
    Q_INVOKABLE explicit TEdit(QWidget *parent = nullptr);
    QString Text() const { return text(); }
    void setText(const QString &text);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString &c);
    Vcl::TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(Vcl::TEditCharCase c);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    // An edit with a frame reads as bsSingle and one without reads as bsNone. The setter turns the
    // frame on for any style but bsNone, so any other bordered style that is written reads back as
    // bsSingle.
    Vcl::TFormBorderStyle BorderStyle() const { return hasFrame() ? Vcl::bsSingle : Vcl::bsNone; }
    void setBorderStyle(Vcl::TFormBorderStyle style) { setFrame(style != Vcl::bsNone); }
    Vcl::TAlignment Alignment() const;
    void setAlignment(Vcl::TAlignment alignment);

private:
    int m_maxLength = 0;
    QString m_passwordChar;
    Vcl::TEditCharCase m_charCase = Vcl::ecNormal;
    bool m_autoSelect = true;
};

// Only a constructor over TLabel; TLabeledEdit's EditLabel has this type.
class TBoundLabel : public TLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBoundLabel(QWidget *parent = nullptr);
};

// Pairs the edit with a TBoundLabel. LabelPosition starts at lpAbove and LabelSpacing at 3. The
// move, resize, generic event and event-filter overrides are where the edit reacts to its own
// geometry and to the objects it watches.
class TLabeledEdit : public TEdit
{
    Q_OBJECT
    Q_PROPERTY(TBoundLabel *EditLabel READ EditLabel)
    Q_PROPERTY(Vcl::TLabelPosition LabelPosition READ LabelPosition WRITE setLabelPosition)
    Q_PROPERTY(int LabelSpacing READ LabelSpacing WRITE setLabelSpacing)
public:
    Q_INVOKABLE explicit TLabeledEdit(QWidget *parent = nullptr);
    ~TLabeledEdit() override;
    // The property has no WRITE, so a layout can set the label's own properties through it but
    // cannot replace the label. The QPointer makes this null once the label is destroyed.
    TBoundLabel *EditLabel() const { return m_label; }
    Vcl::TLabelPosition LabelPosition() const { return m_position; }
    void setLabelPosition(Vcl::TLabelPosition position);
    int LabelSpacing() const { return m_spacing; }
    void setLabelSpacing(int spacing);
    void placeLabel();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TBoundLabel> m_label;
    Vcl::TLabelPosition m_position = Vcl::lpAbove;
    int m_spacing = 3;
};

// Has TEdit's property set without PasswordChar and with EditMask added. EditMask reads back
// m_editMask, the mask text as written, not QLineEdit's inputMask().
class TMaskEdit : public QLineEdit
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(Vcl::TEditCharCase CharCase READ CharCase WRITE setCharCase)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
public:
    Q_INVOKABLE explicit TMaskEdit(QWidget *parent = nullptr);
    // Virtual, so a subclass can replace how Text is read and written, and the property system's
    // calls reach the override.
    virtual QString Text() const { return text(); }
    virtual void setText(const QString &text);
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString &mask);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    Vcl::TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(Vcl::TEditCharCase c);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    Vcl::TFormBorderStyle BorderStyle() const { return hasFrame() ? Vcl::bsSingle : Vcl::bsNone; }
    void setBorderStyle(Vcl::TFormBorderStyle style) { setFrame(style != Vcl::bsNone); }
    Vcl::TAlignment Alignment() const;
    void setAlignment(Vcl::TAlignment alignment);

private:
    QString m_editMask;
    int m_maxLength = 0;
    Vcl::TEditCharCase m_charCase = Vcl::ecNormal;
    bool m_autoSelect = true;
};

// Keeps the document in QPlainTextEdit and exposes it as Lines and Text, both built from lines().
// MaxLength, ScrollBars and Alignment are held in members. WordWrap and BorderStyle map to the
// widget's wrap mode and frame shape.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Lines READ Lines WRITE setLines)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(Vcl::TScrollStyle ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
public:
    Q_INVOKABLE explicit TMemo(QWidget *parent = nullptr);
    // Lines and Text both rebuild from this list on each read, so they differ only in the final
    // break: for the lines "a" and "b", Text is "a\r\nb".
    QStringList lines() const;
    // Every line followed by "\r\n".
    QString Lines() const { return Vcl::JoinLines(lines()); }
    void setLines(const QString &text);
    // The lines joined by "\r\n", as a string list's text without the final break.
    QString Text() const { return lines().join(QStringLiteral("\r\n")); }
    // Text and Lines both write through setLines, so the two properties take the same input along
    // the same path.
    void setText(const QString &text) { setLines(text); }
    int MaxLength() const { return m_maxLength; }
    // Negative lengths clamp to 0: setMaxLength(-5) stores 0, while 12 stays 12.
    void setMaxLength(int length) { m_maxLength = qMax(0, length); }
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    // Any wrap mode other than NoWrap reads as on, but turning wrap on always picks WidgetWidth. A
    // FixedColumnWidth mode set elsewhere therefore reads true and becomes WidgetWidth when true
    // is written.
    void setWordWrap(bool on) { setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
    Vcl::TScrollStyle ScrollBars() const { return m_scrollBars; }
    void setScrollBars(Vcl::TScrollStyle style);
    Vcl::TAlignment Alignment() const { return m_alignment; }
    // Alignment is only stored; this setter leaves the text's layout as it is.
    void setAlignment(Vcl::TAlignment alignment) { m_alignment = alignment; }
    Vcl::TFormBorderStyle BorderStyle() const { return frameShape() == QFrame::NoFrame ? Vcl::bsNone : Vcl::bsSingle; }
    // Any style but bsNone gives a StyledPanel frame, and any frame shape other than NoFrame reads
    // back as bsSingle.
    void setBorderStyle(Vcl::TFormBorderStyle style) { setFrameShape(style == Vcl::bsNone ? QFrame::NoFrame : QFrame::StyledPanel); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_maxLength = 0;
    Vcl::TScrollStyle m_scrollBars = Vcl::ssNone;
    Vcl::TAlignment m_alignment = Vcl::taLeftJustify;
};

// The Text property has no setter of its own; its WRITE is setLines, like Lines. Both reads are
// rebuilt from toPlainText() each time, so no text is cached in a member.
class TRichEdit : public QTextEdit
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Lines READ Lines WRITE setLines)
    Q_PROPERTY(QString Text READ Text WRITE setLines)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(Vcl::TScrollStyle ScrollBars READ ScrollBars WRITE setScrollBars)
public:
    Q_INVOKABLE explicit TRichEdit(QWidget *parent = nullptr);
    QString Lines() const { return Vcl::JoinLines(Vcl::SplitLines(toPlainText())); }
    // The input is split by Vcl::SplitLines and rejoined with single '\n' characters before
    // setPlainText. Only plain text is stored, and each break between the split lines becomes
    // '\n'.
    void setLines(const QString &text) { setPlainText(Vcl::SplitLines(text).join(QLatin1Char('\n'))); }
    // Joined with "\r\n" and no final break, which matches TMemo's Text form.
    QString Text() const { return Vcl::SplitLines(toPlainText()).join(QStringLiteral("\r\n")); }
    bool WordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }
    void setWordWrap(bool on) { setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }
    Vcl::TScrollStyle ScrollBars() const { return m_scrollBars; }
    void setScrollBars(Vcl::TScrollStyle style);

private:
    Vcl::TScrollStyle m_scrollBars = Vcl::ssNone;
};

// Stores the caption as written in m_caption and shows Vcl::DisplayText(caption) through setText,
// so Caption reads back the raw string while text() holds the converted one. The macro ends in a
// private section, so each class that uses it writes public: again before its public members. It
// also needs a setText in the base class, which each button base here has.
#define TW_BUTTON_CAPTION                                                                          \
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)                                       \
public:                                                                                             \
    QString Caption() const { return m_caption; }                                                   \
    void setCaption(const QString &caption)                                                         \
    {                                                                                               \
        m_caption = caption;                                                                        \
        setText(Vcl::DisplayText(caption));                                                         \
    }                                                                                               \
                                                                                                    \
private:                                                                                            \
    QString m_caption;

// Default maps to QPushButton's default-button flag. Cancel and ModalResult are only stored,
// starting at false and 0, and no member here reads them.
class TButton : public QPushButton
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    TW_BUTTON_CAPTION
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)
public:
    Q_INVOKABLE explicit TButton(QWidget *parent = nullptr);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

private:
    bool m_cancel = false;
    int m_modalResult = 0;
};

// Adds Kind, starting at bkCustom, and Glyph, read back from m_glyph, to TButton's caption and
// dialog-result properties.
class TBitBtn : public TButton
{
    Q_OBJECT
    Q_PROPERTY(Vcl::TBitBtnKind Kind READ Kind WRITE setKind)
    Q_PROPERTY(QString Glyph READ Glyph WRITE setGlyph)
public:
    Q_INVOKABLE explicit TBitBtn(QWidget *parent = nullptr);
    Vcl::TBitBtnKind Kind() const { return m_kind; }
    void setKind(Vcl::TBitBtnKind kind);
    QString Glyph() const { return m_glyph; }
    void setGlyph(const QString &file);

private:
    Vcl::TBitBtnKind m_kind = Vcl::bkCustom;
    QString m_glyph;
};

// Flat is QToolButton's autoRaise. The Down property reads the checked state, not the pressed
// state, and writes through this class's own setDown.
class TSpeedButton : public QToolButton
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    TW_BUTTON_CAPTION
    Q_PROPERTY(bool Flat READ Flat WRITE setFlat)
    Q_PROPERTY(bool Down READ isChecked WRITE setDown)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(QString Glyph READ Glyph WRITE setGlyph)
public:
    Q_INVOKABLE explicit TSpeedButton(QWidget *parent = nullptr);
    bool Flat() const { return autoRaise(); }
    void setFlat(bool on) { setAutoRaise(on); }
    // Takes the name of the base button's setDown and hides it, so calls made through a
    // TSpeedButton reach this version.
    void setDown(bool down);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on) { m_allowAllUp = on; }
    QString Glyph() const { return m_glyph; }
    void setGlyph(const QString &file);

private:
    // GroupIndex is 0 until setGroupIndex is called. AllowAllUp starts false and its inline setter
    // only assigns.
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    QString m_glyph;
};

// Forwards its parent to TSpeedButton and adds nothing else, so apart from its class name it
// behaves as TSpeedButton.
class TXPSpeedButton : public TSpeedButton
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXPSpeedButton(QWidget *parent = nullptr)
        : TSpeedButton(parent)
    {
    }
};

// Style starts at tbsButton. ImageIndex starts at -1 and is only stored by its inline setter.
class TToolButton : public TSpeedButton
{
    Q_OBJECT
    Q_PROPERTY(Vcl::TToolButtonStyle Style READ Style WRITE setStyle)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)
public:
    Q_INVOKABLE explicit TToolButton(QWidget *parent = nullptr);
    Vcl::TToolButtonStyle Style() const { return m_style; }
    void setStyle(Vcl::TToolButtonStyle style);
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }

private:
    Vcl::TToolButtonStyle m_style = Vcl::tbsButton;
    int m_imageIndex = -1;
};

// Checked is the check state and AllowGrayed is QCheckBox's tristate flag. State is read and
// written out of line.
class TCheckBox : public QCheckBox
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    TW_BUTTON_CAPTION
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(Vcl::TCheckBoxState State READ State WRITE setState)
    Q_PROPERTY(bool AllowGrayed READ isTristate WRITE setTristate)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
public:
    Q_INVOKABLE explicit TCheckBox(QWidget *parent = nullptr);
    Vcl::TCheckBoxState State() const;
    void setState(Vcl::TCheckBoxState state);
    // Alignment comes from the layout direction: RightToLeft reads as taLeftJustify and any other
    // direction as taRightJustify, so a default left-to-right box reports taRightJustify.
    Vcl::TAlignment Alignment() const { return layoutDirection() == Qt::RightToLeft ? Vcl::taLeftJustify : Vcl::taRightJustify; }
    void setAlignment(Vcl::TAlignment alignment);
};

class TRadioButton : public QRadioButton
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    TW_BUTTON_CAPTION
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE setAlignment)
public:
    Q_INVOKABLE explicit TRadioButton(QWidget *parent = nullptr);
    // Uses the same direction mapping as TCheckBox: RightToLeft reads as taLeftJustify, anything
    // else as taRightJustify.
    Vcl::TAlignment Alignment() const { return layoutDirection() == Qt::RightToLeft ? Vcl::taLeftJustify : Vcl::taRightJustify; }
    void setAlignment(Vcl::TAlignment alignment);
};
