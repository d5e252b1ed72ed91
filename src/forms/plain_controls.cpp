/*
 * Gives the labels, edits, memos and buttons that layout descriptions create their property
 * behaviour on top of Qt widgets. It also holds the conversion of a classic edit mask into a Qt
 * input mask, which TMaskEdit::setEditMask uses. Each setter keeps the designed value in a member
 * and then changes the Qt widget to match it. Auto-sized labels resize whenever their caption,
 * wrapping or auto-size flag changes. A labeled edit keeps its caption label beside it as a
 * sibling widget, moving, showing and hiding the label after the edit's own moves, resizes, parent
 * changes and visibility changes.
 */
#include "forms/plain_controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTextBlock>

namespace Vcl {

QString QtInputMask(const QString &editMask)
{
    // An empty mask gives an empty Qt mask, which means no mask.
    if (editMask.isEmpty())
        return QString();
    // "mask;keep literals;blank character"
    QString mask = editMask;
    QChar blank = QLatin1Char('_');
    const QStringList parts = editMask.split(QLatin1Char(';'));
    // The three-part form loses its last four characters, so "!99/99/0000;1;_" leaves
    // "!99/99/0000" with '_' as the blank.
    if (parts.size() >= 3 && editMask.size() >= 4 && editMask.at(editMask.size() - 2) == QLatin1Char(';')) {
        blank = editMask.at(editMask.size() - 1);
        mask = editMask.left(editMask.size() - 4);
        // A longer middle part, as in "abc;10;_", leaves "abc;" after the cut, and the separator
        // is chopped.
        if (mask.endsWith(QLatin1Char(';')))
            mask.chop(1);
    } else if (parts.size() == 2 && editMask.size() >= 2 && editMask.at(editMask.size() - 2) == QLatin1Char(';')) {
        mask = editMask.left(editMask.size() - 2);
    }
    // Characters Qt treats as mask codes must be escaped when the source mask means them
    // literally.
    const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // An escaped character stays escaped, since it is a literal in both mask syntaxes.
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            out += QLatin1Char('\\');
            out += mask.at(++i);
            continue;
        }
        // The pair "<>" becomes Qt's '!', which turns case conversion off.
        if (c == QLatin1Char('<') && i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
            out += QLatin1Char('!');
            ++i;
            continue;
        }
        // Each source code is swapped for a Qt one; for example "99/99/0000" becomes "00/00/9999",
        // since Qt's '9' is a required digit and its '0' an optional one.
        switch (c.unicode()) {
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '>': out += QLatin1Char('>'); break;
        case '<': out += QLatin1Char('<'); break;
        case '!': break;
        case '_': out += QLatin1Char(' '); break;
        default:
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    if (out.isEmpty())
        return QString();
    // Qt reads the character after ';' as the blank character.
    return out + QLatin1Char(';') + (blank == QLatin1Char(' ') ? QLatin1Char(' ') : blank);
}

} // namespace Vcl

// --- labels ------------------------------------------------------------------------------

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text, so captions containing markup are shown as written.
    setTextFormat(Qt::PlainText);
    applyAlignment();
    resize(65, 13);
}

void TLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    setText(Vcl::DisplayText(caption));
    adjustToCaption();
}

void TLabel::setAlignment(Vcl::TAlignment alignment)
{
    m_alignment = alignment;
    applyAlignment();
}

void TLabel::setLayout(Vcl::TTextLayout layout)
{
    m_layout = layout;
    applyAlignment();
}

void TLabel::applyAlignment()
{
    Qt::Alignment v = Qt::AlignTop;
    if (m_layout == Vcl::tlCenter)
        v = Qt::AlignVCenter;
    else if (m_layout == Vcl::tlBottom)
        v = Qt::AlignBottom;
    // Horizontal alignment comes from Alignment and vertical alignment from Layout, with top as
    // the default.
    QLabel::setAlignment(Vcl::HorizontalAlignment(m_alignment) | v);
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustToCaption();
}

void TLabel::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    adjustToCaption();
}

void TLabel::setTransparent(bool on)
{
    m_transparent = on;
    // The background is filled only when the label is not transparent and a colour has been set on
    // it through the twColor property.
    setAutoFillBackground(!on && property("twColor").isValid());
}

void TLabel::setFocusControl(QWidget *control)
{
    m_focusControl = control;
    setBuddy(control);
}

void TLabel::adjustToCaption()
{
    if (!m_autoSize)
        return;
    if (wordWrap()) {
        // The width is kept and the height follows the wrapped text; sizeHint is used when the
        // label reports no height for that width.
        const int w = qMax(1, width());
        resize(w, heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height());
    } else {
        resize(Vcl::CaptionSize(this));
    }
}

TStaticText::TStaticText(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    resize(65, 17);
}

void TStaticText::setCaption(const QString &caption)
{
    m_caption = caption;
    setText(Vcl::DisplayText(caption));
    if (m_autoSize)
        adjustSize();
}

void TStaticText::setAlignment(Vcl::TAlignment alignment)
{
    m_alignment = alignment;
    QLabel::setAlignment(Vcl::HorizontalAlignment(alignment) | Qt::AlignTop);
}

void TStaticText::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        adjustSize();
}

void TStaticText::setBorderStyle(Vcl::TFormBorderStyle style)
{
    m_borderStyle = style;
    // Any style other than bsNone draws a sunken panel.
    setFrameStyle(style == Vcl::bsNone ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
}

TAnimate::TAnimate(QWidget *parent)
    : TLabel(parent)
{
    setAutoSize(false);
    resize(100, 80);
}

TXPHoverLabel::TXPHoverLabel(QWidget *parent)
    : TLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TXPHoverLabel::enterEvent(QEnterEvent *event)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    TLabel::enterEvent(event);
}

void TXPHoverLabel::leaveEvent(QEvent *event)
{
    // The font kept by TFont gives the label back its designed font without the underline.
    setFont(TFont::of(this)->font());
    TLabel::leaveEvent(event);
}

TXPSectionLabel::TXPSectionLabel(QWidget *parent)
    : TLabel(parent)
{
    TFont::of(this)->setStyle(Vcl::fsBold);
}

TXPTask::TXPTask(QWidget *parent)
    : TLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

// --- edits -------------------------------------------------------------------------------

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    resize(121, 21);
}

void TEdit::setText(const QString &text)
{
    QLineEdit::setText(text);
}

void TEdit::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    // A length of 0 means no limit, passed on as 32767.
    QLineEdit::setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TEdit::setPasswordChar(const QString &c)
{
    // Only the first character counts; an empty one or a NUL character shows the text as typed.
    m_passwordChar = c.left(1);
    setEchoMode(m_passwordChar.isEmpty() || m_passwordChar == QString(QChar(0)) ? QLineEdit::Normal : QLineEdit::Password);
}

void TEdit::setCharCase(Vcl::TEditCharCase c)
{
    m_charCase = c;
    // The text already present is converted once; this method leaves text typed afterwards alone.
    if (c == Vcl::ecUpperCase)
        QLineEdit::setText(text().toUpper());
    else if (c == Vcl::ecLowerCase)
        QLineEdit::setText(text().toLower());
}

Vcl::TAlignment TEdit::Alignment() const
{
    // Right is tested before centre, and anything else reads as left justified.
    if (alignment() & Qt::AlignRight)
        return Vcl::taRightJustify;
    if (alignment() & Qt::AlignHCenter)
        return Vcl::taCenter;
    return Vcl::taLeftJustify;
}

void TEdit::setAlignment(Vcl::TAlignment alignment)
{
    QLineEdit::setAlignment(Vcl::HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

TBoundLabel::TBoundLabel(QWidget *parent)
    : TLabel(parent)
{
}

TLabeledEdit::TLabeledEdit(QWidget *parent)
    : TEdit(parent)
    , m_label(new TBoundLabel(parent))
{
    m_label->setBuddy(this);
    // A resize of the label must move it again, since its size decides its offset from the edit.
    m_label->installEventFilter(this);
    // Without a parent the label would be a window of its own, so it stays hidden until the edit
    // has a parent.
    if (!parent)
        m_label->hide();
    placeLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    // The label belongs to the edit's parent, so the edit must destroy it itself.
    delete m_label.data();
}

void TLabeledEdit::setLabelPosition(Vcl::TLabelPosition position)
{
    m_position = position;
    placeLabel();
}

void TLabeledEdit::setLabelSpacing(int spacing)
{
    m_spacing = spacing;
    placeLabel();
}

void TLabeledEdit::placeLabel()
{
    if (!m_label)
        return;
    if (m_label->parentWidget() != parentWidget()) {
        m_label->setParent(parentWidget());
        // After a reparenting the label is shown only when the edit is not hidden and has a
        // parent.
        m_label->setVisible(!isHidden() && parentWidget());
    }
    const QSize s = m_label->size();
    QPoint p;
    // For example, an edit at (10, 40) with a 13-pixel label and spacing 3 puts the label at (10,
    // 24) for lpAbove; lpLeft and lpRight centre it vertically on the edit.
    switch (m_position) {
    case Vcl::lpAbove: p = QPoint(x(), y() - s.height() - m_spacing); break;
    case Vcl::lpBelow: p = QPoint(x(), y() + height() + m_spacing); break;
    case Vcl::lpLeft: p = QPoint(x() - s.width() - m_spacing, y() + (height() - s.height()) / 2); break;
    case Vcl::lpRight: p = QPoint(x() + width() + m_spacing, y() + (height() - s.height()) / 2); break;
    }
    m_label->move(p);
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    TEdit::moveEvent(event);
    placeLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    TEdit::resizeEvent(event);
    placeLabel();
}

bool TLabeledEdit::event(QEvent *event)
{
    // The edit handles the event first, and the label then follows its parent change or its
    // showing or hiding.
    const bool r = TEdit::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        placeLabel();
        break;
    case QEvent::ShowToParent:
        if (m_label && m_label->parentWidget())
            m_label->show();
        break;
    case QEvent::HideToParent:
        if (m_label)
            m_label->hide();
        break;
    default:
        break;
    }
    return r;
}

bool TLabeledEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        placeLabel();
    return TEdit::eventFilter(watched, event);
}

TMaskEdit::TMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
    resize(121, 21);
}

void TMaskEdit::setText(const QString &text)
{
    QLineEdit::setText(text);
}

void TMaskEdit::setEditMask(const QString &mask)
{
    m_editMask = mask;
    // setInputMask reformats the content, so the text is saved and put back through the new mask.
    const QString keep = text();
    setInputMask(Vcl::QtInputMask(mask));
    QLineEdit::setText(keep);
}

void TMaskEdit::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    QLineEdit::setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TMaskEdit::setCharCase(Vcl::TEditCharCase c)
{
    m_charCase = c;
    if (c == Vcl::ecUpperCase)
        QLineEdit::setText(text().toUpper());
    else if (c == Vcl::ecLowerCase)
        QLineEdit::setText(text().toLower());
}

Vcl::TAlignment TMaskEdit::Alignment() const
{
    if (alignment() & Qt::AlignRight)
        return Vcl::taRightJustify;
    if (alignment() & Qt::AlignHCenter)
        return Vcl::taCenter;
    return Vcl::taLeftJustify;
}

void TMaskEdit::setAlignment(Vcl::TAlignment alignment)
{
    QLineEdit::setAlignment(Vcl::HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    resize(185, 89);
    // ssNone turns both scroll bars off.
    setScrollBars(Vcl::ssNone);
}

QStringList TMemo::lines() const
{
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    // An empty editor holds one empty block, which is no line at all.
    if (out.size() == 1 && out[0].isEmpty())
        out.clear();
    return out;
}

void TMemo::setLines(const QString &text)
{
    // SplitLines gives the line breaks, which are then rejoined with "\n" for the editor.
    setPlainText(Vcl::SplitLines(text).join(QLatin1Char('\n')));
}

void TMemo::setScrollBars(Vcl::TScrollStyle style)
{
    m_scrollBars = style;
    const bool h = style == Vcl::ssHorizontal || style == Vcl::ssBoth;
    const bool v = style == Vcl::ssVertical || style == Vcl::ssBoth;
    // Any bar the style does not name is off in a memo, whereas TRichEdit shows such bars as
    // needed.
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // A printable key is dropped once the text has reached MaxLength; with a selection the key is
    // let through, since it replaces the selected text, and keys without text, such as Backspace,
    // always pass.
    if (m_maxLength > 0 && !event->text().isEmpty() && event->text().at(0).isPrint()
        && toPlainText().size() >= m_maxLength && !textCursor().hasSelection())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

TRichEdit::TRichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    resize(185, 89);
    // Pasted or dropped content comes in as plain text.
    setAcceptRichText(false);
}

void TRichEdit::setScrollBars(Vcl::TScrollStyle style)
{
    m_scrollBars = style;
    const bool h = style == Vcl::ssHorizontal || style == Vcl::ssBoth;
    const bool v = style == Vcl::ssVertical || style == Vcl::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// --- buttons -----------------------------------------------------------------------------

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    resize(75, 25);
    // A button is not made the default merely by taking the focus.
    setAutoDefault(false);
}

TBitBtn::TBitBtn(QWidget *parent)
    : TButton(parent)
{
}

void TBitBtn::setKind(Vcl::TBitBtnKind kind)
{
    m_kind = kind;
    // Both tables are indexed by kind, in the order of TBitBtnKind.
    static const char *const captions[] = {"", "OK", "Anuluj", "&Pomoc", "&Tak", "&Nie", "&Zamknij", "Przerwij", "&Ponów", "&Ignoruj", "&Wszystko"};
    static const int results[] = {0, 1, 2, 0, 6, 7, 0, 3, 4, 5, 8};
    // A caption that was already set is kept; bkCustom never gets one.
    if (kind != Vcl::bkCustom && Caption().isEmpty())
        setCaption(QString::fromUtf8(captions[kind]));
    setModalResult(results[kind]);
    // OK and Yes also become the default button, and Cancel and No the cancel button; a later
    // change of kind does not clear these.
    if (kind == Vcl::bkOK || kind == Vcl::bkYes)
        setDefault(true);
    if (kind == Vcl::bkCancel || kind == Vcl::bkNo)
        setCancel(true);
}

void TBitBtn::setGlyph(const QString &file)
{
    m_glyph = file;
    setIcon(QIcon(Vcl::LoadPicture(file)));
}

TSpeedButton::TSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    resize(23, 22);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::setDown(bool down)
{
    // A button outside a group can still be shown down, because it becomes checkable for that.
    setCheckable(down || m_groupIndex != 0);
    setChecked(down);
}

void TSpeedButton::setGroupIndex(int index)
{
    m_groupIndex = index;
    setCheckable(index != 0);
    // Buttons of one group are exclusive unless AllowAllUp is set, as that flag stands at the time
    // of this call.
    setAutoExclusive(index != 0 && !m_allowAllUp);
}

void TSpeedButton::setGlyph(const QString &file)
{
    m_glyph = file;
    setIcon(QIcon(Vcl::LoadPicture(file)));
}

TToolButton::TToolButton(QWidget *parent)
    : TSpeedButton(parent)
{
    setAutoRaise(true);
}

void TToolButton::setStyle(Vcl::TToolButtonStyle style)
{
    m_style = style;
    setCheckable(style == Vcl::tbsCheck);
    // Separators and dividers are disabled and narrowed to 8 pixels, keeping their height.
    if (style == Vcl::tbsSeparator || style == Vcl::tbsDivider) {
        setEnabled(false);
        resize(8, height());
    }
}

TCheckBox::TCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    resize(97, 17);
}

Vcl::TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked: return Vcl::cbChecked;
    case Qt::PartiallyChecked: return Vcl::cbGrayed;
    default: return Vcl::cbUnchecked;
    }
}

void TCheckBox::setState(Vcl::TCheckBoxState state)
{
    // A grayed state needs a tristate box; tristate stays on afterwards.
    if (state == Vcl::cbGrayed)
        setTristate(true);
    setCheckState(state == Vcl::cbChecked ? Qt::Checked : state == Vcl::cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCheckBox::setAlignment(Vcl::TAlignment alignment)
{
    // The box on the right of its caption is the "left justified" look.
    setLayoutDirection(alignment == Vcl::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

TRadioButton::TRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    resize(113, 17);
}

void TRadioButton::setAlignment(Vcl::TAlignment alignment)
{
    // As in TCheckBox, left justified puts the button on the right of its caption.
    setLayoutDirection(alignment == Vcl::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}
