#pragma once
// The print manager: the one print window of the program. A form hands it the document
// (description, page count, print data, layout file) and shows it modally; the user picks
// pages and options and prints or previews through the print script or the report template.

#include "printing/print_job.h"
#include "printing/script_printer.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class ITemplateReports;

class TfrmPrintManager : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPrintManager(QWidget *parent = nullptr);
    ~TfrmPrintManager() override;

    // What a form calls, in this order.
    void SetDescription(const QString &text);
    void SetPageCount(int pages);
    void SetPrintData(const QString &fieldValues);
    void SetLayoutFile(const QString &path);
    // Restores the remembered options, prepares the script printer, rebuilds the page
    // boxes and shows the window modally.
    void ShowDialog();
    // All of ShowDialog but the modal run (the benchmark shows the window itself).
    void PrepareToShow();
    // The report name a template declares ("" when none, or no template engine).
    QString ReportName(const QString &templatePath);

    // F8, F9, F4, F5, F6, Esc.
    void actPrintExecute();
    void actPreviewExecute();
    void actPrinterSetupExecute();
    void actSetXYExecute();
    void actEditFormExecute();
    void actCloseExecute();

    const TPrintJob &job() const { return m_job; }
    TScriptPrinter &scriptPrinter() { return m_printer; }
    QList<QCheckBox *> pageBoxes() const { return m_pageBoxes; }
    QGroupBox *templateOptionsGroup() const { return m_templateGroup; }
    QMenu *settingsMenu() const { return m_settingsMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void rebuildPageBoxes();
    void updateTemplateOptions();
    void restoreOptions();
    void saveOptions();
    void readControls();
    void chooseLayoutFile();
    void layoutEdited();
    void run(bool preview);
    void runTemplate(bool preview);
    // The report component, made when first needed; none without a template engine.
    ITemplateReports *reports();

    TPrintJob m_job;
    TScriptPrinter m_printer;
    std::unique_ptr<ITemplateReports> m_reports;

    QLineEdit *m_description = nullptr;
    QLineEdit *m_layout = nullptr;
    QToolButton *m_browse = nullptr;
    QLabel *m_pagesLabel = nullptr;
    QScrollArea *m_pagesBox = nullptr;
    QList<QCheckBox *> m_pageBoxes;
    QCheckBox *m_capitals = nullptr;
    QCheckBox *m_graphics = nullptr;
    QComboBox *m_zeroAs = nullptr;
    QGroupBox *m_templateGroup = nullptr;
    QComboBox *m_order = nullptr;
    QComboBox *m_parity = nullptr;
    QComboBox *m_duplex = nullptr;
    QComboBox *m_mode = nullptr;
    QComboBox *m_format = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QAction *m_actPrint = nullptr;
    QAction *m_actPreview = nullptr;
};
