/*
 * Implements the test helpers declared in the header. It registers the standard control classes,
 * builds a window from a layout through TFormCreator, and installs fake print-manager and
 * import-engine factories. Each factory call makes a new fake, but all fakes share one log: they
 * take their answers from it and record their calls in it, so a test can keep the log and read it
 * after the form has used and dropped its managers. TServicesReset clears the three factories and
 * the condition dialogs so one test's fakes do not reach the next.
 */
#include "document_testing.h"

#include "forms/form_creator.h"
#include "forms/standard_classes.h"

void RegisterControlClasses()
{
    RegisterStandardClasses();
}

bool BuildLayout(QWidget *window, const QByteArray &layout)
{
    TFormCreator creator;
    return creator.BuildFormFromData(window, layout);
}

namespace {

class TFakePrintManager : public IDocumentPrintManager
{
public:
    explicit TFakePrintManager(std::shared_ptr<TPrintLog> log)
        : m_log(std::move(log))
    {
    }
    void SetDescription(const QString &t) override { m_log->calls << QStringLiteral("SetDescription:") + t; }
    void SetPageCount(int n) override { m_log->calls << QStringLiteral("SetPageCount:") + QString::number(n); }
    void SetPrintData(const QString &v) override { m_log->calls << QStringLiteral("SetPrintData:") + v; }
    void SetLayoutFile(const QString &p) override { m_log->calls << QStringLiteral("SetLayoutFile:") + p; }
    void ShowDialog() override { m_log->calls << QStringLiteral("ShowDialog"); }
    QString ReportName(const QString &) override { return m_log->reportName; }

private:
    std::shared_ptr<TPrintLog> m_log;
};

class TFakeImportEngine : public IDocumentImportEngine
{
public:
    explicit TFakeImportEngine(std::shared_ptr<TImportLog> log)
        : m_log(std::move(log))
    {
    }
    void SetScriptFile(const QString &f) override { m_log->scripts << f; }
    // The initializer callback is dropped, because the fake Execute never runs importers.
    void SetImporterInitialize(std::function<bool(QObject *)>) override {}
    bool Execute(QWidget *, QString &results) override
    {
        results = m_log->results;
        return m_log->succeed;
    }
    QStringList Messages() const override { return m_log->messages; }
    QStringList ScriptErrors() const override { return m_log->scriptErrors; }

private:
    std::shared_ptr<TImportLog> m_log;
};

} // namespace

void RegisterFakePrintManager(std::shared_ptr<TPrintLog> log)
{
    // The lambda captures the shared_ptr by value, so the log lives as long as the factory stays
    // registered, even if the test drops its own pointer.
    DocumentServices::SetPrintManagerFactory(
        [log](QWidget *) { return std::unique_ptr<IDocumentPrintManager>(new TFakePrintManager(log)); });
}

void RegisterFakeImportEngine(std::shared_ptr<TImportLog> log)
{
    DocumentServices::SetImportEngineFactory(
        [log](QWidget *) { return std::unique_ptr<IDocumentImportEngine>(new TFakeImportEngine(log)); });
}

TServicesReset::~TServicesReset()
{
    DocumentServices::SetPrintManagerFactory({});
    DocumentServices::SetImportEngineFactory({});
    DocumentServices::SetNoteEditorFactory({});
    DocumentServices::SetConditionDialogs(nullptr);
}
