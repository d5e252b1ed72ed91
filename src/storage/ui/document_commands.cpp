#include "document_commands.h"

#include "storage/document_database.h"
#include "storage/ui/document_grid.h"
#include "storage/ui/document_list_view.h"

#include "common/user_interface.h"

#include <QWidget>

TDocumentCommands::TDocumentCommands(QWidget *view, TDocumentListBinding *binding, TAfterCommand afterCommand)
    : m_view(view)
    , m_binding(binding)
    , m_afterCommand(std::move(afterCommand))
{
}

TFormsDatabase *TDocumentCommands::database() const
{
    return m_binding->database();
}

void TDocumentCommands::run(const std::function<void()> &command)
{
    if (m_running)
        return;
    m_running = true;
    TFormsGrid *grid = m_binding->grid();
    const bool gridFocused = grid->hasFocus();
    m_view->repaint();
    try {
        command();
    } catch (const EDatabaseError &error) {
        ReportUnhandledError(error.message());
    }
    m_running = false;
    m_binding->reload();
    if (m_afterCommand)
        m_afterCommand();
    if (gridFocused && m_view->isVisible())
        grid->setFocus();
}

void TDocumentCommands::ShowFailure(TFormsDatabase *db, const QString &fallback)
{
    ShowBox(bkWarning, db->TakeError() ? db->ErrorMessage() : fallback, QStringLiteral("Uwaga!"));
}

void TDocumentCommands::edit()
{
    TFormsDatabase *db = database();
    if (!db || !db->IsOpen() || db->DataSet().isEmpty())
        return;
    run([db] {
        if (!db->EditDocument())
            ShowFailure(db, QStringLiteral("Błąd edycji dokumentu!"));
    });
}

void TDocumentCommands::remove()
{
    TFormsDatabase *db = database();
    if (!db || !db->IsOpen() || db->DataSet().isEmpty())
        return;
    run([db] {
        if (db->AskAndDeleteDocument() == TFormsDatabase::doFailed)
            ShowBox(bkWarning, QStringLiteral("Nie można usunąć tego dokumentu!"), QStringLiteral("Uwaga!"));
    });
}

void TDocumentCommands::note(TNoteFollowUp followUp)
{
    TFormsDatabase *db = database();
    run([db, followUp] {
        if (!db)
            return;
        QString note = db->GetShortComment();
        if (InputQuery(QStringLiteral("Notatka"), QStringLiteral("Wpisz treść notatki:"), note)) {
            db->SetShortComment(note);
            if (followUp == nfRefresh)
                db->Refresh();
        }
    });
}
