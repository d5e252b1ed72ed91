#pragma once
// The visual designer of report templates, opened modally on a template file: the page at
// scale, a tool bar that adds objects, an inspector for the selected object, the page
// settings, undo, and saving back to the file (whole or not at all). It shows no preview;
// a report is previewed from the print window with a document's values.

#include "printing/report_template.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QWidget;
class TTemplatePageView;

class TTemplateDesignerWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kUndoDepth = 100;

    explicit TTemplateDesignerWindow(const QString &file, QWidget *parent = nullptr);

    // False (with the message box already shown) when the file exists but is no template.
    bool loaded() const { return m_loaded; }
    QString fileName() const { return m_file; }
    const TReportTemplate &reportTemplate() const { return m_template; }
    TTemplatePageView *pageView() const { return m_view; }
    int currentPage() const { return m_pageIndex; }
    void showPage(int index);
    // Selects the object of the current page with that name; false when there is none.
    bool selectObject(const QString &name);
    bool modified() const { return m_modified; }
    // True once the template was written to its file.
    bool savedOnce() const { return m_savedOnce; }

    bool save();
    void undo();
    bool canUndo() const { return !m_undo.empty(); }
    void addPage();
    void editPageSettings();
    // The scan of the pre-printed paper under the current page: chosen, or taken away.
    void chooseBackground();
    void removeBackground();


protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public slots:
    // Esc and the close button: asks to save a changed template first.
    void reject() override;

private:
    void buildInspector(QWidget *panel);
    void snapshot();
    void markModified();
    void refreshInspector();
    void applyInspector();
    void updateCaption();
    void showBackground();
    bool prepareNewObject(TTemplateObject &object);
    // False when the user keeps the window open.
    bool askToSave();

    QString m_file;
    bool m_loaded = true;
    bool m_compressed = false;
    TReportTemplate m_template;
    std::vector<TReportTemplate> m_undo;
    // The object (page, index) whose text is being typed into the current undo step; a
    // typed blank or line break ends the word, and the next key starts a new step.
    std::pair<int, int> m_typing{-1, -1};
    int m_pageIndex = 0;
    bool m_modified = false;
    bool m_updating = false;
    bool m_closing = false;
    bool m_savedOnce = false;

    TTemplatePageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_pages = nullptr;
    QLineEdit *m_reportName = nullptr;
    QLabel *m_kind = nullptr;
    QLineEdit *m_name = nullptr;
    QDoubleSpinBox *m_x = nullptr;
    QDoubleSpinBox *m_y = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QComboBox *m_hAlign = nullptr;
    QComboBox *m_vAlign = nullptr;
    QCheckBox *m_wrap = nullptr;
    QCheckBox *m_frameLeft = nullptr;
    QCheckBox *m_frameTop = nullptr;
    QCheckBox *m_frameRight = nullptr;
    QCheckBox *m_frameBottom = nullptr;
    QDoubleSpinBox *m_frameWidth = nullptr;
    QLineEdit *m_frameColor = nullptr;
    QLineEdit *m_fill = nullptr;
    QLineEdit *m_fontColor = nullptr;
    QLineEdit *m_condition = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QWidget *m_inspector = nullptr;
};
