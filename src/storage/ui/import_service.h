#pragma once
// The import service of the fillable forms: each form's import engine, the windows its
// importers open (the stored-document pick window among them) and the stored documents
// the document importer copies from. Registered by the program at start-up.

#include "import/ui/import_windows.h"
#include "storage/form_documents.h"

#include "documents/document_services.h"

#include <QPointer>

#include <memory>

class TDataImportEngine;
class TFormsDatabase;

// A form's import engine as the form sees it.
class TFormImportEngine : public IDocumentImportEngine
{
public:
    // The form owns the adapter, which owns the engine.
    explicit TFormImportEngine(QObject *owner = nullptr);
    ~TFormImportEngine() override;
    void SetScriptFile(const QString &fileName) override;
    void SetImporterInitialize(std::function<bool(QObject *importer)> handler) override;
    bool Execute(QWidget *form, QString &results) override;
    QStringList Messages() const override;
    QStringList ScriptErrors() const override;
    TDataImportEngine *engine() const { return m_engine; }

private:
    TDataImportEngine *m_engine;
    std::function<bool(QObject *importer)> m_initialize;
};

// The import windows, the document pick window being the database's own.
class TStorageImportWindows : public TImportWindows
{
public:
    TStorageImportWindows(TFormsDatabase *database, QWidget *parent = nullptr);
    void setDatabase(TFormsDatabase *database) { m_database = database; }
    int Pick(const TImportPickRequest &request) override;

private:
    QPointer<TFormsDatabase> m_database;
};

// Registers the service for as long as it lives.
class TImportServiceRegistration
{
public:
    explicit TImportServiceRegistration(TFormsDatabase *database);
    ~TImportServiceRegistration();
    TImportServiceRegistration(const TImportServiceRegistration &) = delete;
    TImportServiceRegistration &operator=(const TImportServiceRegistration &) = delete;

private:
    TStorageImportWindows m_windows;
    TDatabaseFormDocuments m_documents;
    IImportDialogs *m_previousWindows;
};
