#pragma once
// The document list view: the stored documents of one form type (or of one category) of
// the current company, shown in the main window. New, edit, copy, note and delete run
// through the database module; the view keeps no documents of its own.

#include <QPointer>
#include <QWidget>

#include "storage/document_database.h"
#include "storage/ui/document_database_view.h"

#include <functional>
#include <memory>

class QLabel;
class TDocumentChangeWatch;
class QToolButton;
class TDocumentCommands;
class TFormsGrid;
class TFormsGridModel;

// Connects a grid to a module's document list: rows come from its data set, the grid
// follows the data set's current row and the other way round.
class TDocumentListBinding : public QObject
{
    Q_OBJECT
public:
    TDocumentListBinding(TFormsGrid *grid, QObject *parent);
    // The module whose list the grid shows (none: an empty grid).
    void setDatabase(TFormsDatabase *database);
    TFormsDatabase *database() const { return m_database; }
    TFormsGrid *grid() const { return m_grid; }
    // Re-reads the list.
    void reload();
    // While this says yes (a command of the window runs), others' saves wait to be shown.
    void setBusy(std::function<bool()> busy) { m_busy = std::move(busy); }
    // The list read again after others' saves, on the same document and the same scroll
    // position; on the same place in the list when that document is gone. Waits while the
    // window is busy and does nothing while it is hidden (it reads its list when shown).
    void followChanges();
    TDocumentChangeWatch *changeWatch() const { return m_watch; }

signals:
    // The list changed outside a command of the window.
    void listChanged();

private:
    TFormsGrid *m_grid;
    QPointer<TFormsDatabase> m_database;
    TDocumentChangeWatch *m_watch = nullptr;
    std::function<bool()> m_busy;
    bool m_reloading = false;
};

// The information line's text for n documents.
QString DocumentCountText(int count);

class TfrmForms : public QWidget, public IDocumentDatabaseView
{
    Q_OBJECT
    Q_PROPERTY(QString DocumentType READ DocumentType WRITE setDocumentType)
    Q_PROPERTY(QString DocumentCategory READ DocumentCategory WRITE setDocumentCategory)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString Information READ Information WRITE setInformation)
    Q_PROPERTY(bool ToolbarVisible READ ToolbarVisible WRITE setToolbarVisible)
    Q_PROPERTY(bool DontFilterByCompany READ DontFilterByCompany WRITE setDontFilterByCompany)

public:
    Q_INVOKABLE explicit TfrmForms(QWidget *parent = nullptr);
    ~TfrmForms() override;

    // The module the list shows and the commands work on (none: an empty list).
    void setDatabase(TFormsDatabase *database) override;
    TFormsDatabase *database() const;

    QString DocumentType() const { return m_documentType; }
    void setDocumentType(const QString &type);
    QString DocumentCategory() const { return m_documentCategory; }
    void setDocumentCategory(const QString &category);
    QString Description() const;
    void setDescription(const QString &text);
    QString Information() const;
    void setInformation(const QString &text);
    bool ToolbarVisible() const;
    void setToolbarVisible(bool visible);
    bool DontFilterByCompany() const { return m_dontFilterByCompany; }
    void setDontFilterByCompany(bool value);

    // The commands (each does nothing when its preconditions fail).
    void actNewExecute();
    void actEditExecute();
    void actCopyExecute();
    void actNoteExecute();
    void actDeleteExecute();

    // The information line and the commands, as after every command.
    Q_INVOKABLE void FormShow();
    void UpdateInformation();
    void UpdateCommands();

    TFormsGrid *grid() const { return m_grid; }
    QToolButton *button(int index) const; // 1 new, 2 edit, 3 note, 4 copy, 5 delete
    QLabel *informationLabel() const { return m_information; }
    // True while the error icon is shown.
    bool errorShown() const { return m_errorShown; }
    QWidget *keyHints() const { return m_keyHints; }
    QWidget *toolbar() const { return m_toolbar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshList();

    QString m_documentType;
    QString m_documentCategory;
    bool m_dontFilterByCompany = false;
    bool m_errorShown = false;
    QWidget *m_toolbar = nullptr;
    QToolButton *m_buttons[5] = {};
    QLabel *m_heading = nullptr;
    TFormsGridModel *m_model = nullptr;
    TFormsGrid *m_grid = nullptr;
    TDocumentListBinding *m_binding = nullptr;
    std::unique_ptr<TDocumentCommands> m_commands;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_information = nullptr;
    QWidget *m_keyHints = nullptr;
};
