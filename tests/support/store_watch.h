#pragma once
// Counts how a file in a directory is written while the watch lives (Linux inotify). Every
// time a complete file appears under the name (renamed or linked there) is one replace;
// every write into the file under that name is an in-place write, which leaves a
// half-written file behind when the program stops in the middle.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class TStoreWatch
{
public:
    TStoreWatch(const QString &dir, const QString &fileName)
        : m_fileName(fileName)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CREATE | IN_MODIFY) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~TStoreWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TStoreWatch(const TStoreWatch &) = delete;
    TStoreWatch &operator=(const TStoreWatch &) = delete;

    bool ok() const { return m_fd >= 0; }
    int replaces()
    {
        drain();
        return m_replaces;
    }
    int inPlaceWrites()
    {
        drain();
        return m_inPlace;
    }

private:
    void drain()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && QFile::decodeName(e->name) == m_fileName) {
                    if (e->mask & IN_MODIFY)
                        ++m_inPlace;
                    else
                        ++m_replaces;
                }
                at += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
            }
        }
    }

    QString m_fileName;
    int m_fd = -1;
    int m_replaces = 0;
    int m_inPlace = 0;
};
