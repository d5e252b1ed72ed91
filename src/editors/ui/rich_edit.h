#pragma once
// The rich-text control of notes and letters: a text edit whose whole content reads and
// writes as one RTF text, with the few formatting operations the editor's commands use.

#include <QColor>
#include <QTextEdit>

class TZELTORichEdit : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int CurrentPos READ CurrentPos WRITE setCurrentPos)
    Q_PROPERTY(QString RTFText READ RTFText WRITE setRTFText)

public:
    Q_INVOKABLE explicit TZELTORichEdit(QWidget *parent = nullptr);

    // The caret position, read and set as the selection start.
    int CurrentPos() const;
    void setCurrentPos(int position);
    QString RTFText() const;
    // Text that is not RTF at all is shown as plain text rather than thrown away.
    void setRTFText(const QString &rtf);

    // The line holding the caret: its number (0-based, wrapped lines counted), its text
    // and the character position where it starts.
    Q_INVOKABLE int LineNo() const;
    Q_INVOKABLE QString Line() const;
    Q_INVOKABLE int LineStartPos() const;

    Q_INVOKABLE void SetFontColor(const QColor &color);
    Q_INVOKABLE void SetFontName(const QString &name);
    Q_INVOKABLE void SetFontSize(int size);
    // Letters B, I, U, S of the trimmed, upper-cased text: bold, italic, underline,
    // strike-through; others are ignored. remove takes the styles away.
    Q_INVOKABLE void SetFontStyle(const QString &letters, bool remove);
    Q_INVOKABLE bool IsBold() const;
    Q_INVOKABLE bool IsItalic() const;
    Q_INVOKABLE bool IsUnderline() const;
    Q_INVOKABLE bool IsStrikeOut() const;

    // The colour last given to SetFontColor.
    QColor currentColor() const { return m_color; }

signals:
    void OnClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Tab types a tab into the note; Ctrl+Tab (Ctrl+Shift+Tab) moves on to the next
    // (previous) control, so the lists of the tool bars are reached without the mouse.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TLinePlace
    {
        int number = 0;
        int start = 0;
        QString text;
    };
    TLinePlace caretLine() const;

    QColor m_color = Qt::black;
};
