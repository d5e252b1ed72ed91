#include "startup.h"

#include "secrets/keychain_password_store.h"

#include "built_in_forms.h"
#include "database_link.h"
#include "error_log.h"
#include "main_window.h"
#include "orderly_end.h"
#include "print_manager_service.h"

#include "common/app_paths.h"
#include "common/information_options.h"
#include "common/polish_locale.h"
#include "common/switches.h"
#include "common/termination.h"
#include "common/configuration.h"
#include "documents/document_services.h"
#include "documents/form_categories.h"
#include "editors/ui/document_note_editor.h"
#include "expressions/ui/select_item_dialog.h"
#include "import/ui/select_employee_dialog.h"
#include "printing/print_fonts.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "printing/ui/print_manager_window.h"
#include "printing/ui/print_user_interface.h"
#include "printing/ui/template_report_component.h"
#include "storage/document_database.h"
#include "storage/ui/document_form_provider.h"
#include "storage/ui/import_service.h"
#include "versioncheck/ui/version_check_window.h"
#include "widgets/message_windows.h"
#include "widgets/window_helpers.h"

#include <QScopeGuard>

#include <memory>

namespace {

const char *const kHelp =
    "Użycie: papyra [PARAMETR]...\n"
    "Wypełnia, oblicza, przechowuje i drukuje formularze urzędowe.\n"
    "\n"
    "Parametry (wielkość liter nie ma znaczenia):\n"
    "  /FORMS:PLIK      katalog formularzy zamiast forms.xml z katalogu programu\n"
    "  /DATABASE:PLIK   plik bazy dokumentów zamiast firma.gdb\n"
    "  /LDG             praca z danymi programu LDG_ZX (firma wybierana z listy)\n"
    "  /TEST            polecenie \"Test\" i komunikaty o błędach opisów formularzy\n"
    "  /TESTMODE        komunikaty o kolejnych krokach uruchamiania\n"
    "  /ALLENABLED      wszystkie pola formularzy dostępne, także tylko do odczytu\n"
    "  -h, --help       wypisuje ten opis i kończy pracę\n"
    "  --version        wypisuje wersję programu i kończy pracę\n"
    "\n"
    "Ustawienia: $PAPYRA_CONFIG_DIR, inaczej $XDG_CONFIG_HOME/Zelto lub ~/.config/Zelto.\n";

} // namespace

int RunPapyra(int argc, char **argv)
{
    // Answered before the application object exists: no display is needed for them.
    if (const std::optional<int> status = AnswerInformationOption(argc, argv, "papyra", kHelp))
        return *status;
    TGuardedApplication app(argc, argv);
    SetUpPolishApplication(app);

    // Module start-up: paths first, then the switches, the test-mode flag and the
    // configuration (its saver, its defaults, the registry values).
    InitAppPaths();
    SetCommandLineParameters(QCoreApplication::arguments().mid(1));
    RegisterBuiltInForms();
    // Errors that escape an event handler go to the program's one error log; once the
    // main window exists it also makes the log's view.
    TErrorLog errorLog;
    TWidgetUserInterface ui;
    ui.setErrorSink([&errorLog](const QString &message) {
        errorLog.Add(message);
        return true;
    });
    SetUserInterface(&ui);
    DocumentServices::SetConditionDialogs(ProgramConditionDialogs());
    RegisterDocumentNoteEditor();
    // One set of print windows and one printer choice serve every window of the program.
    TPrintUiImpl printUi;
    TPrinterChoice printerChoice;
    const TPrintSetupRegistration printSetup({&printUi, &printerChoice});
    // Report templates print through the template engine; F6 on one opens its designer.
    RegisterTemplateReportComponent({&printUi, &printerChoice});
    const auto templateReports = qScopeGuard([] { TemplateReports::SetFactory({}); });
    // The one print manager of the process; every form prints through it.
    auto printManager = std::make_unique<TfrmPrintManager>();
    RegisterPrintService(printManager.get());
    // Form layouts and print scripts name Windows fonts; their metric twins stand in.
    InstallFormFontSubstitutions();
    SetTestMode(SwitchPresent(QStringLiteral("/TESTMODE")));
    // The database password lives in the desktop's secret store where one runs.
    UseDesktopPasswordStore();
    TVarkoConfig config;
    SetVarkoConfig(&config);
    // The stored ledger mode never takes effect: the switch decides at every start.
    config.setUseLDGZX(SwitchPresent(QStringLiteral("/LDG")));

    QCoreApplication::setApplicationName(QStringLiteral("Papyra"));
    TraceStartup(QStringLiteral("Application initialized"));

    // No-go ends the process at once: no window, nothing saved.
    if (!StartupCheck(AppDir() + QStringLiteral("startup.ini"))) {
        RegisterPrintService(nullptr);
        SetVarkoConfig(nullptr);
        SetUserInterface(nullptr);
        return 0;
    }
    TraceStartup(QStringLiteral("Installed files checked"));

    // The long-lived windows: the main window first (its creation loads the catalogue).
    auto mainWindow = std::make_unique<TfrmVarko>(nullptr, &config);
    mainWindow->setErrorLog(&errorLog);
    mainWindow->setPrintSetup({&printUi, &printerChoice});
    ui.setErrorSink([window = mainWindow.get()](const QString &message) { return window->LogUnhandledError(message); });
    // The document database module second: not connected until the main window first
    // shows. Documents open through its own factory of form windows.
    TDocumentFormProvider documentForms;
    auto database = std::make_unique<TFormsDatabase>(nullptr, &config, &documentForms);
    database->OnRepaint = [window = mainWindow.get()] { window->repaint(); };
    TVarkoDatabaseLink databaseLink(database.get());
    // F11 in a form: its import engine, the windows importers open, the stored documents
    // the document importer copies from.
    const TImportServiceRegistration importService(database.get());
    mainWindow->setDatabase(&databaseLink);
    // A request from outside to end the program ends it in order. The database client puts
    // its own handlers in at its first connection, so ours go back in after every open.
    TTerminationRequests termination;
    QObject::connect(&termination, &TTerminationRequests::requested, mainWindow.get(),
                     [window = mainWindow.get()] { EndProgramInOrder(window); });
    termination.install();
    databaseLink.OnOpened = [&termination] { termination.install(); };
    // The person window of the ledger importers, made once and reused for every pick.
    auto selectEmployee = std::make_unique<TfrmSelectEmployee>(mainWindow.get());
    TfrmSelectEmployee::setProgramWindow(selectEmployee.get());
    // The year form windows for 2002 to 2008, hidden until a document of theirs is opened.
    const QList<QWidget *> yearForms = CreateYearFormWindows(mainWindow.get());
    DocumentServices::ReportMissing();
    mainWindow->show();

    if (!ProgramEndRequested())
        TraceState(QStringLiteral("Main loop entered"));
    const int status = ProgramEndRequested() ? 0 : app.exec();

    // Closing the main window has written the configuration.
    ui.setErrorSink(nullptr);
    TfrmSelectEmployee::setProgramWindow(nullptr);
    selectEmployee.reset();
    mainWindow.reset();
    database.reset();
    DocumentServices::SetConditionDialogs(nullptr);
    DocumentServices::SetNoteEditorFactory({});
    RegisterPrintService(nullptr);
    printManager.reset();
    SetVarkoConfig(nullptr);
    SetUserInterface(nullptr);
    return status;
}
