#include "database_file_check.h"

#include "storage/firebird_environment.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// A connection of its own for one question, removed on every way out.
class TCheckConnection
{
public:
    TCheckConnection(const QString &file, const TDatabaseLogin &login)
    {
        static QAtomicInt serial;
        m_name = QStringLiteral("papyra-backup-check-%1").arg(serial.fetchAndAddRelaxed(1));
        PrepareFirebird();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setDatabaseName(file);
        db.setUserName(login.user.isEmpty() ? QStringLiteral("SYSDBA") : login.user);
        db.setPassword(login.password);
    }
    ~TCheckConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

} // namespace

int OtherAttachments(const QString &databaseFile, const TDatabaseLogin &login, QString *error)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        if (error)
            *error = QStringLiteral("Brak sterownika bazy danych Firebird (pakiet libqt6sql6-ibase).");
        return -1;
    }
    TCheckConnection connection(databaseFile, login);
    QSqlDatabase db = connection.database();
    if (!db.open()) {
        if (error)
            *error = engineText(db.lastError());
        return -1;
    }
    int count = -1;
    {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                      "CURRENT_CONNECTION and coalesce(MON$SYSTEM_FLAG, 0) = 0"))
            && query.next()) {
            count = query.value(0).toInt();
        } else if (error) {
            *error = engineText(query.lastError());
        }
    }
    db.commit();
    return count;
}

bool IsFormsDatabase(const QString &databaseFile, const TDatabaseLogin &login, QString *error)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        if (error)
            *error = QStringLiteral("Brak sterownika bazy danych Firebird (pakiet libqt6sql6-ibase).");
        return false;
    }
    TCheckConnection connection(databaseFile, login);
    QSqlDatabase db = connection.database();
    if (!db.open()) {
        if (error)
            *error = engineText(db.lastError());
        return false;
    }
    bool ok = false;
    {
        // The engine reads every row and every note itself, so a damaged page shows now,
        // not after the replace, and no row has to travel into this process.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select count(ID), sum(char_length(FIELDVALUES)), sum(char_length(COMMENT)) "
                                      "from FORMS"))
            && query.next()) {
            ok = true;
        } else if (error) {
            *error = engineText(query.lastError());
        }
    }
    db.commit();
    return ok;
}
