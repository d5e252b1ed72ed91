#include "private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakePrivateDirectory(const QString &dir)
{
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    QStringList missing;
    for (QString current = path; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &d : std::as_const(missing)) {
        // Another process may make the same folder at the same moment; its mode stays.
        if (::mkdir(QFile::encodeName(d).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

bool MakePrivateFile(const QString &file)
{
    // Non-blocking, so that a FIFO under the name does not wait for a reader.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0;
    // A device (/dev/null) is no file of ours to change.
    if (ok && S_ISREG(st.st_mode))
        ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool RestrictDirectoryToOwner(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    struct stat st{};
    // lstat: a link is not followed to change the mode of whatever it points at.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return ::chmod(path.constData(), st.st_mode & 0700) == 0;
}
