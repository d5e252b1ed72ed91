#pragma once
// How a backup or a restore holds the database file for its whole run.
//
// The database engine takes a shared flock() on the file in every process attached to
// it, and refuses to attach while someone holds that lock exclusively. A restore takes it
// exclusively: granted only when no process at all (this program, papyra-cli, a database
// server, any other tool over the engine) has the file open, and while it is held none can
// attach. It goes with the process however that ends, so a killed restore holds nothing.
//
// Backups and restores of one file exclude each other through a lock of their own: an
// open-file-description lock on one byte far past any database's end, which the engine
// never touches, so everyone else keeps working while a backup runs.

#include <QString>

class TDatabaseHold
{
public:
    // The backup-state bits of the database header: what a killed backup may leave.
    enum TBackupState { bsNormal = 0, bsStalled = 1, bsMerge = 2, bsUnknown = -1 };

    TDatabaseHold() = default;
    ~TDatabaseHold();
    TDatabaseHold(const TDatabaseHold &) = delete;
    TDatabaseHold &operator=(const TDatabaseHold &) = delete;

    // Opens the file; false with errno set.
    bool open(const QString &file);
    // The backups' and restores' own lock; false (errno EAGAIN) when another one runs.
    bool lockRuns();
    // The engine's lock, exclusively; false (errno EWOULDBLOCK) while anyone is attached.
    bool holdExclusively();
    // What the header says of the engine's backup mode; bsUnknown for no database header.
    TBackupState backupState() const;
    // The file's permission bits.
    int mode() const;
    int handle() const { return m_fd; }
    void release();

private:
    int m_fd = -1;
    bool m_writable = false;
};

// The byte offset and mask of the backup-state bits within the database header page:
// a copy of the file taken in the engine's backup mode carries them set and must have
// them cleared to open on its own.
namespace DatabaseHeader {
constexpr qint64 kFlagsOffset = 42;
constexpr unsigned kBackupMask = 0x0C00;
constexpr unsigned char kHeaderPageType = 1;
} // namespace DatabaseHeader
