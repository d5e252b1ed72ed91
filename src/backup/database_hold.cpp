#include "database_hold.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far past the end of any database file the engine can write.
constexpr off_t kRunLockOffset = off_t(1) << 62;

} // namespace

TDatabaseHold::~TDatabaseHold()
{
    release();
}

bool TDatabaseHold::open(const QString &file)
{
    release();
    // A write lock needs a descriptor open for writing; a file the user may only read is
    // held with a read lock, which still keeps restores out.
    const QByteArray path = QFile::encodeName(file);
    m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    m_writable = m_fd >= 0;
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
}

bool TDatabaseHold::lockRuns()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    struct flock lock {};
    lock.l_type = m_writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kRunLockOffset;
    lock.l_len = 1;
    // A lock of the open file description, not of the process: the engine opening and
    // closing the same file in this process neither drops it nor shares it.
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return false;
}

bool TDatabaseHold::holdExclusively()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

TDatabaseHold::TBackupState TDatabaseHold::backupState() const
{
    unsigned char head[DatabaseHeader::kFlagsOffset + 2] = {};
    if (m_fd < 0 || ::pread(m_fd, head, sizeof head, 0) != ssize_t(sizeof head)
        || head[0] != DatabaseHeader::kHeaderPageType)
        return bsUnknown;
    const unsigned flags = head[DatabaseHeader::kFlagsOffset] | (unsigned(head[DatabaseHeader::kFlagsOffset + 1]) << 8);
    return TBackupState((flags & DatabaseHeader::kBackupMask) >> 10);
}

int TDatabaseHold::mode() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0600;
    return int(st.st_mode & 07777);
}

void TDatabaseHold::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
