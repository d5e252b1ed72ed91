// libs: import
// Any text as an import script (Windows-1250), run by the import engine with the document
// importer offering a stored document whose values hold brackets, apostrophes and numbers.
// The engine must end every script, whatever its references, blocks and sections.
#include "import/form_importer.h"
#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"

#include "common/code_page.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace FuzzImportScript {

namespace {

class TDocuments : public IFormDocuments
{
public:
    bool FormRegistered(const QString &formID) override { return formID == QStringLiteral("X"); }
    QList<TStoredDocument> DocumentsOf(const QString &) override
    {
        return {{{QStringLiteral("a")}, QStringLiteral("1=10\r\n2=abc\r\n3=[1]x]\r\n4=0.00\r\n5=O'Brien\r\n6=[[[")},
                {{QStringLiteral("b")}, QStringLiteral("1=-5,5\r\n2=\r\n")}};
    }
};

} // namespace

int run(const uint8_t *data, size_t size)
{
    static TDocuments documents;
    ImporterClasses::RegisterStandardImporters();
    FormDocuments::SetSource(&documents);
    const QString text = Cp1250::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    ImportAnswerSeam::activate({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")});
    TDataImportEngine engine;
    engine.setScriptLines(text.split(lineBreak));
    engine.Execute();
    ImportAnswerSeam::deactivate();
    FormDocuments::SetSource(nullptr);
    return 0;
}

} // namespace FuzzImportScript

#ifndef PAPYRA_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzImportScript::run(data, size);
}
#endif
