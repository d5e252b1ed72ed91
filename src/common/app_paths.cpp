#include "app_paths.h"

#include "private_files.h"
#include "shared_routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>
#include <cstdio>

namespace {

#ifndef PAPYRA_DATA_FROM_BIN
#define PAPYRA_DATA_FROM_BIN "../share/papyra"
#endif

struct Paths
{
    QString appDir;
    bool installed = false;
    QString windowsDir;
    QString systemDir;
    bool ready = false;
};

Paths &paths()
{
    static Paths p;
    return p;
}

QString executableDir(bool *installed)
{
    *installed = false;
    const QString env = qEnvironmentVariable("PAPYRA_APPDIR").trimmed();
    if (!env.isEmpty())
        return IncludeTrailingBackslash(QDir::cleanPath(env));
    QString exe;
    if (QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty())
        exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return ProgramDirFor(QFileInfo(exe).absolutePath().trimmed(), QStringLiteral(PAPYRA_DATA_FROM_BIN), installed);
}

QString libraryDir()
{
    // The directory the C library was loaded from is the system library directory.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&std::fopen), &info) != 0 && info.dli_fname) {
        const QFileInfo lib(QString::fromLocal8Bit(info.dli_fname));
        const QString dir = lib.canonicalPath();
        if (!dir.isEmpty())
            return IncludeTrailingBackslash(dir);
    }
    return QStringLiteral("/usr/lib/");
}

} // namespace

void InitAppPaths()
{
    Paths &p = paths();
    if (p.ready)
        return;
    if (p.appDir.isEmpty())
        p.appDir = executableDir(&p.installed);
    p.windowsDir = QStringLiteral("/etc/");
    p.systemDir = libraryDir();
    p.ready = true;
}

QString AppDir()
{
    InitAppPaths();
    return paths().appDir;
}

bool InstalledLayout()
{
    InitAppPaths();
    return paths().installed;
}

QString DefaultDatabaseDir()
{
    if (!InstalledLayout())
        return AppDir();
    QString base = qEnvironmentVariable("XDG_DATA_HOME").trimmed();
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = base + QStringLiteral("/Zelto");
    // The documents of the user's companies live here.
    MakePrivateDirectory(dir);
    return IncludeTrailingBackslash(dir);
}

QString ProgramDirFor(const QString &exeDir, const QString &dataFromBin, bool *installed)
{
    bool inShare = false;
    QString dir = exeDir;
    if (!QFileInfo::exists(QDir(exeDir).filePath(QStringLiteral("forms.xml")))) {
        const QString data = QDir::cleanPath(QDir(exeDir).filePath(dataFromBin));
        if (QFileInfo(data).isDir()) {
            dir = data;
            inShare = true;
        }
    }
    if (installed)
        *installed = inShare;
    return IncludeTrailingBackslash(dir);
}

QString WindowsDir()
{
    InitAppPaths();
    return paths().windowsDir;
}

QString SystemDir()
{
    InitAppPaths();
    return paths().systemDir;
}

QString HomeDir()
{
    return IncludeTrailingBackslash(QDir::homePath());
}

QString DocumentsDir()
{
    QString dir = qEnvironmentVariable("XDG_DOCUMENTS_DIR").trimmed();
    // user-dirs.dirs writes it as "$HOME/Dokumenty".
    if (dir.startsWith(QLatin1String("$HOME")))
        dir = QDir::homePath() + dir.mid(5);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? IncludeTrailingBackslash(dir) : HomeDir();
}

QString ConfigDir()
{
    QString dir = qEnvironmentVariable("PAPYRA_CONFIG_DIR").trimmed();
    if (dir.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME").trimmed();
        dir = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg) + QStringLiteral("/Zelto");
    }
    // The registry kept here holds the database password.
    MakePrivateDirectory(dir);
    return IncludeTrailingBackslash(dir);
}

void SetAppDirForTesting(const QString &dir, bool installed)
{
    // An empty directory goes back to the real one.
    Paths &p = paths();
    p.installed = installed;
    p.appDir = dir.isEmpty() ? executableDir(&p.installed) : IncludeTrailingBackslash(dir);
}
