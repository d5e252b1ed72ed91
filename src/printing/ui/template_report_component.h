#pragma once
// The report component the print manager drives (ITemplateReports): the template engine for
// loading, variables, preparation and output, the designer window for F6. The program
// registers it at start-up with its print setup, so the preview is the print windows' own.

#include "printing/print_setup.h"
#include "printing/report_template_engine.h"
#include "printing/template_reports.h"

class TTemplateReportComponent : public ITemplateReports
{
public:
    explicit TTemplateReportComponent(const TPrintSetup &setup);

    bool LoadFromFile(const QString &fileName) override;
    QString LastError() const override { return m_error; }
    QString ReportName() const override { return m_engine.DeclaredName(); }
    void ClearVariables() override { m_engine.ClearVariables(); }
    void SetVariable(const QString &name, const QString &expression) override;
    void SetZeroText(const QString &text) override { m_engine.SetZeroText(text); }
    bool PrepareReport() override;
    bool PrintPreparedReport(const TTemplatePrintOptions &options) override;
    void ShowPreparedReport(QWidget *parent, const TTemplatePrintOptions &options) override;
    bool ExportPdf(const QString &fileName) override;
    bool ExportJpeg(const QString &prefix) override;
    bool DesignReport(QWidget *parent, const QString &fileName) override;

    TReportTemplateEngine &engine() { return m_engine; }

private:
    bool result(bool ok);

    TReportTemplateEngine m_engine;
    QString m_error;
};

// Registers the component as the program's report engine (TemplateReports::SetFactory).
void RegisterTemplateReportComponent(const TPrintSetup &setup);
