#pragma once
// The print-script editor: a plain text editor with a font and size choice, opened modally
// from the print manager ("F6 &Edycja formularza") or run as the main window of
// papyra-scripteditor, where it also has a file field and a load button.

#include <QDialog>

class QAction;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TfrmEditScript : public QDialog
{
    Q_OBJECT

public:
    // standAlone: the window is the program's main window (file field and load button).
    explicit TfrmEditScript(QWidget *parent = nullptr, bool standAlone = false);
    ~TfrmEditScript() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    bool standAlone() const { return m_standAlone; }

    QPlainTextEdit *textArea() const { return m_text; }
    QComboBox *sizeList() const { return m_sizes; }
    QFontComboBox *fontList() const { return m_fonts; }

    // "F2 &Zapisz": saves when a file name is set and closes with OK; a failed save shows
    // "Błąd zapisu pliku!" and leaves the window open with its text.
    void actSaveExecute();
    // "ESC &Zamknij": closes with Cancel, nothing saved.
    void actCloseExecute();
    // The load button of the stand-alone editor.
    void btnLoadClick();

    // The sizes the size list offers.
    static QStringList sizeTexts();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool loadFile();
    bool saveFile();
    void sizeChanged(const QString &text);
    void fontChanged(const QFont &font);
    void remember() const;
    void restoreChoices();

    QString m_fileName;
    bool m_standAlone = false;
    bool m_restoring = false;
    QPlainTextEdit *m_text = nullptr;
    QFontComboBox *m_fonts = nullptr;
    QComboBox *m_sizes = nullptr;
    QLineEdit *m_fileField = nullptr;
    QToolButton *m_loadButton = nullptr;
    QAction *m_actSave = nullptr;
    QAction *m_actClose = nullptr;
};
