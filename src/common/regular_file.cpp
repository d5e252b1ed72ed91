#include "regular_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    // Opened without waiting (a FIFO would wait for a writer), then looked at through the
    // open descriptor, so the name cannot change into something else in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // A file that grows while it is read stops at the bound as well.
    bytes = file.read(maxSize + 1);
    return bytes.size() <= maxSize && file.error() == QFileDevice::NoError;
}
