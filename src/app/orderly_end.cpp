#include "orderly_end.h"

#include "documents/base_form.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
bool g_endRequested = false;
}

void EndProgramInOrder(QWidget *mainWindow)
{
    g_endRequested = true;
    QList<QPointer<TZeltoBaseForm>> forms;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TZeltoBaseForm *>(w); form && form->isVisible())
            forms << form;
    }
    for (const QPointer<TZeltoBaseForm> &form : forms) {
        if (form)
            form->Abandon();
    }
    if (mainWindow)
        mainWindow->close();
    // Ends the main loop and any dialog's loop; dialogs opened from now on end at once.
    QCoreApplication::exit(0);
}

bool ProgramEndRequested()
{
    return g_endRequested;
}
