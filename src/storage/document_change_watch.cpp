/*
 * Turns commits that touch FORMS into one documentsChanged signal per burst.
 * EnsureFormsChangedTrigger looks the trigger up by name in RDB$TRIGGERS and creates it only when
 * it is absent. The watch subscribes through the driver of the module's named connection, once on
 * construction and again on every DataSetChanged. Each matching notification restarts a
 * single-shot quiet timer, and the signal is emitted when that timer runs out.
 */
#include "document_change_watch.h"

#include "storage/document_database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

const QString kFormsChangedEvent = QStringLiteral("PAPYRA_FORMS_CHANGED");
const QString kFormsChangedTrigger = QStringLiteral(
    "CREATE TRIGGER FORMS_CHANGED FOR FORMS ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS\n"
    "BEGIN\n"
    "  POST_EVENT 'PAPYRA_FORMS_CHANGED';\n"
    "END");

bool EnsureFormsChangedTrigger(QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FORMS_CHANGED'")))
        return false;
    const bool present = query.next();
    query.finish();
    if (present)
        return true;
    QSqlQuery create(db);
    const bool created = create.exec(kFormsChangedTrigger);
    create.finish();
    return created;
}

TDocumentChangeWatch::TDocumentChangeWatch(TFormsDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    // Restarting the single-shot timer merges a burst: events at 0, 100 and 200 ms emit once, at
    // 450 ms.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &TDocumentChangeWatch::documentsChanged);
    if (!database)
        return;
    connect(database, &TFormsDatabase::DataSetChanged, this, &TDocumentChangeWatch::subscribe);
    subscribe();
}

TDocumentChangeWatch::~TDocumentChangeWatch() = default;

bool TDocumentChangeWatch::listening() const
{
    if (!m_database || !QSqlDatabase::contains(m_database->ConnectionName()))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(m_database->ConnectionName(), false);
    return db.isOpen() && db.driver()->subscribedToNotifications().contains(kFormsChangedEvent);
}

void TDocumentChangeWatch::subscribe()
{
    if (!m_database || !QSqlDatabase::contains(m_database->ConnectionName()))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_database->ConnectionName(), false);
    QSqlDriver *driver = db.driver();
    // A closed connection or a driver without event notifications leaves the watch silent until
    // the next DataSetChanged.
    if (!db.isOpen() || !driver->hasFeature(QSqlDriver::EventNotifications))
        return;
    // Every watch of the module hears the driver (a list and a search view share it); the
    // connection waits for the event once.
    if (driver != m_driver) {
        // The lambda on a replaced driver is dropped, so that driver no longer calls heard.
        if (m_driver)
            disconnect(m_driver, &QSqlDriver::notification, this, nullptr);
        m_driver = driver;
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &) { heard(name); });
    }
    // Subscribing is skipped when the driver already waits for the event, so repeated list changes
    // do not subscribe again.
    if (!driver->subscribedToNotifications().contains(kFormsChangedEvent))
        driver->subscribeToNotification(kFormsChangedEvent);
}

void TDocumentChangeWatch::heard(const QString &name)
{
    // Other notifications from the driver are ignored.
    if (name.compare(kFormsChangedEvent, Qt::CaseInsensitive) == 0)
        m_quiet.start();
}
