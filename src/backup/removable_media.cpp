#include "removable_media.h"

#include "common/app_paths.h"
#include "common/shared_routines.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QStringList RemovableMediaRoots()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

QString FirstRemovableMedium(const QStringList &roots)
{
    for (const QString &root : roots) {
        struct stat parent {};
        if (::stat(QFile::encodeName(root).constData(), &parent) != 0)
            continue;
        const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            const QString path = root + u'/' + entry;
            struct stat medium {};
            // A directory left behind by an unmounted medium lies on the root's own file
            // system; a mounted one does not.
            if (::stat(QFile::encodeName(path).constData(), &medium) == 0 && medium.st_dev != parent.st_dev)
                return IncludeTrailingBackslash(path);
        }
    }
    return QString();
}

QString DefaultBackupDirectory()
{
    const QString medium = FirstRemovableMedium();
    return medium.isEmpty() ? IncludeTrailingBackslash(QDir::homePath()) : medium;
}
