#include "print_manager_service.h"

#include "printing/ui/print_manager_window.h"

void TPrintManagerService::SetDescription(const QString &title) { m_window->SetDescription(title); }
void TPrintManagerService::SetPageCount(int pages) { m_window->SetPageCount(pages); }
void TPrintManagerService::SetPrintData(const QString &fieldValues) { m_window->SetPrintData(fieldValues); }
void TPrintManagerService::SetLayoutFile(const QString &path) { m_window->SetLayoutFile(path); }
void TPrintManagerService::ShowDialog() { m_window->ShowDialog(); }
QString TPrintManagerService::ReportName(const QString &templatePath) { return m_window->ReportName(templatePath); }

void RegisterPrintService(TfrmPrintManager *window)
{
    if (!window) {
        DocumentServices::SetPrintManagerFactory({});
        return;
    }
    DocumentServices::SetPrintManagerFactory(
        [window](QWidget *) { return std::make_unique<TPrintManagerService>(window); });
}
