#pragma once
// What the cabinet writer and reader share: the file handler every file goes through, the
// error record of the last failure, and the cabinet's own records (the parameters of a
// cabinet being written, the summary of one being read, dates in DOS form).

#include "backup/cabinet_file_handler.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

// The cabinet parameters of a cabinet being written.
struct TCCAB
{
    quint32 cb = 0;                     // maximum cabinet size
    quint32 cbFolderThresh = 0;         // a new folder starts once a folder holds this much input
    quint32 cbReserveCFHeader = 0;
    quint32 cbReserveCFFolder = 0;
    quint32 cbReserveCFData = 0;
    int iCab = 0;                       // cabinet number
    int iDisk = 0;
    int fFailOnIncompressible = 0;
    quint16 setID = 0;
    QString szDisk;
    QString szCab;                      // file-name part
    QString szCabPath;                  // directory part, with its final separator
};

// The summary IsCabinet gives of a cabinet.
struct TFDICabinetInfo
{
    qint64 cbCabinet = 0;
    int cFolders = 0;
    int cFiles = 0;
    int setID = 0;
    int iCabinet = 0;
    bool fReserve = false;
    bool hasprev = false;
    bool hasnext = false;
};

// The error record of the last failed call: the operation code, the error type (errno
// for a failed system call) and whether an error is recorded at all.
struct TCabinetErrorRecord
{
    int erfOper = 0;
    int erfType = 0;
    bool fError = false;
};

namespace CabinetDosTime {
// Local time in the two 16-bit words cabinets keep (two-second steps, 1980 to 2107); a
// time outside that range is stored as its nearest end.
void FromDateTime(const QDateTime &moment, quint16 &date, quint16 &time);
// Invalid when the words name no real date.
QDateTime ToDateTime(quint16 date, quint16 time);
} // namespace CabinetDosTime

class TCabinetInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TCabinetFileHandler *FileHandler READ FileHandler WRITE setFileHandler)

public:
    // File attributes as cabinets keep them.
    enum TAttribute { atReadOnly = 0x01, atHidden = 0x02, atSystem = 0x04, atArchive = 0x20, atExecute = 0x40,
                      atNameIsUtf = 0x80 };

    explicit TCabinetInterface(QObject *owner = nullptr) : QObject(owner) {}

    TCabinetFileHandler *FileHandler() const { return m_fileHandler; }
    void setFileHandler(TCabinetFileHandler *handler) { m_fileHandler = handler; }
    const TCabinetErrorRecord &ErrorRecord() const { return m_error; }

protected:
    // The handler, or ECabinetError when none is set.
    TCabinetFileHandler *handler() const;
    // Records the failure and throws it as ECabinetError.
    [[noreturn]] void fail(int operation, int type, const QString &detail = QString());
    void clearError() { m_error = TCabinetErrorRecord(); }

private:
    QPointer<TCabinetFileHandler> m_fileHandler;
    TCabinetErrorRecord m_error;
};
