/*
 * Implements the report interface by passing each call to the template engine. result() records
 * the engine's last error after a failed call and clears it after a successful one, and
 * LastError() returns it. The designer is opened as a modal window.
 */
#include "printing/ui/template_report_component.h"

#include "printing/ui/template_designer_window.h"

TTemplateReportComponent::TTemplateReportComponent(const TPrintSetup &setup) : m_engine(setup)
{
}

bool TTemplateReportComponent::result(bool ok)
{
    // Every call passing through here overwrites the error, so LastError() describes only the
    // latest call.
    m_error = ok ? QString() : m_engine.lastError();
    return ok;
}

bool TTemplateReportComponent::LoadFromFile(const QString &fileName)
{
    return result(m_engine.LoadFromFile(fileName));
}

void TTemplateReportComponent::SetVariable(const QString &name, const QString &expression)
{
    m_engine.SetVariable(name, expression);
}

bool TTemplateReportComponent::PrepareReport()
{
    return result(m_engine.PrepareReport());
}

bool TTemplateReportComponent::PrintPreparedReport(const TTemplatePrintOptions &options)
{
    return result(m_engine.Print(options));
}

void TTemplateReportComponent::ShowPreparedReport(QWidget *, const TTemplatePrintOptions &options)
{
    // The preview window is the print setup's, parented as the print windows place it.
    result(m_engine.ShowPreview(options));
}

bool TTemplateReportComponent::ExportPdf(const QString &fileName)
{
    return result(m_engine.ExportPdf(fileName));
}

bool TTemplateReportComponent::ExportJpeg(const QString &prefix)
{
    return result(m_engine.ExportJpeg(prefix));
}

bool TTemplateReportComponent::DesignReport(QWidget *parent, const QString &fileName)
{
    TTemplateDesignerWindow window(fileName, parent);
    // A file the designer could not load returns false without opening the window.
    if (!window.loaded())
        return false;
    window.exec();
    // True only when the report was saved at least once while the designer was open.
    return window.savedOnce();
}

void RegisterTemplateReportComponent(const TPrintSetup &setup)
{
    // The setup is captured by value, and each factory call makes a new component with its own
    // engine.
    TemplateReports::SetFactory([setup] { return std::make_unique<TTemplateReportComponent>(setup); });
}
