// libs: printing
// seeds: tests/fixtures/printing/corpus_tables
// Any bytes as a table file an SQL statement of a print script names: read as a dBase
// table and as a text table into the in-memory engine and queried. The reader refuses or
// reads what it can; it never reads past its data, never faults and never hangs.
#include "printing/local_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstddef>
#include <cstdint>

namespace {

QString g_dir;
const QString g_connection = QStringLiteral("fuzz");

void query(const QString &connection, TLocalTables &tables, const QString &written)
{
    QStringList problems;
    const QString statement = tables.prepare(QStringLiteral("SELECT * FROM \"") + written + QStringLiteral("\""),
                                             [](const QString &name) {
                                                 const QString path = g_dir + name;
                                                 return QFile::exists(path) ? path : QString();
                                             },
                                             problems);
    QSqlQuery q(QSqlDatabase::database(connection));
    if (q.exec(statement)) {
        while (q.next()) {
            for (int i = 0; i < 64; ++i)
                q.value(i).toString();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_dir = QDir::tempPath() + QStringLiteral("/fuzz_sql_tables_%1/").arg(QCoreApplication::applicationPid());
    QDir().mkpath(g_dir);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), g_connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &name : {QStringLiteral("t.dbf"), QStringLiteral("t.csv")}) {
        QFile f(g_dir + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    // One engine for the whole run, as a script keeps one; a fresh reader each time, which
    // puts its tables in place of the last input's.
    TLocalTables tables(g_connection);
    query(g_connection, tables, QStringLiteral("t.dbf"));
    query(g_connection, tables, QStringLiteral("t.csv"));
    return 0;
}
