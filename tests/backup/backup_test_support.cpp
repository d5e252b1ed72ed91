#include "backup_test_support.h"

#include "storage/firebird_environment.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace {

QString connect(const QString &database)
{
    static int serial = 0;
    PrepareFirebird();
    const QString name = QStringLiteral("backup-test-%1").arg(++serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    db.setDatabaseName(database);
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open())
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(database), qPrintable(db.lastError().text()));
    return name;
}

void disconnect(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool MakeDatabase(const QString &target)
{
    PrepareFirebird();
    QString message;
    if (!CreateDatabaseFromTemplate(target, &message)) {
        std::fprintf(stderr, "cannot make %s: %s\n", qPrintable(target), qPrintable(message));
        return false;
    }
    return true;
}

int AddDocument(const QString &database, const QString &values)
{
    const QString name = connect(database);
    int id = 0;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery generator(db);
        if (generator.exec(QStringLiteral("SELECT GEN_ID(SEQ_ID, 1) FROM RDB$DATABASE")) && generator.next()) {
            const int next = generator.value(0).toInt();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("insert into FORMS (ID, COMPANYCODE, CATEGORY, TITLE, FORMID, FIELDVALUES) "
                                          "values (:ID, 'DEFAULT', 'VAT', 'Test', "
                                          "'{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}', :V)"));
            insert.bindValue(QStringLiteral(":ID"), next);
            insert.bindValue(QStringLiteral(":V"), values);
            if (insert.exec())
                id = next;
            else
                std::fprintf(stderr, "insert: %s\n", qPrintable(insert.lastError().text()));
        }
        db.commit();
    }
    disconnect(name);
    return id;
}

QStringList DocumentValues(const QString &database)
{
    const QString name = connect(database);
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select FIELDVALUES from FORMS order by ID")))
            while (query.next())
                out << query.value(0).toString();
        db.commit();
    }
    disconnect(name);
    return out;
}

TOtherUser::TOtherUser(const QString &database)
    : m_name(connect(database))
{
}

TOtherUser::~TOtherUser()
{
    disconnect(m_name);
}

bool TOtherUser::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QStringList SafetyCopies(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral("*-kopia-*.cab")}, QDir::Files, QDir::Name);
}
