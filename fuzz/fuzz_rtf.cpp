// libs: editors
// Any bytes as a rich-text note or letter: the reader must give a document or refuse the
// text, never crash, hang or grow without bound; what it read is written again, and that
// writing read and written once more gives the same bytes. Seeds: fuzz/corpus/fuzz_rtf/, dictionary fuzz/fuzz_rtf.dict.
#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    QTextDocument document;
    TRtfReader reader;
    if (!reader.read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &document))
        return 0;
    const QByteArray once = TRtfWriter::write(&document);
    QTextDocument again;
    if (!reader.read(once, &again))
        abort();
    if (TRtfWriter::write(&again) != once)
        abort();
    return 0;
}
