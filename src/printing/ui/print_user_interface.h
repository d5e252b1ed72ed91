#pragma once
// The windows of the page engine: preview, progress, page range and printer choice.
// The program makes one at start-up and hands it to its print runners (TPrintSetup).

#include "printing/print_engine.h"

class TPrintBarForm;

class TPrintUiImpl : public TPrintUi
{
public:
    ~TPrintUiImpl() override;
    void showPreview(TMWPrintObject &engine) override;
    bool askPageRange(TMWPrintObject &engine, TPrintRequest &request) override;
    void showProgress(TMWPrintObject &engine, const QString &caption, bool cancelButton) override;
    void setProgress(int position) override;
    void hideProgress() override;
    bool setupPrinter(TPrinterSettings &settings) override;
    bool editScript(const QString &fileName) override;
    void showTemplatePreview(TReportTemplateEngine &engine, const TTemplatePrintOptions &options) override;

private:
    TPrintBarForm *m_bar = nullptr;
};
