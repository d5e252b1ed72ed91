#include "built_in_forms.h"

#include "error_log_window.h"
#include "help_window.h"
#include "main_window.h"
#include "configuration_view.h"

#include "backup/ui/backup_window.h"
#include "documents/form_categories.h"
#include "editors/ui/notepad_window.h"
#include "forms/standard_classes.h"
#include "forms/form_factory.h"
#include "storage/ui/search_view.h"
#include "storage/ui/select_company_view.h"
#include "storage/ui/document_list_view.h"
#include "versioncheck/ui/version_check_window.h"

void RegisterBuiltInForms(TZeltoFormList *forms)
{
    RegisterStandardClasses();
    TZeltoFormList *list = forms ? forms : RegisteredForms();
    RegisterBaseForm(list);
    list->RegisterForm<TfrmEdytor>(QString(), QStringLiteral("RTF Editor"));
    list->RegisterForm<TfrmErrorLog>(QStringLiteral("Error Log"), QString());
    list->RegisterForm<TfrmSelectLDG>(QStringLiteral("Wybierz firmę"), QString());
    list->RegisterForm<TfrmHelp>(QStringLiteral("Help Viewer"), QString());
    list->RegisterForm<TfrmForms>(QStringLiteral("Forms"), QString());
    list->RegisterForm<TfrmVarko>(QString(), QStringLiteral("Application Main Form"));
    list->RegisterForm<TfrmBackup>(QStringLiteral("Backup"), QString());
    list->RegisterForm<TfrmVarkoConfig>(QStringLiteral("Config"), QString());
    list->RegisterForm<TfrmSearchForms>(QStringLiteral("Search Forms"), QString());
    RegisterCalculatedForms(list);
    list->RegisterForm<TfrmVersionChecker>(QStringLiteral("{46ABDF7E-7D33-4449-BE5B-8E054477D5D0}"), QString());
    RegisterBankAndYearForms(list);
}
