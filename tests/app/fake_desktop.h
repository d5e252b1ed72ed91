#pragma once
// A desktop of the tests' own: the user's configuration and application directories point
// into a temporary directory, where file types can be given an application; and the shell
// seams record what would be started or opened instead of starting it.

#include "app/shell_open.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

class TFakeDesktop
{
public:
    TFakeDesktop()
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        QDir().mkpath(m_dir.file(QStringLiteral("config")));
        QDir().mkpath(m_dir.file(QStringLiteral("data/applications")));
        qputenv("XDG_CONFIG_HOME", m_dir.file(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.file(QStringLiteral("no-config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.file(QStringLiteral("data")).toUtf8());

        m_keepStart = Shell::StartProgram;
        m_keepOpen = Shell::OpenUrl;
        Shell::StartProgram = [this](const QString &program, const QStringList &arguments, const QString &workingDir) {
            started << program + QLatin1Char('|') + arguments.join(QLatin1Char(',')) + QLatin1Char('|') + workingDir;
            return true;
        };
        Shell::OpenUrl = [this](const QUrl &url) {
            urls << url.toString();
            return true;
        };
    }
    ~TFakeDesktop()
    {
        Shell::StartProgram = m_keepStart;
        Shell::OpenUrl = m_keepOpen;
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    TFakeDesktop(const TFakeDesktop &) = delete;
    TFakeDesktop &operator=(const TFakeDesktop &) = delete;

    // The application (an Exec line) that opens files of a type by default.
    void associate(const QString &mimeType, const QString &desktopId, const QByteArray &exec)
    {
        m_dir.write(QStringLiteral("data/applications/") + desktopId,
                    "[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec + "\n");
        m_associations += mimeType.toUtf8() + '=' + desktopId.toUtf8() + ";\n";
        m_dir.write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\n" + m_associations);
    }

    // "program|argument,argument|working directory" for each start.
    QStringList started;
    QStringList urls;

private:
    TTestDir m_dir;
    QByteArray m_associations;
    std::map<const char *, std::optional<QByteArray>> m_saved;
    std::function<bool(const QString &, const QStringList &, const QString &)> m_keepStart;
    std::function<bool(const QUrl &)> m_keepOpen;
};
