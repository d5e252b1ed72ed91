#pragma once
// The search view: documents of every type whose descriptions contain a text, entered
// between two dates, in the current company. The search sets the database module's
// filters, so the rows are the module's document list.

#include "storage/ui/document_database_view.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDocumentCommands;
class TDocumentListBinding;
class TFormsGrid;
class TFormsGridModel;

class TfrmSearchForms : public QWidget, public IDocumentDatabaseView
{
    Q_OBJECT
    Q_PROPERTY(bool ToolbarVisible READ ToolbarVisible WRITE setToolbarVisible)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(QDate FromDay READ FromDay)
    Q_PROPERTY(QDate ToDay READ ToDay)
    Q_PROPERTY(bool Recall READ Recall WRITE setRecall)

public:
    Q_INVOKABLE explicit TfrmSearchForms(QWidget *parent = nullptr);
    ~TfrmSearchForms() override;

    // The module searched and worked on (none: nothing is found).
    void setDatabase(TFormsDatabase *database) override;
    TFormsDatabase *database() const;

    bool ToolbarVisible() const;
    void setToolbarVisible(bool visible);
    // The search text.
    QString Description() const;
    // The dates of the two date fields; invalid (no bound) when a field holds no valid date.
    QDate FromDay() const;
    QDate ToDay() const;
    bool Recall() const { return false; }
    // Any value runs the search.
    void setRecall(bool);

    void actSearchExecute();
    void actEditExecute();
    void actNoteExecute();
    void actDeleteExecute();
    void UpdateCommands();

    QLineEdit *descriptionEdit() const { return m_description; }
    QLineEdit *fromEdit() const { return m_from; }
    QLineEdit *toEdit() const { return m_to; }
    QPushButton *searchButton() const { return m_search; }
    TFormsGrid *grid() const { return m_grid; }
    QToolButton *button(int index) const; // 1 edit, 2 note, 3 delete
    QWidget *toolbar() const { return m_toolbar; }

    // A date field's text as a date: day from characters 1-2, month 4-5, year 7-10; a
    // part that is not a number counts as 0, and an impossible date is no date.
    static QDate DateOfField(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_toolbar = nullptr;
    QToolButton *m_buttons[3] = {};
    QLineEdit *m_description = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_search = nullptr;
    TFormsGridModel *m_model = nullptr;
    TFormsGrid *m_grid = nullptr;
    TDocumentListBinding *m_binding = nullptr;
    std::unique_ptr<TDocumentCommands> m_commands;
};
