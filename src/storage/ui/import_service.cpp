#include "import_service.h"

#include "select_document_dialog.h"
#include "storage/document_database.h"
#include "storage/ui/document_grid.h"

#include "common/user_interface.h"
#include "forms/form_factory.h"
#include "import/import_engine.h"

TFormImportEngine::TFormImportEngine(QObject *)
    : m_engine(new TDataImportEngine)
{
    m_engine->setObjectName(QStringLiteral("ImportEngine"));
    m_engine->setPL(4);
    m_engine->setFieldShift(0);
    m_engine->setSelected(0);
    m_engine->OnImporterInitialize = [this](QObject *, TBaseDataImporter *importer, bool &allow) {
        if (m_initialize)
            allow = m_initialize(importer);
    };
}

TFormImportEngine::~TFormImportEngine()
{
    delete m_engine;
}

void TFormImportEngine::SetScriptFile(const QString &fileName)
{
    m_engine->setScriptFile(fileName);
}

void TFormImportEngine::SetImporterInitialize(std::function<bool(QObject *importer)> handler)
{
    m_initialize = std::move(handler);
}

bool TFormImportEngine::Execute(QWidget *, QString &results)
{
    if (!m_engine->Execute())
        return false;
    results = m_engine->Results().join(QStringLiteral("\r\n"));
    return true;
}

QStringList TFormImportEngine::Messages() const
{
    return m_engine->messages();
}

QStringList TFormImportEngine::ScriptErrors() const
{
    return m_engine->scriptErrors();
}

TStorageImportWindows::TStorageImportWindows(TFormsDatabase *database, QWidget *parent)
    : TImportWindows(parent)
    , m_database(database)
{
}

int TStorageImportWindows::Pick(const TImportPickRequest &request)
{
    if (request.kind != TImportPick::Document)
        return TImportWindows::Pick(request);
    TfrmSelectForm window(m_database, m_parent);
    window.setFormID(request.formID);
    window.setFormName(request.formName);
    if (window.ShowModal() != mrOk)
        return -1;
    return window.grid()->currentRow();
}

TImportServiceRegistration::TImportServiceRegistration(TFormsDatabase *database)
    : m_windows(database)
    , m_documents(database,
                  [](const QString &formID) {
                      const TZeltoFormInfo *info = RegisteredForms()->FindInfoByID(formID);
                      return info && info->ID == formID;
                  })
    , m_previousWindows(ImportDialogs::Implementation())
{
    RegisterImporterComponents();
    ImportDialogs::SetImplementation(&m_windows);
    FormDocuments::SetSource(&m_documents);
    DocumentServices::SetImportEngineFactory(
        [](QWidget *owner) -> std::unique_ptr<IDocumentImportEngine> { return std::make_unique<TFormImportEngine>(owner); });
}

TImportServiceRegistration::~TImportServiceRegistration()
{
    DocumentServices::SetImportEngineFactory({});
    FormDocuments::SetSource(nullptr);
    ImportDialogs::SetImplementation(m_previousWindows);
}
