#include "rich_edit.h"

#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>

TZELTORichEdit::TZELTORichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
}

int TZELTORichEdit::CurrentPos() const
{
    return textCursor().selectionStart();
}

void TZELTORichEdit::setCurrentPos(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
}

QString TZELTORichEdit::RTFText() const
{
    return WriteRtfText(document());
}

void TZELTORichEdit::setRTFText(const QString &rtf)
{
    clear();
    if (!ReadRtfText(rtf, document()))
        setPlainText(rtf);
    moveCursor(QTextCursor::Start);
}

TZELTORichEdit::TLinePlace TZELTORichEdit::caretLine() const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock caretBlock = cursor.block();
    TLinePlace place;
    for (QTextBlock block = document()->begin(); block.isValid() && block != caretBlock; block = block.next()) {
        const QTextLayout *layout = block.layout();
        place.number += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    place.start = caretBlock.position();
    place.text = caretBlock.text();
    // Before the first layout a paragraph counts as one line.
    if (const QTextLayout *layout = caretBlock.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(cursor.position() - caretBlock.position());
        if (line.isValid()) {
            place.number += line.lineNumber();
            place.start += line.textStart();
            place.text = caretBlock.text().mid(line.textStart(), line.textLength());
        }
    }
    place.text.remove(QChar::LineSeparator);
    return place;
}

int TZELTORichEdit::LineNo() const
{
    return caretLine().number;
}

QString TZELTORichEdit::Line() const
{
    return caretLine().text;
}

int TZELTORichEdit::LineStartPos() const
{
    return caretLine().start;
}

void TZELTORichEdit::SetFontColor(const QColor &color)
{
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeCurrentCharFormat(format);
    m_color = color;
}

void TZELTORichEdit::SetFontName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    mergeCurrentCharFormat(format);
}

void TZELTORichEdit::SetFontSize(int size)
{
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCurrentCharFormat(format);
}

void TZELTORichEdit::SetFontStyle(const QString &letters, bool remove)
{
    QTextCharFormat format;
    for (const QChar letter : letters.trimmed().toUpper()) {
        if (letter == u'B')
            format.setFontWeight(remove ? QFont::Normal : QFont::Bold);
        else if (letter == u'I')
            format.setFontItalic(!remove);
        else if (letter == u'U')
            format.setFontUnderline(!remove);
        else if (letter == u'S')
            format.setFontStrikeOut(!remove);
    }
    if (!format.properties().isEmpty())
        mergeCurrentCharFormat(format);
}

bool TZELTORichEdit::IsBold() const
{
    return currentCharFormat().fontWeight() > QFont::Medium;
}

bool TZELTORichEdit::IsItalic() const
{
    return currentCharFormat().fontItalic();
}

bool TZELTORichEdit::IsUnderline() const
{
    return currentCharFormat().fontUnderline();
}

bool TZELTORichEdit::IsStrikeOut() const
{
    return currentCharFormat().fontStrikeOut();
}

void TZELTORichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnClick();
}

void TZELTORichEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
        || (event->key() == Qt::Key_Backtab && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        // The text edit's own focusNextPrevChild keeps the focus while it is editable.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    QTextEdit::keyPressEvent(event);
}
