#pragma once
// Files that hold documents, archives or credentials are their owner's alone whatever the
// umask: the files 0600, the folders the program makes for them 0700. Another user of the
// machine reads none of them.

#include <QFileDevice>
#include <QString>

inline constexpr QFileDevice::Permissions kPrivateFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder and every missing folder above it, each new one 0700; folders that
// already exist keep their mode. True when the folder exists afterwards.
bool MakePrivateDirectory(const QString &dir);
// Readies a file for a writer that opens it by name (and keeps the mode of a file it
// truncates): a missing file is created empty with 0600, an existing regular file is set
// to 0600. Anything but a regular file is left alone. False when it cannot be done.
bool MakePrivateFile(const QString &file);
// Takes group and other rights off a folder of the user's own that holds a credential
// (folders an older version made 0755). A folder of another owner is left alone. True when
// the folder is the owner's alone afterwards.
bool RestrictDirectoryToOwner(const QString &dir);
