#pragma once
// Backup and restore of a document database kept on a Firebird server, done from a
// workstation. The workstation cannot read the server's files, so both go through the
// server's services manager: a backup is the engine's own backup stream, sent to the
// workstation and packed into the cabinet named after the database ("firma.gdb" ->
// "firma.cab", holding "firma.fbk"); a restore sends such a stream back and has the
// server build the database from it.
//
// A restore never loses the data on the server: it is refused while anyone else is
// attached (the message says how many); before the database is replaced, the server's
// current data are backed up into a safety cabinet beside the restored one; should the
// restore fail, the safety copy is put back. A cabinet of a local backup (holding the
// database file itself) is turned into a backup stream on the workstation first.

#include "backup/database_backup.h"
#include "backup/database_file_check.h"

#include <QString>

#include <functional>

class ICabinetProgress;
class TFormsDatabase;

// The services manager of one Firebird server ("" for the engine of this computer).
class TFirebirdService
{
public:
    TFirebirdService(const QString &server, const TDatabaseLogin &login);
    ~TFirebirdService();
    TFirebirdService(const TFirebirdService &) = delete;
    TFirebirdService &operator=(const TFirebirdService &) = delete;

    // Streams the server's backup of database (a path on the server) into file.
    bool backup(const QString &database, const QString &file, QString *why);
    // Builds database (a path on the server) from the backup stream in file; replace lets
    // it take the place of an existing database, which the engine refuses while it is in
    // use.
    bool restore(const QString &file, const QString &database, bool replace, QString *why);

    // Called now and then while a stream runs (the progress window repaints).
    std::function<void()> OnProgress;

private:
    bool attach(QString *why);
    void detach();

    QString m_server;
    TDatabaseLogin m_login;
    unsigned int m_handle = 0;
};

class TServerBackup
{
public:
    // database: the module on the server's database, closed for the run and opened again
    // at its end.
    TServerBackup(TFormsDatabase *database, const TDatabaseLogin &login, ICabinetProgress *progress = nullptr);

    // "firma.gdb" -> "firma.fbk": the name of the backup stream inside the cabinet.
    static QString StreamNameFor(const QString &databaseFile);

    TBackupResult Backup(const QString &targetDirectory);
    TBackupResult Restore(const QString &sourceDirectory);

    // The connections to the database other than the asking one's, as the engine counts
    // them; -1 with the reason in why when it cannot tell.
    static int OtherAttachments(const QString &connectionTarget, const TDatabaseLogin &login, QString *why);

private:
    TBackupResult restoreClosed(const QString &sourceDirectory);
    QString reopen();

    TFormsDatabase *m_database;
    TDatabaseLogin m_login;
    ICabinetProgress *m_progress;
};
