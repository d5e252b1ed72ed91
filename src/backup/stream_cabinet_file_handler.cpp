#include "stream_cabinet_file_handler.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TStreamCabinetFileHandler::TStreamCabinetFileHandler(QObject *owner)
    : TCabinetFileHandler(owner)
{
}

TStreamCabinetFileHandler::~TStreamCabinetFileHandler()
{
    for (int fd : m_handles)
        ::close(fd);
}

bool TStreamCabinetFileHandler::owns(int handle) const
{
    return std::find(m_handles.begin(), m_handles.end(), handle) != m_handles.end();
}

int TStreamCabinetFileHandler::OpenFile(const QString &Name, int Flags, int Mode, int &Error, void *)
{
    int flags = O_CLOEXEC;
    if (Flags & ofCreate)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if (Flags & ofReadWrite)
        flags |= O_RDWR;
    else if (Flags & ofWriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (Flags & ofAppend)
        flags |= O_APPEND;
    const QByteArray path = QFile::encodeName(Name);
    const int fd = ::open(path.constData(), flags, Mode != 0 ? Mode : 0666);
    if (fd < 0) {
        Error = errno;
        return -1;
    }
    // Windows' exclusive sharing has no exact twin; an advisory lock keeps other
    // exclusive users of the same file out while it is open.
    if ((Flags & ofExclusive) && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Error = errno;
        ::close(fd);
        return -1;
    }
    m_handles.push_back(fd);
    Error = 0;
    return fd;
}

qint64 TStreamCabinetFileHandler::ReadFile(int Handle, void *Buffer, qint64 Count, int &Error, void *)
{
    if (!owns(Handle)) {
        Error = -1;
        return 0;
    }
    qint64 done = 0;
    auto *p = static_cast<char *>(Buffer);
    while (done < Count) {
        const ssize_t n = ::read(Handle, p + done, size_t(Count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Error = errno;
            return done;
        }
        if (n == 0)
            break;
        done += n;
    }
    // A short count at the end of the file is no error: the count says it.
    Error = 0;
    return done;
}

qint64 TStreamCabinetFileHandler::WriteFile(int Handle, const void *Buffer, qint64 Count, int &Error, void *)
{
    if (!owns(Handle)) {
        Error = -1;
        return 0;
    }
    qint64 done = 0;
    const auto *p = static_cast<const char *>(Buffer);
    while (done < Count) {
        const ssize_t n = ::write(Handle, p + done, size_t(Count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Error = n < 0 ? errno : EIO;
            return done;
        }
        done += n;
    }
    Error = 0;
    return done;
}

int TStreamCabinetFileHandler::CloseFile(int Handle, int &Error)
{
    Error = 0;
    const auto it = std::find(m_handles.begin(), m_handles.end(), Handle);
    if (it == m_handles.end())
        return 0;
    m_handles.erase(it);
    // A file written through a full disk may only say so when it is closed.
    if (::close(Handle) != 0)
        Error = errno;
    return 0;
}

qint64 TStreamCabinetFileHandler::SeekFile(int Handle, qint64 Offset, int Origin, int &Error, void *)
{
    if (!owns(Handle)) {
        Error = -1;
        return 0;
    }
    const int whence = Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(Handle, off_t(Offset), whence);
    if (pos < 0) {
        Error = errno;
        return 0;
    }
    Error = 0;
    return qint64(pos);
}

int TStreamCabinetFileHandler::DeleteFile(const QString &Name, int &Error)
{
    const QByteArray path = QFile::encodeName(Name);
    Error = ::unlink(path.constData()) == 0 ? 0 : errno;
    return 0;
}
