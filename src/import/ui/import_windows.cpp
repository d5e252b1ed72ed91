#include "import_windows.h"

#include "ask_year_months_dialog.h"
#include "earlier_forms_dialog.h"
#include "progress_window.h"
#include "select_employee_dialog.h"
#include "select_importer_dialog.h"
#include "select_ledger_directory_dialog.h"

#include "import/data_importer.h"
#include "import/importer_classes.h"
#include "forms/class_registry.h"

int TImportWindows::Pick(const TImportPickRequest &request)
{
    if (request.kind == TImportPick::LedgerCompany) {
        TfrmSelectLDGDirectory window(m_parent);
        window.setRows(request.rows);
        return window.choose();
    }
    if (request.kind == TImportPick::EarlierProgram) {
        TfrmFormsOktan2000 window(m_parent);
        window.setRows(request.rows);
        return window.choose();
    }
    if (request.kind == TImportPick::Person) {
        if (TfrmSelectEmployee *shared = TfrmSelectEmployee::programWindow()) {
            shared->setRows(request.caption, request.rows);
            return shared->choose();
        }
        TfrmSelectEmployee window(m_parent);
        window.setRows(request.caption, request.rows);
        return window.choose();
    }
    TfrmSelectImporter window(m_parent);
    if (request.kind != TImportPick::Importer)
        window.setWindowTitle(request.caption);
    window.setRows(request.headers, request.rows);
    return window.choose();
}

bool TImportWindows::AskYearMonths(int &year, int &months, const QString &caption)
{
    return ::AskYearMonths(year, months, caption, m_parent);
}

void TImportWindows::ShowProgress(const QString &caption, const QString &info, int max)
{
    TfrmProgress::ShowProgress(caption, info, max);
}

void TImportWindows::SetProgressText(const QString &caption, const QString &info)
{
    TfrmProgress::SetProgressText(caption, info);
}

void TImportWindows::StepProgress()
{
    TfrmProgress::StepProgress();
}

void TImportWindows::HideProgress()
{
    TfrmProgress::HideProgress();
}

void RegisterImporterComponents()
{
    ImporterClasses::RegisterStandardImporters();
    for (const QMetaObject *meta : ImporterClasses::All())
        TClassRegistry::instance().registerClass(meta, [meta]() -> QObject * { return ImporterClasses::Create(meta, nullptr); });
}

TImportWindowsRegistration::TImportWindowsRegistration(IImportDialogs *dialogs)
    : m_previous(ImportDialogs::Implementation())
{
    ImportDialogs::SetImplementation(dialogs);
}

TImportWindowsRegistration::~TImportWindowsRegistration()
{
    ImportDialogs::SetImplementation(m_previous);
}
