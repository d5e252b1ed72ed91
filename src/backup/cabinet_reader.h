#pragma once
// Reads cabinet archives through the cabinet library: tests a file for being a cabinet and
// extracts every file of one into a directory, asking the events what to do with each.
//
// Names inside a cabinet are the archive's word, not the user's: a name that is absolute
// or climbs out of the destination with ".." is never written (it is passed over), so an
// extraction writes inside DestinationPath only.

#include "backup/cabinet_interface.h"

#include <QList>

#include <functional>
#include <memory>

class TCabinetReader : public TCabinetInterface
{
    Q_OBJECT
    Q_PROPERTY(int CpuType READ CpuType WRITE setCpuType)
    Q_PROPERTY(QString DestinationPath READ DestinationPath)
    Q_PROPERTY(bool FileSupport READ FileSupport WRITE setFileSupport)

public:
    enum TCpuType { cptAuto = 0, cpt80286 = 1, cpt80386 = 2 };
    // What becomes of a file to be extracted.
    enum TCopyAction { caAbort = 0, caSkip = 1, caCopy = 2, caDefault = 3 };

    explicit TCabinetReader(QObject *owner = nullptr);
    ~TCabinetReader() override;

    int CpuType() const { return m_cpuType; }
    void setCpuType(int type) { m_cpuType = type; }
    QString DestinationPath() const { return m_destinationPath; }
    bool FileSupport() const { return m_fileSupport; }
    void setFileSupport(bool on) { m_fileSupport = on; }

    // False for a file that is no cabinet the library can read; ECabinetError (operation
    // -1, type errno) when the file cannot be opened.
    bool IsCabinet(const QString &FileName, TFDICabinetInfo &Info);
    // The files of a cabinet in archive order, without extracting anything.
    struct TEntry
    {
        QString Name;
        qint64 Size = 0;
        quint16 Date = 0;
        quint16 Time = 0;
        int Attribs = 0;
        int Folder = 0;
    };
    QList<TEntry> Contents(const QString &CabinetFileName);
    void Extract(const QString &CabinetFileName, const QString &DestinationPath, int Flags = 0);
    void Close();

    // The names Extract passed over because they would have left the destination.
    QStringList RefusedNames() const { return m_refused; }

    std::function<void(TCabinetReader *, const QString &CabinetName, const QString &CabinetDisk,
                       const QString &CabinetPath, int SetId, int CabinetNumber, bool &Abort)>
        OnCabinetInfo;
    std::function<void(TCabinetReader *, const QString &FileName, const QString &FirstCabinetName,
                       const QString &FirstCabinetDisk, bool &Abort)>
        OnPartialFile;
    // Action starts as caCopy; with caCopy the file is copied into DestFileHandle.
    std::function<void(TCabinetReader *, const QString &FileName, qint64 UncompressedSize, quint16 Date,
                       quint16 Time, int Attribs, int &Action, int &DestFileHandle)>
        OnCopyFile;
    std::function<void(TCabinetReader *, const QString &FileName, int FileHandle, quint16 Date, quint16 Time,
                       int Attribs, int FolderIndex, bool Execute, bool &Abort)>
        OnCloseCopiedFile;
    std::function<void(TCabinetReader *, const QString &NextCabinetName, const QString &NextCabinetDisk,
                       QString &CabinetPath, int ErrorIndication, bool &Abort)>
        OnNextCabinet;

protected:
    virtual bool DoCabinetInfo(const QString &CabinetName, const QString &CabinetDisk, const QString &CabinetPath,
                               int SetId, int CabinetNumber);
    virtual bool DoPartialFile(const QString &FileName, const QString &FirstCabinetName,
                               const QString &FirstCabinetDisk);
    // Returns the action; DestFileHandle is the handle to copy into for caCopy.
    virtual int DoCopyFile(const QString &FileName, qint64 UncompressedSize, quint16 Date, quint16 Time, int Attribs,
                           int &DestFileHandle);
    // False stops the extraction.
    virtual bool DoCloseCopiedFile(const QString &FileName, int FileHandle, quint16 Date, quint16 Time, int Attribs,
                                   int FolderIndex, bool Execute);
    virtual bool DoNextCabinet(const QString &NextCabinetName, const QString &NextCabinetDisk, QString &CabinetPath,
                               int ErrorIndication);

public:
    // Internal: one extraction's state and the library's per-file question, answered
    // through the events.
    struct Extraction;
    bool beginFile(Extraction &run, void *file);

private:
    void finishFile(Extraction &run);

    int m_cpuType = cptAuto;
    bool m_fileSupport = true;
    QString m_destinationPath;
    QStringList m_refused;
};
