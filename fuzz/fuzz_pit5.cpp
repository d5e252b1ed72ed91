// libs: import
// Any PIT-5 record, of any layout and for any month: the recomputation and the value writer
// must stay inside the layout's record and working area whatever the amounts, letters,
// percentages and text lengths say. A damaged text may end the import; an offset outside the
// buffer is a finding (abort), since every offset of a layout is fixed.
//
// Input: byte 0 picks the layout (and, with bit 7, the road through a file and the
// importer), byte 1 the month; the rest are patches laid over a zero record: two bytes of
// offset (big-endian, wrapped to the record), a length byte, then that many bytes.
#include "import/pit5_importers.h"
#include "import/pit5_layout10.h"
#include "import/pit5_layout11.h"
#include "import/pit5_layout13.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzPit5 {

namespace {

class TValueSink : public TLDGZXDataImporter
{
protected:
    bool DoImport() override { return true; }
};

const QString &scratchDir()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

QByteArray patchedRecord(const uint8_t *data, size_t size, int recordSize)
{
    QByteArray record(recordSize, '\0');
    size_t i = 0;
    while (i + 3 <= size) {
        const int offset = ((data[i] << 8) | data[i + 1]) % recordSize;
        const size_t length = data[i + 2];
        i += 3;
        for (size_t k = 0; k < length && i < size; ++k, ++i)
            record[(offset + int(k)) % recordSize] = char(data[i]);
    }
    return record;
}

template <class TImporter>
void viaImporter(const QByteArray &record, const QString &fileName, int month)
{
    QFile f(scratchDir() + fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(record) != record.size())
        return;
    f.close();
    TImporter importer;
    importer.setLDGPath(scratchDir());
    importer.setNIP(QString::fromLatin1(record.mid(92, quint8(record[91]) % 14)));
    importer.setYear(2007);
    importer.setMonth(month);
    importer.Execute();
}

} // namespace

int run(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const int versions[] = {15, 13, 12, 11, 10};
    const int version = versions[(data[0] & 0x7F) % 5];
    // -1 and 13 included: the importer refuses them before any offset is computed.
    const int month = int(data[1] % 15) - 1;
    const int recordSize = version == 11 ? Pit5Layout11::kRecordSize : Pit5Layout13::kRecordSize;
    const QByteArray record = patchedRecord(data + 2, size - 2, recordSize);

    if (data[0] & 0x80) {
        switch (version) {
        case 15: viaImporter<TLDGpit5_15>(record, QStringLiteral("2007P5.13"), month); break;
        case 13: viaImporter<TLDGpit5_13>(record, QStringLiteral("2007P5.13"), month); break;
        case 12: viaImporter<TLDGpit5_12>(record, QStringLiteral("2007P5.12"), month); break;
        case 11: viaImporter<TLDGpit5_11>(record, QStringLiteral("2007P5.11"), month); break;
        default: viaImporter<TLDGPit5_10>(record, QStringLiteral("2007P5.10"), month); break;
        }
        return 0;
    }
    if (month < 0 || month > 12)
        return 0;
    try {
        std::unique_ptr<TPit5RecordBuffer> buffer;
        std::unique_ptr<TPit5Computation> computation;
        switch (version) {
        case 11:
            buffer = std::make_unique<TPit5RecordBuffer>(record, Pit5Layout11::kBufferSize);
            computation = std::make_unique<TPit5Layout11>(*buffer, month);
            break;
        case 10:
            buffer = std::make_unique<TPit5RecordBuffer>(record, Pit5Layout10::kBufferSize);
            computation = std::make_unique<TPit5Layout10>(*buffer, month);
            break;
        default:
            buffer = std::make_unique<TPit5RecordBuffer>(record, Pit5Layout13::kBufferSize);
            computation = std::make_unique<TPit5Layout13>(version, *buffer, month);
            break;
        }
        computation->Recompute();
        TValueSink sink;
        computation->WriteValues(sink, 2007);
    } catch (const EPit5Offset &) {
        std::abort();
    } catch (const std::exception &) {
        // a damaged text: the import ends as not done
    }
    return 0;
}

} // namespace FuzzPit5

#ifndef PAPYRA_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzPit5::run(data, size);
}
#endif
