#pragma once
// The two ways the cabinet layer fails. ECabinetError carries the cabinet code's own
// operation code and error type ("Cabinet error %d (type %d)"); EApiError a system call
// that failed while an extracted file was being finished ("Error %d: %s").

#include <QString>

#include <stdexcept>

class ECabinetError : public std::runtime_error
{
public:
    // Operation codes of the error record, as the cabinet service numbers them.
    enum TOperation {
        opOpenFailed = -1, // a cabinet to test could not be opened; the type is errno
        opNone = 0,
        opOpenSource = 1,
        opReadSource = 2,
        opAllocFail = 3,
        opTempFile = 4,
        opBadCompression = 5,
        opCabinetFile = 6,
        opUserAbort = 7,
        opMciFail = 8,
        // Reading
        opNotACabinet = 20,
        opCorruptCabinet = 21,
        opUnknownCompression = 22,
        opBadTarget = 23,
        opWriteTarget = 24,
    };

    ECabinetError(int operation, int type, const QString &detail = QString());

    int ErrorCode() const { return m_operation; }
    int ErrorType() const { return m_type; }
    // What the library or the file system said besides the codes; may be empty.
    QString Detail() const { return m_detail; }
    QString Text() const { return m_text; }

private:
    int m_operation;
    int m_type;
    QString m_detail;
    QString m_text;
};

class EApiError : public std::runtime_error
{
public:
    // code: errno of the failed call.
    explicit EApiError(int code);

    int Code() const { return m_code; }
    QString Text() const { return m_text; }

private:
    int m_code;
    QString m_text;
};
