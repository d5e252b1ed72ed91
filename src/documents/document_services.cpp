#include "document_services.h"

#include "common/switches.h"
#include "common/user_interface.h"

namespace {

struct TServices
{
    TPrintManagerFactory print;
    TImportEngineFactory import;
    TNoteEditorFactory note;
    TConditionDialogs *dialogs = nullptr;
};

TServices &services()
{
    static TServices s;
    return s;
}

} // namespace

namespace DocumentServices {

void SetPrintManagerFactory(TPrintManagerFactory factory) { services().print = std::move(factory); }
void SetImportEngineFactory(TImportEngineFactory factory) { services().import = std::move(factory); }
void SetNoteEditorFactory(TNoteEditorFactory factory) { services().note = std::move(factory); }

void SetConditionDialogs(TConditionDialogs *dialogs) { services().dialogs = dialogs; }
TConditionDialogs *ConditionDialogs() { return services().dialogs; }

bool HasPrintManager() { return bool(services().print); }
bool HasImportEngine() { return bool(services().import); }
bool HasNoteEditor() { return bool(services().note); }

QStringList ReportMissing()
{
    const struct
    {
        bool present;
        const char16_t *text;
    } services[] = {
        {HasPrintManager(), u"Usługa drukowania dokumentów nie jest zarejestrowana: polecenie „Drukuj” formularzy jest wyłączone."},
        {HasImportEngine(), u"Usługa pobierania danych nie jest zarejestrowana: polecenie „Pobierz dane” formularzy jest wyłączone."},
        {HasNoteEditor(), u"Usługa notatek nie jest zarejestrowana: polecenie „Notatka” formularzy jest wyłączone."},
        {ConditionDialogs() != nullptr, u"Okna pytań wyrażeń nie są zarejestrowane: ASK odpowiada 0, MESSAGEBOX nie pokazuje okna."},
    };
    QStringList lines;
    for (const auto &service : services) {
        if (service.present)
            continue;
        const QString line = QString::fromUtf16(service.text);
        TraceStartup(line);
        ReportUnhandledError(line);
        lines << line;
    }
    return lines;
}

std::unique_ptr<IDocumentPrintManager> CreatePrintManager(QWidget *owner)
{
    return services().print ? services().print(owner) : nullptr;
}

std::unique_ptr<IDocumentImportEngine> CreateImportEngine(QWidget *owner)
{
    return services().import ? services().import(owner) : nullptr;
}

std::unique_ptr<IDocumentNoteEditor> CreateNoteEditor(QWidget *owner)
{
    return services().note ? services().note(owner) : nullptr;
}

} // namespace DocumentServices
