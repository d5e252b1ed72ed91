#pragma once
// Others' saves: whoever stores, changes or deletes a document, every program connected to
// the same database hears of it when that work is committed. A trigger on FORMS posts the
// engine's event "PAPYRA_FORMS_CHANGED"; each module's connection waits for it through the
// SQL driver, which delivers it in the event loop. Older program versions leave the
// trigger alone, and their own saves fire it as well.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QSqlDatabase;
class QSqlDriver;
class TFormsDatabase;

// The event the trigger posts.
extern const QString kFormsChangedEvent;
// The trigger as created in the shipped empty database and by the upgrade.
extern const QString kFormsChangedTrigger;

// Adds the trigger to a database that lacks it (made before it existed). False when it is
// missing and could not be added (a user without the right to change the table): the
// program works as before, only without lists that follow others' saves.
bool EnsureFormsChangedTrigger(QSqlDatabase &db);

// Hears the database module's connection for others' saves. The connection is made again
// on every open, so the watch subscribes again whenever the module's list changes and its
// connection is not yet listening.
class TDocumentChangeWatch : public QObject
{
    Q_OBJECT
public:
    // Changes within this many milliseconds of one another are told once.
    static constexpr int kQuietMs = 250;

    explicit TDocumentChangeWatch(TFormsDatabase *database, QObject *parent = nullptr);
    ~TDocumentChangeWatch() override;

    // True while the module's connection waits for the event.
    bool listening() const;

signals:
    // Someone committed a change of stored documents (this program's own saves included).
    void documentsChanged();

private:
    void subscribe();
    void heard(const QString &name);

    QPointer<TFormsDatabase> m_database;
    QPointer<QSqlDriver> m_driver;
    QTimer m_quiet;
};
