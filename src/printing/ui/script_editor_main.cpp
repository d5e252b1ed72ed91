// papyra-scripteditor [FILE]: the print-script editor on its own, for form authors.

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "printing/ui/script_editor_window.h"
#include "widgets/message_windows.h"

int main(int argc, char **argv)
{
    TGuardedApplication app(argc, argv);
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
