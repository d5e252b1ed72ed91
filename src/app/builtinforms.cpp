/*
 * Fills a form registry, either the one passed in or the program's own, after registering the
 * standard control classes. Each built-in form then goes in a fixed sequence: the base form first,
 * then the single entries, with two helper groups slotted between them, the calculated forms and
 * then the bank and year forms.
 */
#include "builtinforms.h"

#include "frm_errorlog.h"
#include "frm_help.h"
#include "frm_varko.h"
#include "frm_varkoconfig.h"

#include "documents/formcategories.h"
#include "forms/standardclasses.h"
#include "forms/zelto_formfactory.h"
#include "storage/ui/frm_SearchForms.h"
#include "storage/ui/frm_forms.h"
#include "versioncheck/ui/frm_versioncheck.h"

void RegisterBuiltInForms(TZeltoFormList *forms)
{
    RegisterStandardClasses();
    TZeltoFormList *list = forms ? forms : RegisteredForms();
    RegisterBaseForm(list);
    // 2 TfrmEdytor comes with the editor layer.
    list->RegisterForm<TfrmErrorLog>(QStringLiteral("Error Log"), QString());
    // 4 TfrmSelectLDG comes with the company selection.
    list->RegisterForm<TfrmHelp>(QStringLiteral("Help Viewer"), QString());
    list->RegisterForm<TfrmForms>(QStringLiteral("Forms"), QString());
    // The main form goes in with an empty first string and only the second text set, unlike the
    // entries around it.
    list->RegisterForm<TfrmVarko>(QString(), QStringLiteral("Application Main Form"));
    // 8 TfrmBackup comes with the backup layer.
    list->RegisterForm<TfrmVarkoConfig>(QStringLiteral("Config"), QString());
    list->RegisterForm<TfrmSearchForms>(QStringLiteral("Search Forms"), QString());
    RegisterCalculatedForms(list);
    list->RegisterForm<TfrmVersionChecker>(QStringLiteral("{46ABDF7E-7D33-4449-BE5B-8E054477D5D0}"), QString());
    RegisterBankAndYearForms(list);
}
