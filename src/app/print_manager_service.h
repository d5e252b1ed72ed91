#pragma once
// The print service of the forms: every form that prints hands its document to the one
// print manager window of the program.

#include "documents/document_services.h"

class TfrmPrintManager;

class TPrintManagerService : public IDocumentPrintManager
{
public:
    explicit TPrintManagerService(TfrmPrintManager *window) : m_window(window) {}

    void SetDescription(const QString &title) override;
    void SetPageCount(int pages) override;
    void SetPrintData(const QString &fieldValues) override;
    void SetLayoutFile(const QString &path) override;
    void ShowDialog() override;
    QString ReportName(const QString &templatePath) override;

private:
    TfrmPrintManager *m_window;
};

// Makes window the print service of every form; none unregisters it.
void RegisterPrintService(TfrmPrintManager *window);
