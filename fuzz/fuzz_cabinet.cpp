// libs: backup
// Any bytes as a cabinet: IsCabinet, the listing and Extract into a temporary directory.
// Nothing may crash, hang, or write outside the destination. Seeds: fuzz/corpus/fuzz_cabinet/.
#include "cabinet_input.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *work = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    work = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/papyra-fuzz-cabinet-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!cabinetinput::extractHostileCabinet(bytes, work->path() + QStringLiteral("/run")))
        std::abort();
    return 0;
}
