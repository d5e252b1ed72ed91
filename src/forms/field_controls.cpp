/*
 * Each field control embeds a TFieldSupport that holds its caption label and colours, and
 * TFieldEdit passes the widget's focus, paint, enable, move, resize, parent and visibility events
 * to it after the base edit has handled them. The label is a sibling in the field's parent and is
 * laid out again on every change; focus lights either it or a linked field's label and restores
 * the saved colour on leaving. TZeltoCalcEdit keeps a double as its real value: while focused it
 * shows the plain number for typing, otherwise text from FormatDisplayNumber, and typed text is
 * committed on Enter, focus loss or opening the calculator.
 */
#include "forms/field_controls.h"

#include "forms/calculator_popup.h"

#include "common/shared_routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

// --- shared field behaviour ------------------------------------------------------------------

TFieldSupport::TFieldSupport(QLineEdit *field)
    : m_field(field)
    , m_creationFont(field->font())
{
    // A new field already has the window colour as its background; palettes are set when
    // a colour differs (forms make hundreds of fields).
}

TFont *TFieldSupport::labelFont() const
{
    // The font is built from m_creationFont, the field's font when the support was constructed,
    // and its callback lays the label out again; const_cast is needed because this getter is
    // const.
    if (!m_labelFont)
        m_labelFont = new TFont(m_field, m_creationFont, Vcl::clWindowText, [this] { const_cast<TFieldSupport *>(this)->layoutLabel(); });
    return m_labelFont;
}

TFieldSupport::~TFieldSupport()
{
    // The label's parent is the field's parent, not the field, so it would outlive the field; the
    // QPointer makes this a no-op if the parent already destroyed it.
    delete m_label.data();
}

void TFieldSupport::setEditLabel(const QString &caption)
{
    m_caption = caption;
    if (caption.isEmpty()) {
        // The label exists exactly while there is a caption.
        delete m_label.data();
        return;
    }
    if (!m_label) {
        // Made as a sibling of the field so it can sit outside the field's rectangle on any side.
        m_label = new QLabel(m_field->parentWidget());
        m_label->setTextFormat(Qt::PlainText);
        m_label->setAttribute(Qt::WA_TranslucentBackground);
        m_label->setAutoFillBackground(false);
        m_label->setBuddy(m_field);
    }
    layoutLabel();
}

void TFieldSupport::setLabelAlign(Vcl::TEditLabelAlign align)
{
    m_align = align;
    layoutLabel();
}

void TFieldSupport::setLabelWidth(int width)
{
    m_labelWidth = width;
    layoutLabel();
}

void TFieldSupport::setLabelLeft(int left)
{
    m_labelLeft = left;
    layoutLabel();
}

void TFieldSupport::setLabelTop(int top)
{
    m_labelTop = top;
    layoutLabel();
}

void TFieldSupport::layoutLabel()
{
    QLabel *label = m_label;
    if (!label)
        return;
    // A field moved to another parent takes its label along; parentChanged calls this for that
    // case.
    if (label->parentWidget() != m_field->parentWidget())
        label->setParent(m_field->parentWidget());
    // Hidden while the field has no parent or is hidden itself.
    label->setVisible(m_field->parentWidget() && !m_field->isHidden());
    label->setText(Vcl::DisplayText(m_caption));
    label->setFont(labelFont()->font());
    // While the label is lit, its colour belongs to focusIn and focusOut, so a relayout must not
    // overwrite the active colour.
    if (label != m_litLabel) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, labelFont()->qcolor());
        label->setPalette(pal);
    }
    // A positive width wraps the caption to that width; heightForWidth can return a non-positive
    // value, so the size hint's height is the fallback.
    if (m_labelWidth > 0) {
        label->setWordWrap(true);
        const int h = label->heightForWidth(m_labelWidth);
        label->resize(m_labelWidth, h > 0 ? h : label->sizeHint().height());
    } else {
        label->setWordWrap(false);
        label->resize(Vcl::CaptionSize(label));
    }
    const int L = m_field->x();
    const int T = m_field->y();
    const int W = m_field->width();
    const int H = m_field->height();
    const int LW = label->width();
    const int LH = label->height();
    QPoint p;
    // Example: field at 100,50 sized 120x21 with a 40x13 label gives elTopLeft 100,37, elLeft
    // 57,53 (100-40-3, 50-1+4) and elRight 223,53.
    switch (m_align) {
    case Vcl::elTopLeft: p = QPoint(L, T - LH); break;
    case Vcl::elTopRight: p = QPoint(L + W - LW, T - LH); break;
    case Vcl::elBottomLeft: p = QPoint(L, T + H); break;
    case Vcl::elBottomRight: p = QPoint(L + W - LW, T + H); break;
    case Vcl::elLeft: p = QPoint(L - LW - 3, T - 1 + (H - LH) / 2); break;
    case Vcl::elRight: p = QPoint(L + W + 3, T - 1 + (H - LH) / 2); break;
    case Vcl::elRelative: p = QPoint(L + m_labelLeft, T + m_labelTop); break;
    }
    label->move(p);
}

void TFieldSupport::setColors(int normal, int onEnter, int disabled)
{
    colorNormal = normal;
    colorOnEnter = onEnter;
    colorDisabled = disabled;
    // Repaints at once with the colour of the current state: disabled first, then focused, then
    // normal.
    if (!m_field->isEnabled())
        Vcl::PaintBackground(m_field, colorDisabled);
    else
        Vcl::PaintBackground(m_field, m_field->hasFocus() ? colorOnEnter : colorNormal);
}

void TFieldSupport::focusIn()
{
    Vcl::PaintBackground(m_field, colorOnEnter);
    // Fields with lightsLabel off still change background; only the label stays as it is.
    if (!lightsLabel)
        return;
    QLabel *target = m_label;
    // With a link, the linked field's label is lit instead of this field's own; a link that is not
    // a family field lights nothing.
    if (m_link) {
        auto *linked = dynamic_cast<IZeltoField *>(m_link.data());
        target = linked ? linked->fieldSupport()->label() : nullptr;
    }
    if (!target)
        return;
    // A different label still lit gets its saved colour back before the new one's colour is saved.
    if (m_litLabel && m_litLabel != target)
        focusOut();
    m_litLabel = target;
    // Saved so focusOut can restore whatever colour the label had, including one set through the
    // label font.
    m_litColor = target->palette().color(QPalette::WindowText);
    QPalette pal = target->palette();
    pal.setColor(QPalette::WindowText, Vcl::ToQColor(editLabelClActive));
    target->setPalette(pal);
}

void TFieldSupport::focusOut()
{
    Vcl::PaintBackground(m_field, colorNormal);
    if (m_litLabel) {
        QPalette pal = m_litLabel->palette();
        pal.setColor(QPalette::WindowText, m_litColor);
        m_litLabel->setPalette(pal);
    }
    m_litLabel = nullptr;
}

void TFieldSupport::enabledChanged()
{
    const bool enabled = m_field->isEnabled();
    Vcl::PaintBackground(m_field, enabled ? colorNormal : colorDisabled);
    // A disabled field keeps its text colour (only the background tells).
    QPalette pal = m_field->palette();
    // Copying the active text colour into the disabled group keeps the text readable, and the
    // disabled base matches the painted background.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    pal.setColor(QPalette::Disabled, QPalette::Base, Vcl::ToQColor(colorDisabled));
    m_field->setPalette(pal);
}

void TFieldSupport::parentChanged()
{
    layoutLabel();
}

void TFieldSupport::visibilityChanged()
{
    if (m_label)
        m_label->setVisible(m_field->parentWidget() && !m_field->isHidden());
}

void TFieldSupport::paintOverlay(const QString &text)
{
    const int textY = overlayTextTop;
    // Nothing is drawn unless the field has a note, or the number strip is on and the field is
    // unfocused.
    if (!commented && !(commentedTag && !m_field->hasFocus()))
        return;
    QPainter p(m_field);
    // The strip covers the edit's own text with the base colour, writes the tag as " 12." in the
    // first 20 pixels and redraws the text from x 20, starting overlayTextTop pixels down.
    if (commentedTag && !m_field->hasFocus()) {
        const QColor bg = m_field->palette().color(m_field->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
        const int h = m_field->height();
        p.fillRect(QRect(1, 1, 20, h - 2), bg);
        p.fillRect(QRect(20, 1, qMax(0, m_field->width() - 21), h - 2), bg);
        QFont small(QStringLiteral("Small Fonts"));
        small.setPixelSize(8);
        p.setFont(small);
        p.setPen(Vcl::ToQColor(Vcl::clGreen));
        const QString number = QLatin1Char(' ') + QString::number(Vcl::Tag(m_field)) + QLatin1Char('.');
        p.drawText(QRect(1, 1, 19, h - 2), Qt::AlignLeft | Qt::AlignTop, number);
        p.setFont(m_field->font());
        p.setPen(m_field->palette().color(QPalette::Text));
        p.drawText(QRect(20, textY, qMax(0, m_field->width() - 21), h - textY - 1), Qt::AlignLeft | Qt::AlignTop, text);
    }
    if (commented) {
        // Rows 1..4, pixels 1..5-y: a small right-angled triangle in the corner.
        p.setPen(Qt::red);
        // Row 1 gets pixels 1..4, row 4 only pixel 1: ten red points in all.
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 5 - y; ++x)
                p.drawPoint(x, y);
    }
}

// --- event handling of the family ----------------------------------------------------------

template <class Edit>
TFieldEdit<Edit>::TFieldEdit(QWidget *parent)
    : Edit(parent)
{
}

template <class Edit>
void TFieldEdit<Edit>::focusInEvent(QFocusEvent *event)
{
    // The base edit handles each event first, so the support sees the state after the change.
    Edit::focusInEvent(event);
    m_field.focusIn();
}

template <class Edit>
void TFieldEdit<Edit>::focusOutEvent(QFocusEvent *event)
{
    Edit::focusOutEvent(event);
    m_field.focusOut();
}

template <class Edit>
void TFieldEdit<Edit>::paintEvent(QPaintEvent *event)
{
    Edit::paintEvent(event);
    // Painted after the edit so the strip and note mark lie on top of it.
    m_field.paintOverlay(overlayText());
}

template <class Edit>
void TFieldEdit<Edit>::changeEvent(QEvent *event)
{
    Edit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_field.enabledChanged();
}

template <class Edit>
void TFieldEdit<Edit>::moveEvent(QMoveEvent *event)
{
    Edit::moveEvent(event);
    m_field.layoutLabel();
}

template <class Edit>
void TFieldEdit<Edit>::resizeEvent(QResizeEvent *event)
{
    Edit::resizeEvent(event);
    m_field.layoutLabel();
}

template <class Edit>
bool TFieldEdit<Edit>::event(QEvent *event)
{
    // ParentChange and the show/hide events are not handled by the base here; they are caught
    // after it so the label follows the field.
    const bool r = Edit::event(event);
    if (event->type() == QEvent::ParentChange)
        m_field.parentChanged();
    else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        m_field.visibilityChanged();
    return r;
}

// The field edit is a masked edit, the calculator and data-bound edits plain ones.
template class TFieldEdit<TMaskEdit>;
// The member definitions live only in this file, so these two instantiations, matched by the
// header's extern declarations, are the only edits TFieldEdit can be used with.
template class TFieldEdit<QLineEdit>;

// --- TZeltoEdit --------------------------------------------------------------------------

TZeltoEdit::TZeltoEdit(QWidget *parent)
    : TFieldEdit(parent)
{
}

void TZeltoEdit::focusInEvent(QFocusEvent *event)
{
    TFieldEdit::focusInEvent(event);
    // The focusing click would otherwise place the cursor or select; m_firstClick arms the reset
    // for that click.
    if (m_field.cursorToStart) {
        deselect();
        setCursorPosition(0);
        m_firstClick = true;
    }
}

void TZeltoEdit::focusOutEvent(QFocusEvent *event)
{
    TFieldEdit::focusOutEvent(event);
    m_firstClick = false;
}

void TZeltoEdit::mousePressEvent(QMouseEvent *event)
{
    TMaskEdit::mousePressEvent(event);
    // Press and release both reset, since the line edit may move the cursor or select on either.
    if (m_field.cursorToStart && m_firstClick) {
        deselect();
        setCursorPosition(0);
    }
}

void TZeltoEdit::mouseReleaseEvent(QMouseEvent *event)
{
    TMaskEdit::mouseReleaseEvent(event);
    if (m_field.cursorToStart && m_firstClick) {
        deselect();
        setCursorPosition(0);
        // Only the click that gave focus is overridden; later clicks place the cursor normally.
        m_firstClick = false;
    }
}

// --- TZeltoCalcEdit ---------------------------------------------------------------------

QString FormatDisplayNumber(const QString &format, double value)
{
    // Only the first ";"-section is used; an empty format or a non-finite value falls back to
    // FloatToText.
    const QString section = format.section(QLatin1Char(';'), 0, 0);
    if (section.isEmpty() || !std::isfinite(value))
        return FloatToText(value);
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        // The digit pattern runs from the first to the last of "0#,."; text before and after it is
        // kept as prefix and suffix.
        if (QStringLiteral("0#,.").contains(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section with no digit places is returned as it stands, without the number.
    if (first < 0)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString intPart = point >= 0 ? body.left(point) : body;
    const QString decPart = point >= 0 ? body.mid(point + 1) : QString();
    // "0" places are always shown and "#" places only when non-zero: ",0.##" gives minDec 0,
    // maxDec 2, minInt 1 and grouping.
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool grouping = intPart.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, maxDec);
    // Rounds half away from zero on the magnitude; the sign is added back at the end.
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    QString ip = digits.section(QLatin1Char('.'), 0, 0);
    QString dp = maxDec > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    // With no "0" before the point, 0.5 under "#.##" shows as ".5"; 0 under the same format ends
    // empty and becomes "0".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (grouping) {
        // Example: 1234567.891 under ",0.##" rounds to "1234567.89"; blanks go in at 4 and then 1,
        // giving "1 234 567.89".
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(' '));
    }
    QString out = ip;
    if (!dp.isEmpty())
        out += QLatin1Char('.') + dp;
    if (out.isEmpty())
        out = QStringLiteral("0");
    // A negative value that rounds to zero shows no minus sign.
    if (value < 0 && rounded != 0)
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

TZeltoCalcEdit::TZeltoCalcEdit(QWidget *parent)
    : TFieldEdit(parent)
    , m_button(new QToolButton(this))
{
    resize(121, 21);
    // The calculator edit's strip text starts higher than the default of 3.
    m_field.overlayTextTop = 1;
    m_button->setText(QStringLiteral("\u2026"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &TZeltoCalcEdit::dropDown);
    setAlignment(Vcl::taRightJustify);
    // Shows the initial 0 through the default format, which gives "0".
    showValue();
}

TZeltoCalcEdit::~TZeltoCalcEdit()
{
    delete m_popup.data();
}

double TZeltoCalcEdit::clamp(double value) const
{
    // Equal bounds, 0 and 0 by default, mean no limit; with 0..100, 150 becomes 100.
    if (m_maxValue != m_minValue)
        return qBound(m_minValue, value, m_maxValue);
    return value;
}

void TZeltoCalcEdit::setValue(double value)
{
    m_value = std::isfinite(value) ? clamp(value) : 0;
    showValue();
}

void TZeltoCalcEdit::setText(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    // Grouping blanks are dropped and a comma counts as the point, so "1 234,5" reads as 1234.5;
    // unparseable text gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    if (!t.isEmpty() && !TextToFloat(t, v))
        v = 0;
    setValue(v);
}

void TZeltoCalcEdit::setDecimalPlaces(int places)
{
    m_decimalPlaces = qBound(0, places, 15);
    showValue();
}

void TZeltoCalcEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showValue();
}

void TZeltoCalcEdit::setAlignment(Vcl::TAlignment alignment)
{
    m_alignment = alignment;
    QLineEdit::setAlignment(Vcl::HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

void TZeltoCalcEdit::setZeroEmpty(bool on)
{
    m_zeroEmpty = on;
    showValue();
}

QString TZeltoCalcEdit::displayText() const
{
    // ZeroEmpty hides only an exact 0.
    if (m_zeroEmpty && m_value == 0)
        return QString();
    if (m_displayFormat.isEmpty()) {
        // DecimalPlaces only matters when the format is empty: 3.14159 with 2 places shows 3.14.
        const double scale = std::pow(10.0, m_decimalPlaces);
        return FloatToText(std::round(m_value * scale) / scale);
    }
    return FormatDisplayNumber(m_displayFormat, m_value);
}

void TZeltoCalcEdit::showValue()
{
    // While editing, the plain number without grouping is shown so that commitText can parse it
    // back.
    if (m_editing)
        QLineEdit::setText(m_zeroEmpty && m_value == 0 ? QString() : FloatToText(m_value));
    else
        QLineEdit::setText(displayText());
}

void TZeltoCalcEdit::commitText()
{
    QString t = text().trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    // Empty text or a lone "-" commits 0; other unparseable text keeps the previous value.
    if (t.isEmpty() || t == QLatin1String("-"))
        v = 0;
    else if (!TextToFloat(t, v))
        v = m_value;
    m_value = std::isfinite(v) ? clamp(v) : m_value;
}

void TZeltoCalcEdit::CommitTypedText()
{
    if (!m_editing)
        return;
    commitText();
    showValue();
}

void TZeltoCalcEdit::dropDown()
{
    if (isReadOnly() || !isEnabled())
        return;
    // The typed text is committed first, so the calculator starts from what the user sees.
    if (m_editing)
        commitText();
    // Made once and kept for the field's lifetime; the destructor deletes it.
    if (!m_popup) {
        m_popup = new TCalculatorPopup(this);
        m_popup->onAccept = [this](double v) { acceptCalculator(v); };
    }
    m_popup->popup(this, m_value);
}

void TZeltoCalcEdit::acceptCalculator(double value)
{
    setValue(value);
    setFocus();
}

int TZeltoCalcEdit::shortCutOf(const QKeyEvent *event)
{
    int vk = 0;
    const int key = event->key();
    // Letters, digits, F-keys and the listed keys map to their codes; any other key returns 0,
    // which never opens the calculator because ClickKey 0 is skipped.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        vk = 'A' + (key - Qt::Key_A);
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = '0' + (key - Qt::Key_0);
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = 0x70 + (key - Qt::Key_F1);
    else {
        switch (key) {
        case Qt::Key_Down: vk = 0x28; break;
        case Qt::Key_Up: vk = 0x26; break;
        case Qt::Key_Left: vk = 0x25; break;
        case Qt::Key_Right: vk = 0x27; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: vk = 0x0D; break;
        case Qt::Key_Space: vk = 0x20; break;
        case Qt::Key_Insert: vk = 0x2D; break;
        case Qt::Key_Delete: vk = 0x2E; break;
        case Qt::Key_Home: vk = 0x24; break;
        case Qt::Key_End: vk = 0x23; break;
        case Qt::Key_PageUp: vk = 0x21; break;
        case Qt::Key_PageDown: vk = 0x22; break;
        case Qt::Key_Escape: vk = 0x1B; break;
        case Qt::Key_Tab: vk = 0x09; break;
        case Qt::Key_Backspace: vk = 0x08; break;
        default: return 0;
        }
    }
    // Example: Alt+Down is 0x28 | 0x8000 = 0x8028, the default ClickKey.
    if (event->modifiers() & Qt::ShiftModifier)
        vk |= 0x2000;
    if (event->modifiers() & Qt::ControlModifier)
        vk |= 0x4000;
    if (event->modifiers() & Qt::AltModifier)
        vk |= 0x8000;
    return vk;
}

void TZeltoCalcEdit::focusInEvent(QFocusEvent *event)
{
    // m_editing is set before showValue so the raw number replaces the formatted text before the
    // base handler paints the focus colour.
    m_editing = true;
    showValue();
    TFieldEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
}

void TZeltoCalcEdit::focusOutEvent(QFocusEvent *event)
{
    // Focus going to the open calculator bypasses TFieldEdit: the value is not committed,
    // m_editing stays true and the colours and lit label remain.
    if (event->reason() == Qt::PopupFocusReason && m_popup && m_popup->isVisible()) {
        // The calculator belongs to the field: it stays in edit and lit while it is open.
        QLineEdit::focusOutEvent(event);
        return;
    }
    commitText();
    m_editing = false;
    showValue();
    TFieldEdit::focusOutEvent(event);
}

void TZeltoCalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_clickKey != 0 && shortCutOf(event) == m_clickKey) {
        dropDown();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitText();
        showValue();
        // Ignored after committing, so the key also reaches the parent widget.
        event->ignore();
        return;
    }
    const QString t = event->text();
    // Typed characters are filtered: digits and "-" pass, "." or "," inserts "." only when no
    // point exists or the selection holding it will be replaced, anything else beeps; keys without
    // printable text go to the line edit unchanged.
    if (t.size() == 1 && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = t.at(0);
        if (c.isDigit() || c == QLatin1Char('-')) {
            QLineEdit::keyPressEvent(event);
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // One decimal point, whichever key the user reaches for.
            if (!text().contains(QLatin1Char('.')) || selectedText().contains(QLatin1Char('.')))
                insert(QStringLiteral("."));
        } else {
            QApplication::beep();
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZeltoCalcEdit::resizeEvent(QResizeEvent *event)
{
    TFieldEdit::resizeEvent(event);
    // For a height of 21 the button is 17x17 at x width-19, y 2; the right text margin keeps text
    // from running under it.
    const int bw = qMin(17, qMax(0, height() - 4));
    m_button->setGeometry(width() - bw - 2, 2, bw, qMax(0, height() - 4));
    setTextMargins(0, 0, bw, 0);
}

// --- TZeltoDBEdit ---------------------------------------------------------------------------

TZeltoDBEdit::TZeltoDBEdit(QWidget *parent)
    : TFieldEdit(parent)
{
    resize(121, 21);
    // This edit still paints the on-enter colour when focused; only its caption label stays unlit.
    m_field.lightsLabel = false;
}

// --- list and page extensions ----------------------------------------------------------------

TZeltoComboBox::TZeltoComboBox(QWidget *parent)
    : TComboBox(parent)
{
}

TZeltoListBox::TZeltoListBox(QWidget *parent)
    : TComboBox(parent)
{
}

TZeltoTabSheet::TZeltoTabSheet(QWidget *parent)
    : TTabSheet(parent)
{
}
