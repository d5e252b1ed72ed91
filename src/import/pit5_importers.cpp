/*
 * Finds a taxpayer's PIT-5 declaration in the year's file for the chosen layout version and writes
 * its recomputed values. DoImport checks the NIP and the month, then maps or reads the file. It
 * scans fixed-size records for the first whose normalised NIP matches, and whose kind matches too
 * when requiredKind is non-negative. A copy of that record goes into a buffer, and the version's
 * computation recomputes and writes the values. bufferSize and makeComputation choose by version:
 * 10 and 11 have their own layouts, and every other version uses layout 13.
 */
#include "pit5_importers.h"

#include "ledger_files.h"
#include "pit5_layout10.h"
#include "pit5_layout11.h"
#include "pit5_layout13.h"

#include "common/user_interface.h"

#include <QFile>

#include <stdexcept>

namespace {

// The file mapped rather than read: a search touches only the key fields of each record.
class TMappedFile
{
public:
    explicit TMappedFile(const QString &path) : m_file(path)
    {
        // A file that cannot be opened or is empty leaves data empty, so the search finds nothing.
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        const qint64 size = m_file.size();
        if (size <= 0)
            return;
        if (uchar *p = m_file.map(0, size)) {
            // Wraps the mapped memory without copying; it stays valid only while m_file stays
            // open, that is, for this object's lifetime.
            m_data = QByteArray::fromRawData(reinterpret_cast<const char *>(p), qsizetype(size));
            return;
        }
        // The fallback read refuses files over the maximum size and throws on a short read.
        if (size > TLedgerRecordFile::kMaxFileSize)
            throw std::runtime_error("PIT-5 file too large");
        m_copy = m_file.readAll();
        if (m_copy.size() != size)
            throw std::runtime_error("PIT-5 file unreadable");
        m_data = m_copy;
    }
    const QByteArray &data() const { return m_data; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArray m_data;
};

} // namespace

TLDGPit5Importer::TLDGPit5Importer(int version, QObject *owner)
    : TLDGZXDataImporter(owner)
    , m_version(version)
    , m_year(Today().year() - 1)
{
}

int TLDGPit5Importer::bufferSize() const
{
    switch (m_version) {
    case 10: return Pit5Layout10::kBufferSize;
    case 11: return Pit5Layout11::kBufferSize;
    default: return Pit5Layout13::kBufferSize;
    }
}

std::unique_ptr<TPit5Computation> TLDGPit5Importer::makeComputation(TPit5RecordBuffer &buffer) const
{
    switch (m_version) {
    case 10: return std::make_unique<TPit5Layout10>(buffer, m_month);
    case 11: return std::make_unique<TPit5Layout11>(buffer, m_month);
    default: return std::make_unique<TPit5Layout13>(m_version, buffer, m_month);
    }
}

bool TLDGPit5Importer::DoImport()
{
    if (m_nip.isEmpty())
        return fail(QStringLiteral("Nie można pobrać deklaracji PIT-5: nie podano NIP-u podatnika."));
    // Any other month would put the month's amounts into a total or the next series.
    if (m_month < 0 || m_month > TPit5RecordBuffer::kMonths)
        return fail(QStringLiteral("Nie można pobrać deklaracji PIT-5: miesiąc %1 jest spoza zakresu od 0 do 12.")
                        .arg(m_month));
    const QString fileName = LedgerFiles::Pit5FileName(m_year, m_version);
    const QString path = LedgerFiles::LedgerFilePath(LDGPath(), fileName);
    if (!QFile::exists(path))
        return fail(QStringLiteral("Nie można pobrać deklaracji PIT-5: w katalogu firmy %1 nie ma pliku deklaracji za "
                                   "rok %2 (%3).")
                        .arg(LDGPath())
                        .arg(m_year)
                        .arg(fileName));
    const TMappedFile file(path);
    const QByteArray &data = file.data();
    const int recordSize = Pit5RecordSize(m_version);
    const QString nip = LedgerFiles::NormalizeNip(m_nip);
    const int kind = requiredKind();
    // Integer division ignores a cut-off last record.
    const qsizetype count = data.size() / recordSize;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray record = QByteArray::fromRawData(data.constData() + i * recordSize, recordSize);
        const auto key = ReadPit5Key(record, m_version);
        if (!key)
            throw ELedgerReadError(path, i + 1);
        if (LedgerFiles::NormalizeNip(QString::fromLatin1(key->nip)) != nip || (kind >= 0 && key->kind != kind))
            continue;
        // The computation writes into its buffer, so it gets its own copy of the record rather
        // than the read-only file bytes.
        TPit5RecordBuffer buffer(QByteArray(record.constData(), record.size()), bufferSize());
        const auto computation = makeComputation(buffer);
        try {
            computation->Recompute();
            computation->WriteValues(*this, m_year);
        } catch (const EBadAmount &) {
            // An amount of the record that is no number spoils what is computed from it.
            throw ELedgerReadError(path, i + 1);
        }
        // Only versions 13 and 15 also set value 0.
        if (m_version == 15 || m_version == 13)
            SetString(0, QByteArrayLiteral("TRUE"));
        return true;
    }
    return fail(QStringLiteral("Nie można pobrać deklaracji %1: w pliku %2 nie ma deklaracji podatnika o NIP %3.")
                    .arg(kind > 0 ? QStringLiteral("PIT-5L") : QStringLiteral("PIT-5"), path, m_nip));
}
