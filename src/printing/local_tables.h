#pragma once
// Table files that the statements of print scripts name, made visible to the in-memory SQL
// engine the statements run on: a dBase table (".dbf"), a text table with a header line
// (".csv", ".txt", ".tab") or an SQLite database file. A statement names them where a
// table goes, quoted or bare:
//
//   SELECT NAZWA, KWOTA FROM "dane\klienci.dbf" WHERE KWOTA > ?
//   SELECT * FROM 'stawki.csv' s JOIN "firma.sqlite".osoby o ON o.id = s.osoba
//
// A dBase or text table is read into a table of the engine named after the file (so
// "klienci.nazwa" qualifies a column as it did for the file); an SQLite file is attached
// read-only under its base name, a table of it named after a point, or taken whole when
// it holds one table. Files are read again only when they changed.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlQuery;

class TLocalTables
{
public:
    // connection: the name of an open SQLite connection (opened with QSQLITE_OPEN_URI so
    // that attached files can be opened read-only).
    explicit TLocalTables(QString connection);

    // The statement with every table file it names replaced by the engine's name for it.
    // findFile maps a name as written to an existing file (empty when none); names that
    // are no file are left alone. A file that cannot be found or read adds a line to
    // problems and stays in the statement as written, so the engine reports it too.
    QString prepare(const QString &statement, const std::function<QString(const QString &)> &findFile,
                    QStringList &problems);

private:
    enum class TKind { None, DBase, Text, SQLite };
    struct TLoaded
    {
        QString name;
        QDateTime modified;
        qint64 size = -1;
        TKind kind = TKind::None;
    };

    static TKind kindOf(const QString &path);
    // The engine's name for a file, loading or attaching it when needed; empty on failure.
    QString tableFor(const QString &path, QString &problem);
    QString uniqueName(const QString &path) const;
    // Creates the table of the column definitions and prepares the insert of one row.
    bool createTable(const QString &name, const QStringList &columns, QSqlQuery &insert, QString &problem) const;
    bool loadDBase(const QString &path, const QString &name, QString &problem);
    bool loadText(const QString &path, const QString &name, QString &problem);
    bool attach(const QString &path, const QString &name, QString &problem);
    QString singleTableOf(const QString &schema, QString &problem) const;

    QString m_connection;
    QHash<QString, TLoaded> m_loaded; // by file path
};
