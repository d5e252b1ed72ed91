#pragma once
// The reusable editor panel of notes and letters: the rich-text control under three tool
// bars (file, format, font) and the file commands with their dialogs and messages.

#include <QFrame>
#include <QWidget>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QToolBar;
class TPrinterChoice;
class TZELTORichEdit;

class TframeRTFEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TframeRTFEditor(QWidget *parent = nullptr);

    TZELTORichEdit *Editor() const { return m_editor; }
    QFrame *EditorPanel() const { return m_editorPanel; }
    QFrame *ToolbarPanel() const { return m_toolbarPanel; }
    QToolBar *fileBar() const { return m_fileBar; }
    QToolBar *formatBar() const { return m_formatBar; }
    QToolBar *fontBar() const { return m_fontBar; }
    QFontComboBox *fontNameList() const { return m_fontName; }
    QComboBox *fontSizeList() const { return m_fontSize; }
    QComboBox *colorList() const { return m_color; }
    // The commands by name: actNew, actOpen, actSave, actPrint, actBold, actItalic,
    // actUnderline, actLeft, actCenter, actRight, actBullets, actCopy, actCut, actPaste.
    QAction *action(const QString &name) const;

    // Shows the selection's font, size, colour, styles, alignment and bulleting.
    virtual void UpdateToolbars();
    // The file as rich text when it is RTF, as plain text otherwise; its name is kept. On
    // failure the content is cleared and the answer is false.
    virtual bool LoadFile(const QString &fileName);
    virtual bool SaveFile(const QString &fileName);
    virtual void ClearText();

    // The file commands. Open answers the file chosen ("" when none was).
    void NewExecute();
    QString OpenExecute();
    void SaveExecute();
    void PrintExecute();

    QString FileName() const { return m_fileName; }
    // Whether the last open or save failed.
    bool Failed() const { return m_failed; }
    QString InitialDir() const { return m_initialDir; }
    void setInitialDir(const QString &dir) { m_initialDir = dir; }
    // Where prints go; none: the program's printer choice.
    void setPrinterChoice(TPrinterChoice *choice) { m_printerChoice = choice; }

private:
    QAction *makeAction(QToolBar *bar, const QString &name, const QString &hint, const QIcon &icon, bool checkable);
    void applySizeText(const QString &text);
    void setBullets(bool on);
    void setAlignment(Qt::Alignment alignment);

    TZELTORichEdit *m_editor;
    QFrame *m_editorPanel;
    QFrame *m_toolbarPanel;
    QToolBar *m_fileBar;
    QToolBar *m_formatBar;
    QToolBar *m_fontBar;
    QFontComboBox *m_fontName;
    QComboBox *m_fontSize;
    QComboBox *m_color;
    QActionGroup *m_alignment;
    QString m_fileName;
    QString m_initialDir;
    bool m_failed = false;
    TPrinterChoice *m_printerChoice = nullptr;
};
