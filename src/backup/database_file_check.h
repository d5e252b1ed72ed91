#pragma once
// Questions to the database engine about a database file that the document database
// module does not hold open: whether the engine finds every page, record and index of it
// sound, and whether it is a database of this program at all.

#include <QString>
#include <QVariant>

struct TDatabaseLogin
{
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// A connection of its own to one file for one task, closed and removed on every way out.
class TEngineConnection
{
public:
    TEngineConnection(const QString &file, const TDatabaseLogin &login);
    ~TEngineConnection();
    TEngineConnection(const TEngineConnection &) = delete;
    TEngineConnection &operator=(const TEngineConnection &) = delete;

    // False with the engine's words, made Polish, in why.
    bool open(QString *why);
    // Runs one statement in a transaction of its own; false with the engine's words in why.
    bool execute(const QString &statement, QString *why);
    // The first column of the first row of a query; an invalid value when it failed.
    QVariant value(const QString &query, QString *why);
    void close();

private:
    QString m_name;
};

// True when the engine checks every page, record and index of the file and finds no
// fault, as a full validation does; the file must not be in use. Otherwise false with
// what was found, in Polish, in error.
bool ValidateDatabaseFile(const QString &databaseFile, const TDatabaseLogin &login, QString *error = nullptr);

// True when the file passes ValidateDatabaseFile and holds the program's table FORMS;
// otherwise false with the reason in error.
bool IsFormsDatabase(const QString &databaseFile, const TDatabaseLogin &login, QString *error = nullptr);

// The engine's own words about a failure, in Polish: the faults a user meets in their
// own words, anything else wrapped in a Polish sentence that quotes the engine.
QString DescribeEngineWords(const QString &engineWords);
