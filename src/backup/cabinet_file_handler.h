#pragma once
// Every file the cabinet layer touches — the cabinet itself, the files packed into it, its
// temporary data and the files extracted from it — is reached through one replaceable
// handler, so a test or another store can stand in for the file system.
//
// Handles are integers, -1 for none. Each operation reports an error code through Error:
// 0 for success, errno for a failed system call, -1 for a handle the handler does not know.

#include <QObject>
#include <QString>

class TCabinetFileHandler : public QObject
{
    Q_OBJECT

public:
    // Open flags, in the C run-time's numbering the cabinet service uses.
    enum TOpenFlag {
        ofWriteOnly = 0x0001,
        ofReadWrite = 0x0002,
        ofAppend = 0x0008,
        ofCreate = 0x0100,
        ofTruncate = 0x0200,
        ofExclusive = 0x0400,
        ofText = 0x4000,
        ofBinary = 0x8000,
    };
    enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

    explicit TCabinetFileHandler(QObject *owner = nullptr) : QObject(owner) {}

    virtual int OpenFile(const QString &Name, int Flags, int Mode, int &Error, void *Context) = 0;
    virtual qint64 ReadFile(int Handle, void *Buffer, qint64 Count, int &Error, void *Context) = 0;
    virtual qint64 WriteFile(int Handle, const void *Buffer, qint64 Count, int &Error, void *Context) = 0;
    virtual int CloseFile(int Handle, int &Error) = 0;
    virtual qint64 SeekFile(int Handle, qint64 Offset, int Origin, int &Error, void *Context) = 0;
    virtual int DeleteFile(const QString &Name, int &Error) = 0;
};
