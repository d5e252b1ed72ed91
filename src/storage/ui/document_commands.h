#pragma once
// The document commands the list view and the search view share: edit, delete and note
// of the current document, and the frame every command of those views runs in.

#include <QString>

#include <functional>

class QWidget;
class TDocumentListBinding;
class TFormsDatabase;

class TDocumentCommands
{
public:
    // What a view brings up to date once the list was read again after a command.
    using TAfterCommand = std::function<void()>;
    // What follows a note that was written.
    enum TNoteFollowUp { nfNone, nfRefresh };

    // view: the window the commands belong to; binding: its grid's hold on the module's
    // list, which also says which module the commands work on.
    TDocumentCommands(QWidget *view, TDocumentListBinding *binding, TAfterCommand afterCommand);

    TFormsDatabase *database() const;
    // True while a command runs: the list's own change notices wait for its end.
    bool running() const { return m_running; }

    // Runs one command. A second one started meanwhile (a key repeated while a form window
    // is up) is dropped; a database error is reported instead of escaping into the event
    // loop; afterwards the list is read again and the grid gets back a focus it had.
    void run(const std::function<void()> &command);

    // Says why a document command failed: the module's own reason when it gave one (a form
    // type whose layout is missing), otherwise fallback.
    static void ShowFailure(TFormsDatabase *db, const QString &fallback);

    // Each does nothing when its preconditions fail.
    void edit();
    void remove();
    void note(TNoteFollowUp followUp);

private:
    QWidget *m_view;
    TDocumentListBinding *m_binding;
    TAfterCommand m_afterCommand;
    bool m_running = false;
};
