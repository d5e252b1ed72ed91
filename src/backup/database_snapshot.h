#pragma once
// A database file that stays still while everyone keeps working on it: the engine's own
// backup mode. While it lasts the engine writes every change into a side file
// ("<database>.delta") and leaves the database file as it was at the start, with every
// committed document in it; at the end it merges the changes back. A copy taken meanwhile
// is whole, only its header still says "backup mode": TSnapshotFileHandler clears that as
// the copy is read, so the archived file opens on its own.

#include "backup/database_file_check.h"
#include "backup/stream_cabinet_file_handler.h"

class TDatabaseSnapshot
{
public:
    TDatabaseSnapshot(const QString &file, const TDatabaseLogin &login);
    // Ends the backup mode when this object began it.
    ~TDatabaseSnapshot();
    TDatabaseSnapshot(const TDatabaseSnapshot &) = delete;
    TDatabaseSnapshot &operator=(const TDatabaseSnapshot &) = delete;

    // Attaches, ends a backup mode that a killed run left behind, and begins a new one.
    // False with the reason (Polish) in why; nothing is left begun then.
    bool begin(QString *why);
    // Ends the backup mode; false with the reason in why.
    bool end(QString *why);
    // Only ends a backup mode a killed run left behind (the caller holds the run lock, so
    // no other backup is under way).
    bool endLeftover(QString *why);

private:
    bool attach(QString *why);

    QString m_file;
    TEngineConnection m_connection;
    bool m_attached = false;
    bool m_begun = false;
};

// The stream file handler that clears the backup-mode bits of one database file's header
// as that file is read, by whatever path (a link, say) it is opened.
class TSnapshotFileHandler : public TStreamCabinetFileHandler
{
    Q_OBJECT

public:
    explicit TSnapshotFileHandler(const QString &databaseFile, QObject *owner = nullptr);

    int OpenFile(const QString &Name, int Flags, int Mode, int &Error, void *Context) override;
    qint64 ReadFile(int Handle, void *Buffer, qint64 Count, int &Error, void *Context) override;
    int CloseFile(int Handle, int &Error) override;

private:
    QString m_databaseFile;
    int m_databaseHandle = -1;
};
