#pragma once
// The preview of a prepared report template: the pages the print manager's choices select,
// in their order, with a navigator, a page list of thumbnails and an outline, zoom, a text
// search, page set-up, export to PDF and JPEG, and a print button that prints these pages at
// once, without another print dialog.

#include "printing/print_engine.h"
#include "printing/report_template.h"
#include "printing/template_reports.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QTreeWidget;
class TReportTemplateEngine;

class TTemplatePreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // The zoom steps, as parts of the page's real size.
    static constexpr double kScales[6] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

    // The engine must hold a prepared report and outlive the window.
    TTemplatePreviewWindow(TReportTemplateEngine &engine, const TTemplatePrintOptions &options,
                           QWidget *parent = nullptr);

    // The report's page numbers in the order shown (and printed).
    const std::vector<int> &pageNumbers() const { return m_pageNumbers; }
    // The position (0-based) of the page shown.
    int currentIndex() const { return m_index; }
    void showIndex(int index);
    void setZoomIndex(int index);
    QSize pageImageSize() const;

    // Goes to the next page (from the one shown, wrapping round) whose printed text holds
    // the text, without regard to case; false, with a message, when none does.
    bool findText(const QString &text);
    bool exportPdf();
    bool exportJpeg();
    bool print();
    // Sets the paper, orientation, margins and duplex of every page of the report (the
    // page set-up button asks for them) and shows the pages recorded anew.
    bool applyPageSetup(const TTemplatePage &settings);
    void editPageSetup();

private:
    void record();
    void render();
    void fillPageList();
    // An export that failed says why; one that worked says what it wrote.
    bool exported(bool ok, const QString &done);

    TReportTemplateEngine &m_engine;
    TTemplatePrintOptions m_options;
    TMWPrintObject m_recorder;
    std::vector<int> m_pageNumbers;
    QStringList m_pageTexts; // the texts each shown page prints, joined by line breaks
    int m_index = 0;
    QListWidget *m_pageList = nullptr;
    QTreeWidget *m_outline = nullptr; // each page under its first printed text
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_status = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_image = nullptr;
};
