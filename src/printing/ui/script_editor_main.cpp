// papyra-scripteditor [FILE]: the print-script editor on its own, for form authors.

#include "common/app_paths.h"
#include "common/information_options.h"
#include "common/polish_locale.h"
#include "common/user_interface.h"
#include "printing/ui/script_editor_window.h"
#include "widgets/message_windows.h"

namespace {

const char *const kHelp =
    "Użycie: papyra-scripteditor [PLIK]\n"
    "Edytor skryptów wydruku: otwiera PLIK (skrypt .scr) albo pusty skrypt.\n"
    "\n"
    "  -h, --help       wypisuje ten opis i kończy pracę\n"
    "  --version        wypisuje wersję programu i kończy pracę\n";

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = AnswerInformationOption(argc, argv, "papyra-scripteditor", kHelp))
        return *status;
    TGuardedApplication app(argc, argv);
    SetUpPolishApplication(app);
    QCoreApplication::setApplicationName(QStringLiteral("Papyra"));
    InitAppPaths();
    TWidgetUserInterface ui;
    SetUserInterface(&ui);
    TfrmEditScript editor(nullptr, true);
    editor.show();
    const int status = app.exec();
    SetUserInterface(nullptr);
    return status;
}
