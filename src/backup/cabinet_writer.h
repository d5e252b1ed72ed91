#pragma once
// Writes cabinet archives. Files are compressed as they are added into a temporary data
// file; FlushCabinet writes the cabinet's header, folders and file records and copies the
// data behind them, so only a batch of blocks is ever in memory. MSZIP blocks share no
// history, so the blocks of a batch are compressed by several threads at once and written
// in their order.
//
// MSZIP and stored data are written; Quantum and LZX are refused. A folder ends once it
// holds FolderThreshold bytes of input, and the next file starts a new one. Spanning
// several cabinets is not offered: a cabinet that would grow past its maximum size fails.

#include "backup/cabinet_interface.h"

#include <functional>
#include <memory>

class TCabinetWriter : public TCabinetInterface
{
    Q_OBJECT
    Q_PROPERTY(bool FailOnIncompressible READ FailOnIncompressible WRITE setFailOnIncompressible)
    Q_PROPERTY(bool FileSupport READ FileSupport WRITE setFileSupport)

public:
    // Compression types (low byte of AddFile's Compression).
    enum TCompression { ctNone = 0, ctMSZIP = 1, ctQuantum = 2, ctLZX = 3 };

    explicit TCabinetWriter(QObject *owner = nullptr);
    ~TCabinetWriter() override;

    bool FailOnIncompressible() const { return m_failOnIncompressible; }
    void setFailOnIncompressible(bool on) { m_failOnIncompressible = on; }
    bool FileSupport() const { return m_fileSupport; }
    void setFileSupport(bool on) { m_fileSupport = on; }
    // zlib's level for MSZIP blocks (1 fastest ... 9 smallest; -1, the default, is 6).
    // Takes effect at the next Open.
    int CompressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(int level) { m_compressionLevel = level; }

    void Open(const QString &CabinetFileName, const QString &DiskName, int SetID, int FolderThreshold,
              qint64 MaxCabinetSize);
    void AddFile(const QString &SourceFile, const QString &NameInCabinet, int Compression, bool Execute);
    void FlushCabinet(bool GetNextCabinet);
    void Close();
    bool IsOpen() const { return m_context != nullptr; }

    // The folders the current cabinet holds so far, the one being filled included.
    int FolderCount() const;

    // Events; a result of -1 stops the operation.
    std::function<void(TCabinetWriter *, quint32 CompressedSize, quint32 UncompressedSize, int &ResultCode)>
        OnFileStatus;
    std::function<void(TCabinetWriter *, quint32 SizeCopied, quint32 TotalSize, int &ResultCode)> OnFolderStatus;
    std::function<void(TCabinetWriter *, quint32 PreEstimatedSize, quint32 ActualSize, quint32 &WantedSize)>
        OnCabinetStatus;
    std::function<void(TCabinetWriter *, TCCAB &CabParameters, QString &NewCabFileName,
                       quint32 PreviousCabEstimatedSize, bool &AbortCreation)>
        OnGetNextCabinet;
    std::function<void(TCabinetWriter *, TCCAB &CabParameters, const QString &FileName, qint64 FileLength,
                       bool Continuation, bool &AbortProcessing)>
        OnFilePlacedEvent;
    std::function<void(TCabinetWriter *, const QString &FileName, quint16 &Date, quint16 &Time, int &Attributes,
                       int &FileHandle, int &ResultCode)>
        OnGetOpenInfo;
    std::function<void(TCabinetWriter *, QString &TempFileName, bool &Success)> OnGetTempFile;

protected:
    virtual int DoFileStatus(quint32 CompressedSize, quint32 UncompressedSize);
    virtual int DoFolderStatus(quint32 SizeCopied, quint32 TotalSize);
    virtual quint32 DoCabinetStatus(quint32 PreEstimatedSize, quint32 ActualSize);
    virtual bool DoGetNextCabinet(TCCAB &CabParameters, QString &NewCabFileName, quint32 PreviousCabEstimatedSize);
    virtual bool DoFilePlaced(TCCAB &CabParameters, const QString &FileName, qint64 FileLength, bool Continuation);
    virtual bool DoGetTempFile(QString &TempFileName);
    // Opens the file through the handler and gives its DOS date, time and attributes;
    // returns the handle, or -1 with ResultCode set to the error.
    virtual int DoGetOpenInfo(const QString &FileName, quint16 &Date, quint16 &Time, int &Attributes,
                              int &ResultCode);

private:
    struct Context;
    void beginFolderIfNeeded(int type);
    void emitBlock();
    void writePending();
    void endFolder();
    void writeAll(int handle, const void *data, qint64 count, int operation);
    void dropContext();

    bool m_failOnIncompressible = true;
    bool m_fileSupport = true;
    int m_compressionLevel = -1;
    std::unique_ptr<Context> m_context;
};
