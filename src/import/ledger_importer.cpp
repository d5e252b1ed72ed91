#include "ledger_importer.h"

#include "ledger_files.h"

#include "common/code_page.h"
#include "common/shared_routines.h"

TLDGZXDataImporter::TLDGZXDataImporter(QObject *owner)
    : TBaseDataImporter(owner)
    , m_ldgPath(LedgerFiles::DefaultLedgerRoot())
{
    setPL(LedgerCodePage::kMazovia);
}

QString TLDGZXDataImporter::LDGPath() const
{
    return IncludeTrailingBackslash(m_ldgPath);
}

bool TLDGZXDataImporter::SetAddress(int index, const QByteArray &record, qsizetype offset)
{
    const auto block = ReadAddressBlock(record, offset);
    if (!block)
        return false;
    for (int i = 0; i < 13; ++i)
        SetString(index + i, block->texts[i]);
    SetInteger(index + 13, block->number);
    return true;
}
