#include "form_importer.h"

#include "import_dialogs.h"

#include <QRegularExpression>

namespace {
IFormDocuments *&source()
{
    static IFormDocuments *s = nullptr;
    return s;
}
} // namespace

namespace FormDocuments {
void SetSource(IFormDocuments *s) { source() = s; }
IFormDocuments *Source() { return source(); }
} // namespace FormDocuments

TFormImporter::TFormImporter(QObject *owner) : TBaseDataImporter(owner) {}

bool TFormImporter::DoImport()
{
    IFormDocuments *documents = FormDocuments::Source();
    if (!documents || m_formID.isEmpty() || !documents->FormRegistered(m_formID))
        return false;
    const QList<TStoredDocument> stored = documents->DocumentsOf(m_formID);
    TImportPickRequest request;
    request.kind = TImportPick::Document;
    request.caption = QStringLiteral("Wybierz formularz ") + m_formName;
    request.headers = {QStringLiteral("Data"), QStringLiteral("Opis")};
    for (const TStoredDocument &d : stored)
        request.rows.append(d.columns);
    request.formID = m_formID;
    request.formName = m_formName;
    const int row = ImportDialogs::Pick(request);
    if (row < 0 || row >= stored.size())
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : stored[row].fieldValues.split(lineBreak))
        if (!line.isEmpty())
            results().append(line);
    return true;
}
