#pragma once
// The stored documents the document importer offers: the database's pick data set, every
// company's documents of one form type.

#include "import/form_importer.h"

#include <QPointer>

#include <functional>

class TFormsDatabase;

class TDatabaseFormDocuments : public IFormDocuments
{
public:
    // formRegistered: whether a form type is known to the program (compared exactly).
    TDatabaseFormDocuments(TFormsDatabase *database, std::function<bool(const QString &)> formRegistered);
    void setDatabase(TFormsDatabase *database);

    bool FormRegistered(const QString &formID) override;
    // Columns as the pick window shows them: description, date, short note.
    QList<TStoredDocument> DocumentsOf(const QString &formID) override;

private:
    QPointer<TFormsDatabase> m_database;
    std::function<bool(const QString &)> m_formRegistered;
};
