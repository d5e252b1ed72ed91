#include "backup_test_support.h"

#include "backup/cabinet_reader.h"
#include "backup/database_file_check.h"
#include "backup/stream_cabinet_file_handler.h"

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

bool AddDocuments(const QString &database, int count, int size)
{
    const QString name = connect(database);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into FORMS (ID, COMPANYCODE, CATEGORY, TITLE, FORMID, DESCRIPTION1, "
                                      "FIELDVALUES) values (GEN_ID(SEQ_ID, 1), 'DEFAULT', 'VAT', 'Test', "
                                      "'{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}', :D, :V)"));
        for (int i = 0; i < count && ok; ++i) {
            QString values;
            for (int field = 1; values.size() < size; ++field)
                values += QStringLiteral("%1=%2\r\n").arg(field).arg((i * 7919 + field * 104729) % 1000003);
            insert.bindValue(QStringLiteral(":D"), QStringLiteral("Firma %1").arg((i * 37) % 1000));
            insert.bindValue(QStringLiteral(":V"), values);
            ok = insert.exec();
            if (!ok)
                std::fprintf(stderr, "insert: %s\n", qPrintable(insert.lastError().text()));
        }
        ok = db.commit() && ok;
    }
    disconnect(name);
    return ok;
}

QList<int> DocumentIDs(const QString &database)
{
    const QString name = connect(database);
    QList<int> out;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select ID from FORMS order by ID")))
            while (query.next())
                out << query.value(0).toInt();
        db.commit();
    }
    disconnect(name);
    return out;
}

bool ExecuteOn(const QString &database, const QString &statement)
{
    const QString name = connect(database);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.transaction();
        QSqlQuery query(db);
        ok = query.exec(statement);
        if (!ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
        ok = db.commit() && ok;
    }
    disconnect(name);
    return ok;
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

QStringList Leftovers(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString UnpackArchivedDatabase(const QString &cabinet, const QString &into, QString *why)
{
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    const auto contents = reader.Contents(cabinet);
    if (contents.size() != 1) {
        if (why)
            *why = QStringLiteral("archive of %1 files").arg(contents.size());
        return QString();
    }
    reader.Extract(cabinet, into);
    const QString file = into + u'/' + contents.first().Name;
    return ValidateDatabaseFile(file, TDatabaseLogin(), why) ? file : QString();
}

void TBackupFixture::SetUp()
{
    QDir().mkpath(dir.file(QStringLiteral("dane")));
    QDir().mkpath(dir.file(QStringLiteral("kopie")));
    database = dir.file(QStringLiteral("dane/firma.gdb"));
    ASSERT_TRUE(MakeDatabase(database));
}
