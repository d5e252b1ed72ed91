#pragma once
// The backup and restore of the document database file into and from a cabinet named
// after it ("firma.gdb" -> "firma.cab").
//
// Neither ever loses the data the user had:
// - a backup packs the database while everyone keeps working on it: the engine holds the
//   file still in its backup mode for the time of the copy (TDatabaseSnapshot), and the
//   cabinet is written under a temporary name and renamed when complete, so an older
//   backup of the name survives a failed one;
// - a restore holds the database file exclusively for its whole run (TDatabaseHold): it
//   is refused while anyone is attached, and nobody can attach until it ends. It unpacks
//   the archived database into a temporary file beside the current one and has the engine
//   validate it and read the table FORMS; only then does it pack the current database
//   into a safety copy beside it, under a name of its own with the date and time (the
//   last few copies of this database are kept), and put the archived one in place by a
//   rename. A refused restore leaves no safety copy.
// - backups and restores of one database run one at a time; what a killed run left
//   behind is removed by the next one.
//
// A database path that is a symbolic link is followed: the file it points to is packed
// and replaced, the link stays.
//
// With a database module the module is closed for the whole run and opened again at its
// end, however the run ends.
//
// A database on a Firebird server is backed up and restored through the server
// (TServerBackup).

#include "backup/database_file_check.h"

#include <QDateTime>
#include <QString>

#include <functional>

class ICabinetProgress;
class TFormsDatabase;

struct TBackupResult
{
    bool ok = false;
    // Polish, for the user: the completion message or why nothing was done.
    QString message;
    // The cabinet written: the backup, or the safety copy of a restore.
    QString cabinet;
};

class TDatabaseBackup
{
public:
    // How many safety copies a restore keeps beside the database.
    static constexpr int kSafetyCopiesKept = 3;

    // database: the module to close and reopen (none: the file is not held open here).
    explicit TDatabaseBackup(TFormsDatabase *database = nullptr, ICabinetProgress *progress = nullptr);

    void setLogin(const TDatabaseLogin &login) { m_login = login; }
    // The database file worked on; with a module, its file unless set.
    void setDatabaseFile(const QString &file) { m_databaseFile = file; }
    QString databaseFile() const;

    // "firma.gdb" -> "firma": the stem every file of a backup is named after.
    static QString StemOf(const QString &databaseFile);
    // "firma.gdb" -> "firma.cab".
    static QString CabinetNameFor(const QString &databaseFile);
    // "firma-kopia-20261212-233000.cab" for that moment (a second copy within the same
    // second gets "-2" before ".cab").
    static QString SafetyCopyNameFor(const QString &databaseFile, const QDateTime &moment);
    // The safety copies of this database file in its directory, oldest first: names of
    // the safety-copy form holding exactly this file.
    static QStringList SafetyCopiesOf(const QString &databaseFile);

    TBackupResult Backup(const QString &targetDirectory);
    TBackupResult Restore(const QString &sourceDirectory);

private:
    // The module's database is on a Firebird server: the server backs it up and restores it.
    bool onServer() const;
    // The database closed around the work on its file and reopened after, whatever the end;
    // notLocal is the answer when the database is no file of this computer.
    TBackupResult withDatabaseClosed(const QString &notLocal,
                                     const std::function<TBackupResult(const QString &)> &work);
    TBackupResult backupClosed(const QString &file, const QString &targetDirectory);
    TBackupResult restoreClosed(const QString &file, const QString &sourceDirectory);
    void pruneSafetyCopies(const QString &file) const;
    QString reopen();

    TFormsDatabase *m_database;
    ICabinetProgress *m_progress;
    TDatabaseLogin m_login;
    QString m_databaseFile;
};

// Polish words for a failed cabinet run.
QString DescribeCabinetFailure(int operation, int type, const QString &detail);
