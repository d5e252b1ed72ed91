#pragma once
// Reading a file named by data from outside (a template, a layout): only a regular file of
// bounded size is read, so a name such as /dev/zero or a FIFO neither fills memory nor
// waits for ever.

#include <QByteArray>
#include <QString>

// The whole file when it is a regular file of at most maxSize bytes; false for anything
// else (a device, a FIFO, a folder, a missing file), a larger file or a read error.
bool ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes);
