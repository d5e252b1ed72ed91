#include "ledger_directory_picker.h"

#include "import_dialogs.h"
#include "ledger_files.h"

#include "common/code_page.h"
#include "common/shared_routines.h"
#include "common/user_interface.h"

TSelectLDGDirectory::TSelectLDGDirectory(QObject *owner)
    : QObject(owner)
    , m_ldgPath(LedgerFiles::DefaultLedgerRoot())
    , m_ldgFile(QStringLiteral("spisfirm.dat"))
{
}

bool TSelectLDGDirectory::Execute()
{
    m_directory.clear();
    m_companyName.clear();
    QList<TLedgerCompany> companies;
    QList<qint64> damaged;
    // A damaged list still offers every company it holds readable.
    if (!ReadCompanyList(m_ldgPath, m_ldgFile, LedgerCodePage::kMazovia, companies, &damaged))
        for (const QString &line : CompanyListDamageReport(m_ldgPath, m_ldgFile, damaged))
            ReportUnhandledError(line);
    m_offered = !companies.isEmpty();
    if (companies.isEmpty())
        return false;
    TImportPickRequest request;
    request.kind = TImportPick::LedgerCompany;
    request.caption = Caption();
    request.headers = {QStringLiteral("Firma"), QStringLiteral("Katalog")};
    for (const TLedgerCompany &c : companies)
        request.rows.append({c.name, c.directory});
    const int row = ImportDialogs::Pick(request);
    if (row < 0 || row >= companies.size())
        return false;
    m_directory = IncludeTrailingBackslash(IncludeTrailingBackslash(m_ldgPath) + companies[row].directory);
    m_companyName = companies[row].name;
    return true;
}
