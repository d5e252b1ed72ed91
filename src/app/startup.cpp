#include "startup.h"

#include "built_in_forms.h"
#include "database_link.h"
#include "error_log_window.h"
#include "main_window.h"
#include "orderly_end.h"

#include "common/app_paths.h"
#include "common/switches.h"
#include "common/termination.h"
#include "common/configuration.h"
#include "documents/form_categories.h"
#include "expressions/ui/select_item_dialog.h"
#include "printing/print_fonts.h"
#include "printing/ui/print_user_interface.h"
#include "storage/document_database.h"
#include "storage/ui/document_form_provider.h"
#include "versioncheck/ui/version_check_window.h"
#include "widgets/message_windows.h"
#include "widgets/window_helpers.h"

#include <QPointer>

#include <memory>

namespace {

// Errors that escape an event handler go to the error log view, made (hidden) on the
// first one.
std::unique_ptr<TfrmErrorLog> g_errorLog;
// Once the main window exists its factory makes the log view, which its catalogue then
// shows; before that a log of its own collects what goes wrong.
QPointer<TfrmVarko> g_mainWindow;

bool logUnhandledError(const QString &message)
{
    if (g_mainWindow)
        return g_mainWindow->LogUnhandledError(message);
    TfrmErrorLog *log = TfrmErrorLog::instance();
    if (!log) {
        g_errorLog = std::make_unique<TfrmErrorLog>();
        log = g_errorLog.get();
    }
    log->AddEntry(message, 0);
    return true;
}

} // namespace

int RunPapyra(int argc, char **argv)
{
    TGuardedApplication app(argc, argv);

    // Module start-up: paths first, then the switches, the test-mode flag and the
    // configuration (its saver, its defaults, the registry values).
    InitAppPaths();
    SetCommandLineParameters(QCoreApplication::arguments().mid(1));
    RegisterBuiltInForms();
    TWidgetUserInterface ui;
    ui.setErrorSink(logUnhandledError);
    SetUserInterface(&ui);
    InstallConditionDialogs();
    InstallPrintUi();
    // Form layouts and print scripts name Windows fonts; their metric twins stand in.
    InstallFormFontSubstitutions();
    SetTestMode(SwitchPresent(QStringLiteral("/TESTMODE")));
    TVarkoConfig config;
    SetVarkoConfig(&config);
    // The stored ledger mode never takes effect: the switch decides at every start.
    config.setUseLDGZX(SwitchPresent(QStringLiteral("/LDG")));

    QCoreApplication::setApplicationName(QStringLiteral("Papyra"));
    TraceStartup(QStringLiteral("Application initialized"));

    // No-go ends the process at once: no window, nothing saved.
    if (!StartupCheck(AppDir() + QStringLiteral("startup.ini"))) {
        SetVarkoConfig(nullptr);
        SetUserInterface(nullptr);
        return 0;
    }
    TraceStartup(QStringLiteral("Installed files checked"));

    // The long-lived windows: the main window first (its creation loads the catalogue).
    auto mainWindow = std::make_unique<TfrmVarko>(nullptr, &config);
    g_mainWindow = mainWindow.get();
    // The document database module second: not connected until the main window first
    // shows. Documents open through its own factory of form windows.
    TDocumentFormProvider documentForms;
    auto database = std::make_unique<TFormsDatabase>(nullptr, &config, &documentForms);
    database->OnRepaint = [window = mainWindow.get()] { window->repaint(); };
    SetFormsDatabase(database.get());
    TVarkoDatabaseLink databaseLink(database.get());
    mainWindow->setDatabase(&databaseLink);
    // A request from outside to end the program ends it in order. The database client puts
    // its own handlers in at its first connection, so ours go back in after every open.
    TTerminationRequests termination;
    QObject::connect(&termination, &TTerminationRequests::requested, mainWindow.get(),
                     [window = mainWindow.get()] { EndProgramInOrder(window); });
    termination.install();
    databaseLink.OnOpened = [&termination] { termination.install(); };
    // The year form windows for 2002 to 2008, hidden until a document of theirs is opened.
    const QList<QWidget *> yearForms = CreateYearFormWindows(mainWindow.get());
    mainWindow->show();

    const int status = ProgramEndRequested() ? 0 : app.exec();

    // Closing the main window has written the configuration.
    mainWindow.reset();
    SetFormsDatabase(nullptr);
    database.reset();
    g_errorLog.reset();
    SetVarkoConfig(nullptr);
    SetUserInterface(nullptr);
    return status;
}
