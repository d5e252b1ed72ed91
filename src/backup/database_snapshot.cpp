#include "database_snapshot.h"

#include "backup/database_hold.h"

#include <QFileInfo>

#include <unistd.h>

TDatabaseSnapshot::TDatabaseSnapshot(const QString &file, const TDatabaseLogin &login)
    : m_file(file)
    , m_connection(file, login)
{
}

TDatabaseSnapshot::~TDatabaseSnapshot()
{
    if (m_begun)
        end(nullptr);
    m_connection.close();
}

bool TDatabaseSnapshot::attach(QString *why)
{
    if (!m_attached)
        m_attached = m_connection.open(why);
    return m_attached;
}

bool TDatabaseSnapshot::endLeftover(QString *why)
{
    // The file's header tells whether a mode may have been left on (a file without a
    // database header has none); the engine decides. A
    // process that ended the mode may not have written the header back yet, so the
    // engine's "not in backup mode" is as good as an end.
    {
        TDatabaseHold file;
        const TDatabaseHold::TBackupState state = file.open(m_file) ? file.backupState() : TDatabaseHold::bsUnknown;
        if (state == TDatabaseHold::bsNormal || state == TDatabaseHold::bsUnknown)
            return true;
    }
    if (!attach(why))
        return false;
    QString words;
    if (m_connection.execute(QStringLiteral("alter database end backup"), &words)
        || words.contains(QLatin1String("not in the physical backup mode")))
        return true;
    if (why)
        *why = words;
    return false;
}

bool TDatabaseSnapshot::begin(QString *why)
{
    if (!attach(why) || !endLeftover(why))
        return false;
    QString words;
    bool begun = m_connection.execute(QStringLiteral("alter database begin backup"), &words);
    if (!begun && words.contains(QLatin1String("already"))) {
        // A mode left on that this process had not seen yet.
        m_connection.execute(QStringLiteral("alter database end backup"), nullptr);
        begun = m_connection.execute(QStringLiteral("alter database begin backup"), &words);
    }
    if (!begun) {
        if (why)
            *why = words;
        return false;
    }
    m_begun = true;
    return true;
}

bool TDatabaseSnapshot::end(QString *why)
{
    if (!m_begun)
        return true;
    m_begun = false;
    return m_connection.execute(QStringLiteral("alter database end backup"), why);
}

TSnapshotFileHandler::TSnapshotFileHandler(const QString &databaseFile, QObject *owner)
    : TStreamCabinetFileHandler(owner)
    , m_databaseFile(QFileInfo(databaseFile).canonicalFilePath())
{
}

int TSnapshotFileHandler::OpenFile(const QString &Name, int Flags, int Mode, int &Error, void *Context)
{
    const int handle = TStreamCabinetFileHandler::OpenFile(Name, Flags, Mode, Error, Context);
    if (handle >= 0 && !(Flags & (ofCreate | ofWriteOnly | ofReadWrite))
        && !m_databaseFile.isEmpty() && QFileInfo(Name).canonicalFilePath() == m_databaseFile)
        m_databaseHandle = handle;
    return handle;
}

qint64 TSnapshotFileHandler::ReadFile(int Handle, void *Buffer, qint64 Count, int &Error, void *Context)
{
    const qint64 start = Handle == m_databaseHandle ? qint64(::lseek(Handle, 0, SEEK_CUR)) : -1;
    const qint64 got = TStreamCabinetFileHandler::ReadFile(Handle, Buffer, Count, Error, Context);
    if (start < 0 || Error != 0)
        return got;
    auto *bytes = static_cast<unsigned char *>(Buffer);
    // A file that does not start with a database header is packed as it is.
    if (start == 0 && got > 0 && bytes[0] != DatabaseHeader::kHeaderPageType) {
        m_databaseHandle = -1;
        return got;
    }
    // The header is the first page; its flags word is little-endian and the backup-mode
    // bits lie in its high byte.
    static_assert((DatabaseHeader::kBackupMask & 0xFF) == 0);
    const qint64 at = DatabaseHeader::kFlagsOffset + 1;
    if (at >= start && at < start + got)
        bytes[at - start] &= static_cast<unsigned char>(~(DatabaseHeader::kBackupMask >> 8));
    return got;
}

int TSnapshotFileHandler::CloseFile(int Handle, int &Error)
{
    if (Handle == m_databaseHandle)
        m_databaseHandle = -1;
    return TStreamCabinetFileHandler::CloseFile(Handle, Error);
}
