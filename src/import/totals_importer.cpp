#include "totals_importer.h"

#include "import_dialogs.h"
#include "ledger_files.h"

#include "common/user_interface.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

namespace {
constexpr int kEntry = LedgerFiles::kLedgerEntryRecordSize;
// Entries read at a time: a month file is summed without holding it whole.
constexpr qint64 kChunkEntries = 2048;
} // namespace

TLDGTotal::TLDGTotal(QObject *owner) : TLDGZXDataImporter(owner) {}

bool TLDGTotal::DoImport()
{
    if (m_ask && !AskPeriod())
        return false;
    return ComputeTotals();
}

void TLDGTotal::SelectAllMonths()
{
    // Thirteen bits, as the ledger's own "every month" has it; only the twelve are summed.
    m_months = (1 << 13) - 1;
}

bool TLDGTotal::AskPeriod()
{
    SelectAllMonths();
    m_year = Today().year() - 1;
    int year = m_year;
    int months = m_months;
    if (!ImportDialogs::AskYearMonths(year, months))
        return false;
    m_year = year;
    m_months = months;
    return true;
}

void TLDGTotal::addMonth(int month, double (&sums)[kColumns])
{
    const QString path = LedgerFiles::LedgerFilePath(LDGPath(), LedgerFiles::LedgerMonthFileName(m_year, month));
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw ELedgerReadError(path);
    for (;;) {
        const QByteArray chunk = file.read(kChunkEntries * kEntry);
        if (chunk.isEmpty())
            break;
        if (chunk.size() % kEntry != 0)
            throw ELedgerReadError(path);
        TRecordReader r(chunk);
        for (qsizetype at = 0; at < chunk.size(); at += kEntry) {
            for (const qsizetype place : {352, 361}) {
                const quint8 column = r.byte(at + place);
                const double amount = r.amount(at + place + 1);
                if (column <= TLedgerEntry::kLastColumn)
                    sums[column] += amount;
            }
        }
        if (!r.ok())
            throw ELedgerReadError(path);
        if (chunk.size() < kChunkEntries * kEntry)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        throw ELedgerReadError(path);
}

bool TLDGTotal::ComputeTotals()
{
    double sums[kColumns] = {};
    const QString caption = QStringLiteral("Obliczanie sum...");
    ImportDialogs::ShowProgress(caption, QStringLiteral("Czekaj cierpliwie..."), 12);
    const auto hide = qScopeGuard([] { ImportDialogs::HideProgress(); });
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    for (int month = 1; month <= 12; ++month) {
        if (!(m_months & (1 << (month - 1))))
            continue;
        ImportDialogs::SetProgressText(caption, polish.standaloneMonthName(month) + QStringLiteral("..."));
        ImportDialogs::StepProgress();
        addMonth(month, sums);
    }
    for (int column = 0; column < kColumns; ++column)
        SetFloat(column, sums[column]);
    return true;
}
