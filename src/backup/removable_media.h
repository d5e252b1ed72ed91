#pragma once
// Where backups go when the user has chosen nothing yet: the first removable medium the
// desktop mounted for the user, else the home directory.

#include <QString>
#include <QStringList>

// "/media/$USER" and "/run/media/$USER", where desktops mount removable media.
QStringList RemovableMediaRoots();
// The first directory (by name) under the roots that is a mounted file system of its own.
// Empty when there is none.
QString FirstRemovableMedium(const QStringList &roots = RemovableMediaRoots());
// FirstRemovableMedium, else the home directory; with a final separator.
QString DefaultBackupDirectory();
