#pragma once
// One packing or unpacking run: the list of files to pack from a source directory and a
// file mask, the cabinet's name, the target directory, and the cabinet writer, reader and
// stream file handler that do the work. What the user sees goes to an ICabinetProgress.
//
// A cabinet is written under a temporary name in the target directory and takes its real
// name only when it is complete, so an older cabinet of that name survives a failed run.
// Every temporary file of a run lies beside the cabinet (one file system, so the last step
// is a rename) and is locked while the run lives; what a killed run left is removed by the
// next run into that directory.

#include "backup/cabinet_interface.h"

#include <QObject>
#include <QStringList>

class ICabinetProgress;
class TCabinetFileHandler;
class TCabinetReader;
class TCabinetWriter;
class TStreamCabinetFileHandler;

class TZeltoCabinet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString SourceDirectory READ SourceDirectory WRITE setSourceDirectory)
    Q_PROPERTY(QString FileMask READ FileMask WRITE setFileMask)
    Q_PROPERTY(QString CabinetName READ CabinetName WRITE setCabinetName)
    Q_PROPERTY(QString TargetDirectory READ TargetDirectory WRITE setTargetDirectory)

public:
    // progress: none shows nothing.
    explicit TZeltoCabinet(ICabinetProgress *progress = nullptr, QObject *owner = nullptr);
    ~TZeltoCabinet() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString SourceDirectory() const { return m_sourceDirectory; }
    void setSourceDirectory(const QString &directory);
    QString FileMask() const { return m_fileMask; }
    // With a source directory set, rebuilds the file list: every file (no directory) of
    // the directory that answers to the mask, as a full path, in listing order.
    void setFileMask(const QString &mask);
    QString CabinetName() const { return m_cabinetName; }
    void setCabinetName(const QString &name) { m_cabinetName = name; }
    QString TargetDirectory() const { return m_targetDirectory; }
    void setTargetDirectory(const QString &directory) { m_targetDirectory = directory; }
    QStringList FileList() const { return m_files; }
    // The files to pack, exactly as given: no mask, so a name with wildcard characters is
    // only ever that one file.
    void setFiles(const QStringList &files) { m_files = files; }
    // The permission bits of the finished cabinet; -1 (the default): those of the first
    // file packed, so an archive is as private as what it holds.
    void setArchiveMode(int mode) { m_archiveMode = mode; }
    // With keepExisting the finished cabinet never replaces a file: when its name is taken
    // it becomes "name-2.cab", "name-3.cab", ... and CabinetName() says which.
    void setKeepExisting(bool keepExisting) { m_keepExisting = keepExisting; }
    // The writer and reader use this handler instead of the window's own stream handler.
    void useFileHandler(TCabinetFileHandler *handler);
    // Decompress extracts only the file of this name (any case) when set.
    void setOnlyFile(const QString &name) { m_onlyFile = name; }

    TCabinetWriter *CabinetWriter() const { return m_writer; }
    TCabinetReader *CabinetReader() const { return m_reader; }
    TStreamCabinetFileHandler *StreamCabinetFileHandler() const { return m_handler; }

    // Packs the file list into target directory + cabinet name; nothing to do (false) when
    // the list or the name is empty. Errors are thrown (ECabinetError).
    bool Compress();
    // Extracts source directory + cabinet name into the target directory. False when
    // there was nothing to do: a name missing, no cabinet, or a cabinet without files.
    bool Decompress();
    // The summary of the last cabinet Decompress tested.
    const TFDICabinetInfo &CabinetInfo() const { return m_info; }
    // The files Decompress wrote, as full paths.
    QStringList ExtractedFiles() const { return m_extracted; }

    // Removes the files in directory whose names start with prefix and that no living run
    // holds locked: what runs killed midway left behind.
    static void RemoveLeftovers(const QString &directory, const QString &prefix);

private:
    void rebuildFileList();
    // A new temporary file in the target directory, locked for as long as this run lives.
    QString lockedTemporary(const QString &target);
    void dropTemporaries();
    QString placeFinished(const QByteArray &temporary, const QString &target);

    ICabinetProgress *m_progress;
    TStreamCabinetFileHandler *m_handler;
    TCabinetWriter *m_writer;
    TCabinetReader *m_reader;
    QString m_caption;
    QString m_sourceDirectory;
    QString m_fileMask;
    QString m_cabinetName;
    QString m_targetDirectory;
    QString m_onlyFile;
    QStringList m_files;
    QStringList m_extracted;
    int m_archiveMode = -1;
    bool m_keepExisting = false;
    // Temporary files of the current run and the descriptors holding their locks.
    QList<QPair<QString, int>> m_temporaries;
    TFDICabinetInfo m_info;
};
