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

bool TLDGTotal::addMonth(int month, double (&sums)[kColumns])
{
    const QString path = LedgerFiles::LedgerFilePath(LDGPath(), LedgerFiles::LedgerMonthFileName(m_year, month));
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw ELedgerReadError(path);
    qint64 entry = 0;
    for (;;) {
        const QByteArray chunk = file.read(kChunkEntries * kEntry);
        if (chunk.isEmpty())
            break;
        if (chunk.size() % kEntry != 0)
            throw ELedgerReadError(path);
        TRecordReader r(chunk);
        for (qsizetype at = 0; at < chunk.size(); at += kEntry) {
            ++entry;
            // An entry with an amount that is no number is damaged: the month is not summed
            // with it. A column past the book marks a place without an amount, unread.
            for (const qsizetype place : {352, 361}) {
                const quint8 column = r.byte(at + place);
                if (column <= TLedgerEntry::kLastColumn)
                    sums[column] += r.amount(at + place + 1);
            }
            if (!r.ok())
                throw ELedgerReadError(path, entry);
        }
        if (chunk.size() < kChunkEntries * kEntry)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        throw ELedgerReadError(path);
    return true;
}

bool TLDGTotal::ComputeTotals()
{
    double sums[kColumns] = {};
    const QString caption = QStringLiteral("Obliczanie sum...");
    ImportDialogs::ShowProgress(caption, QStringLiteral("Czekaj cierpliwie..."), 12);
    const auto hide = qScopeGuard([] { ImportDialogs::HideProgress(); });
    // The program's texts are Polish whatever the system's locale.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QStringList sought;
    bool found = false;
    for (int month = 1; month <= 12; ++month) {
        if (!(m_months & (1 << (month - 1))))
            continue;
        ImportDialogs::SetProgressText(caption, polish.standaloneMonthName(month) + QStringLiteral("..."));
        ImportDialogs::StepProgress();
        sought << LedgerFiles::LedgerMonthFileName(m_year, month);
        if (addMonth(month, sums))
            found = true;
    }
    // A month without a file is a month without entries; a year without a single one of the
    // chosen months is no book at all (a year mistyped, another company's directory).
    if (!sought.isEmpty() && !found)
        return fail(QStringLiteral("Nie można policzyć sum: w katalogu firmy %1 nie ma księgi przychodów i rozchodów za "
                                   "rok %2 (szukano plików %3).")
                        .arg(LDGPath())
                        .arg(m_year)
                        .arg(sought.join(QStringLiteral(", "))));
    for (int column = 0; column < kColumns; ++column)
        SetFloat(column, sums[column]);
    return true;
}
