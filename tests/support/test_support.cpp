#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TTestDir::TTestDir()
    : m_dir(std::make_unique<QTemporaryDir>())
{
}

QString TTestDir::path() const
{
    return m_dir->path() + QLatin1Char('/');
}

QString TTestDir::write(const QString &name, const QByteArray &bytes) const
{
    const QString full = path() + name;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return full;
}

bool PackagesRequired()
{
    return qEnvironmentVariable("PAPYRA_REQUIRE_PACKAGES") == QLatin1String("1");
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(PAPYRA_FIXTURES_DIR "/") + relative;
}

int FileMode(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TCliRun RunPapyraCli(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/papyra-cli"), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), QString()};
    }
    const int status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {status, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct TFifo::TWatch
{
    std::atomic<bool> done{false};
    std::thread thread;
};

TFifo::TFifo(const QString &path) : m_path(path), m_watch(std::make_unique<TWatch>())
{
    const QByteArray name = QFile::encodeName(path);
    ::mkfifo(name.constData(), 0600);
    m_watch->thread = std::thread([watch = m_watch.get(), name] {
        for (int i = 0; i < 50 && !watch->done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A reader that waits is let go: the writer opens without waiting when none does.
        while (!watch->done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

TFifo::~TFifo()
{
    m_watch->done = true;
    m_watch->thread.join();
}
