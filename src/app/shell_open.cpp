#include "shell_open.h"

#include "common/ini_file.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

namespace {

bool isAddress(const QString &file)
{
    return file.contains(QLatin1String("://")) || file.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QString desktopFileOf(const QString &id)
{
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString candidate = dir + QLatin1Char('/') + id;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// The desktop's lists of chosen applications, the user's first, then what the installed
// applications say they can open.
QStringList associationLists()
{
    QStringList lists;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << dir + QStringLiteral("/mimeapps.list");
    const QStringList applications = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &dir : applications)
        lists << dir + QStringLiteral("/mimeapps.list") << dir + QStringLiteral("/defaults.list");
    for (const QString &dir : applications)
        lists << dir + QStringLiteral("/mimeinfo.cache");
    return lists;
}

// The Exec line of a desktop entry with its field codes filled in for one file.
QStringList commandFromExec(const QString &exec, const QString &file)
{
    QStringList command;
    bool fileGiven = false;
    for (QString argument : QProcess::splitCommand(exec)) {
        if (argument == QLatin1String("%i") || argument == QLatin1String("%c") || argument == QLatin1String("%k"))
            continue;
        QString filled;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
                filled += argument[i];
                continue;
            }
            const QChar code = argument[++i];
            if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                filled += file;
                fileGiven = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                filled += QUrl::fromLocalFile(file).toString();
                fileGiven = true;
            } else if (code == QLatin1Char('%')) {
                filled += QLatin1Char('%');
            }
            // Other codes are deprecated or name things we do not have; they vanish.
        }
        if (!filled.isEmpty() || !argument.startsWith(QLatin1Char('%')))
            command << filled;
    }
    if (!command.isEmpty() && !fileGiven)
        command << file;
    return command;
}

} // namespace

namespace Shell {

std::function<bool(const QString &, const QStringList &, const QString &)> StartProgram =
    [](const QString &program, const QStringList &arguments, const QString &workingDir) {
        return QProcess::startDetached(program, arguments, workingDir);
    };

std::function<bool(const QUrl &)> OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

QStringList AssociatedCommand(const QString &file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (!type.isValid())
        return {};
    QStringList types{type.name()};
    types += type.allAncestors();
    // Each list is read once, then asked for every type and group.
    std::vector<TIniFile> lists;
    for (const QString &path : associationLists()) {
        lists.emplace_back(path, TIniFile::Utf8);
        lists.back().load();
    }
    for (const QString &mime : std::as_const(types)) {
        for (const char *group : {"Default Applications", "Added Associations", "MIME Cache"}) {
            for (const TIniFile &list : lists) {
                const QStringList ids =
                    list.readString(QString::fromLatin1(group), mime).split(QLatin1Char(';'), Qt::SkipEmptyParts);
                for (const QString &id : ids) {
                    const QString desktopFile = desktopFileOf(id.trimmed());
                    if (desktopFile.isEmpty())
                        continue;
                    TIniFile entry(desktopFile, TIniFile::Utf8);
                    entry.load();
                    const QStringList command =
                        commandFromExec(entry.readString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec")), file);
                    if (!command.isEmpty())
                        return command;
                }
            }
        }
    }
    return {};
}

bool Open(const QString &file, const QString &parameters, const QString &workingDir)
{
    const QString target = file.trimmed();
    if (isAddress(target))
        return OpenUrl(QUrl(target, QUrl::TolerantMode));
    const QStringList arguments = QProcess::splitCommand(parameters);
    const QFileInfo info(target);
    if (info.isFile() && info.isExecutable())
        return StartProgram(target, arguments, workingDir);
    if (arguments.isEmpty() && workingDir.isEmpty())
        return OpenUrl(QUrl::fromLocalFile(target));
    // The desktop's opener passes on neither parameters nor a working directory, so the
    // associated application is started here instead.
    const QStringList command = AssociatedCommand(target);
    if (!command.isEmpty())
        return StartProgram(command.first(), command.mid(1) + arguments, workingDir);
    // Nothing known takes the parameters; the file is at least shown.
    return OpenUrl(QUrl::fromLocalFile(target));
}

} // namespace Shell
