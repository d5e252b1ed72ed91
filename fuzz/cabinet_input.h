#pragma once
// One hostile cabinet, as the fuzzer and the replay of its seeds both run it: tested with
// IsCabinet, listed, and extracted into a fresh directory inside a work directory. Returns
// false when anything was written outside that destination.

#include "backup/cabinet_errors.h"
#include "backup/cabinet_reader.h"
#include "backup/stream_cabinet_file_handler.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace cabinetinput {

inline bool extractHostileCabinet(const QByteArray &bytes, const QString &workDir)
{
    QDir(workDir).removeRecursively();
    QDir().mkpath(workDir + QStringLiteral("/inner"));
    const QString cabinet = workDir + QStringLiteral("/in.cab");
    {
        QFile f(cabinet);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return true;
    }
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    // Declared sizes are the archive's word: large files are passed over so that a few
    // bytes cannot ask for gigabytes of output.
    qint64 budget = 4 << 20;
    reader.OnCopyFile = [&budget](TCabinetReader *, const QString &, qint64 size, quint16, quint16, int, int &action,
                                  int &) {
        budget -= size;
        action = (size <= (1 << 20) && budget >= 0) ? TCabinetReader::caDefault : TCabinetReader::caSkip;
    };
    try {
        TFDICabinetInfo info;
        if (reader.IsCabinet(cabinet, info)) {
            (void)reader.Contents(cabinet);
            reader.Extract(cabinet, workDir + QStringLiteral("/inner"));
        }
    } catch (const ECabinetError &) {
    } catch (const EApiError &) {
    }
    QFile::remove(cabinet);
    // Only the destination may hold anything now.
    const QStringList top = QDir(workDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return top == QStringList{QStringLiteral("inner")};
}

} // namespace cabinetinput
