#include "form_documents.h"

#include "document_database.h"

#include "common/shared_routines.h"

TDatabaseFormDocuments::TDatabaseFormDocuments(TFormsDatabase *database,
                                               std::function<bool(const QString &)> formRegistered)
    : m_database(database)
    , m_formRegistered(std::move(formRegistered))
{
}

void TDatabaseFormDocuments::setDatabase(TFormsDatabase *database)
{
    m_database = database;
}

bool TDatabaseFormDocuments::FormRegistered(const QString &formID)
{
    return m_formRegistered && m_formRegistered(formID);
}

QList<TStoredDocument> TDatabaseFormDocuments::DocumentsOf(const QString &formID)
{
    QList<TStoredDocument> out;
    TFormsDatabase *db = m_database;
    if (!db)
        return out;
    try {
        db->OpenSelection(formID);
    } catch (const EDatabaseError &) {
        return out;
    }
    for (const TSelectionRow &row : db->Selection())
        out.append({{row.Description(), DateToText(row.Row.EditDate), row.Row.ShortComment}, row.Texts.FieldValues});
    return out;
}
