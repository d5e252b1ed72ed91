#pragma once
// The cabinet file handler over the operating system's files. The handle is the file
// descriptor; the handler keeps every file it opened and closes those still open when it
// is destroyed, so a cabinet operation cut short by an error leaves no file open.

#include "backup/cabinet_file_handler.h"

#include <vector>

class TStreamCabinetFileHandler : public TCabinetFileHandler
{
    Q_OBJECT

public:
    explicit TStreamCabinetFileHandler(QObject *owner = nullptr);
    ~TStreamCabinetFileHandler() override;

    // With ofCreate the file is created or truncated and opened for reading and writing;
    // otherwise it is opened for reading, or for writing with ofWriteOnly (ofReadWrite:
    // both). ofExclusive keeps other handlers' exclusive opens of the file out while it is
    // open. A new file gets Mode as its permissions (0: read and write for everyone the
    // umask allows).
    int OpenFile(const QString &Name, int Flags, int Mode, int &Error, void *Context) override;
    // A failed call gives its errno; a count short of Count with Error 0 is the file's end.
    qint64 ReadFile(int Handle, void *Buffer, qint64 Count, int &Error, void *Context) override;
    qint64 WriteFile(int Handle, const void *Buffer, qint64 Count, int &Error, void *Context) override;
    // A handle not in the list is passed over.
    int CloseFile(int Handle, int &Error) override;
    qint64 SeekFile(int Handle, qint64 Offset, int Origin, int &Error, void *Context) override;
    int DeleteFile(const QString &Name, int &Error) override;

    int OpenCount() const { return int(m_handles.size()); }

private:
    bool owns(int handle) const;

    std::vector<int> m_handles;
};
