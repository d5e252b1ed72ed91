// Rich-text notes and letters: the plain text, the outline, and a read-and-write round trip.

#include "command_registry.h"

#include "editors/rtf_outline.h"
#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"

#include "common/path_resolver.h"

#include <QFile>
#include <QSaveFile>
#include <QTextDocument>

namespace {

const QString kUsage = QStringLiteral("rtf text|dump FILE | rtf roundtrip IN OUT");

bool readDocument(TCliContext &c, const QString &fileName, QTextDocument &document)
{
    QFile file(ResolvePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        c.err << "papyra-cli: cannot read " << fileName << '\n';
        return false;
    }
    TRtfReader reader;
    if (!reader.read(file.readAll(), &document)) {
        c.err << "papyra-cli: " << fileName << ": " << reader.errorString() << '\n';
        return false;
    }
    if (!reader.warning().isEmpty())
        c.err << "papyra-cli: " << fileName << ": " << reader.warning() << '\n';
    return true;
}

int runRtf(TCliContext &c)
{
    const QString verb = c.args.value(0);
    if ((verb == QLatin1String("text") || verb == QLatin1String("dump")) && c.args.size() == 2) {
        QTextDocument document;
        if (!readDocument(c, c.args[1], document))
            return 1;
        c.out << (verb == QLatin1String("text") ? RtfPlainText(&document) : RtfOutline(&document));
        return 0;
    }
    if (verb == QLatin1String("roundtrip") && c.args.size() == 3) {
        QTextDocument document;
        if (!readDocument(c, c.args[1], document))
            return 1;
        QSaveFile out(c.args[2]);
        if (!out.open(QIODevice::WriteOnly) || out.write(TRtfWriter::write(&document)) < 0 || !out.commit()) {
            c.err << "papyra-cli: cannot write " << c.args[2] << '\n';
            return 1;
        }
        return 0;
    }
    return CliUsageError(c, kUsage);
}

const TCliRegistrar rtf({QStringLiteral("rtf"), kUsage,
                         QStringLiteral("plain text, outline (paragraphs and runs) or a round trip of an RTF file"), runRtf});

} // namespace
