#include "zelto_cabinet.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_progress.h"
#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/stream_cabinet_file_handler.h"

#include "common/shared_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int kFolderThreshold = 900000;
constexpr qint64 kMaxCabinetSize = 2147483647;

} // namespace

TZeltoCabinet::TZeltoCabinet(ICabinetProgress *progress, QObject *owner)
    : QObject(owner)
    , m_progress(progress)
    , m_handler(new TStreamCabinetFileHandler(this))
    , m_writer(new TCabinetWriter(this))
    , m_reader(new TCabinetReader(this))
    , m_caption(QStringLiteral("Archiwizacja danych"))
{
    m_writer->setFileHandler(m_handler);
    m_reader->setFileHandler(m_handler);
    m_reader->setCpuType(TCabinetReader::cptAuto);
}

TZeltoCabinet::~TZeltoCabinet() = default;

void TZeltoCabinet::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_progress)
        m_progress->setCaption(caption);
}

void TZeltoCabinet::setSourceDirectory(const QString &directory)
{
    m_sourceDirectory = directory;
    rebuildFileList();
}

void TZeltoCabinet::setFileMask(const QString &mask)
{
    m_fileMask = mask;
    rebuildFileList();
}

void TZeltoCabinet::rebuildFileList()
{
    if (m_sourceDirectory.isEmpty() || m_fileMask.isEmpty())
        return;
    m_files.clear();
    const QDir dir(m_sourceDirectory);
    const QFileInfoList entries =
        dir.entryInfoList({m_fileMask}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::Unsorted);
    for (const QFileInfo &entry : entries)
        m_files << entry.absoluteFilePath();
}

void TZeltoCabinet::Compress()
{
    if (m_files.isEmpty() || m_cabinetName.isEmpty())
        return;
    if (m_progress) {
        m_progress->setCaption(m_caption);
        m_progress->setLabels(m_sourceDirectory, m_fileMask, m_cabinetName);
        m_progress->setRange(int(m_files.size()));
        m_progress->setPosition(0);
        m_progress->showProgress();
        m_progress->processEvents();
    }
    const QString target = IncludeTrailingBackslash(m_targetDirectory);
    const QString finalName = target + m_cabinetName;
    // A name of its own in the same directory, so the finished cabinet replaces an older
    // one by a rename and a failed run leaves that older one as it was.
    QByteArray pattern = QFile::encodeName(target + u'.' + m_cabinetName) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw ECabinetError(ECabinetError::opCabinetFile, errno, target);
    ::close(fd);
    const QString temporary = QFile::decodeName(pattern);
    try {
        m_writer->Open(temporary, QString(), 0, kFolderThreshold, kMaxCabinetSize);
        int done = 0;
        for (const QString &file : m_files) {
            if (m_progress) {
                m_progress->setPosition(++done);
                m_progress->processEvents();
            }
            m_writer->AddFile(file, QFileInfo(file).fileName(), TCabinetWriter::ctMSZIP, false);
        }
        m_writer->FlushCabinet(false);
        m_writer->Close();
        // The cabinet reaches the disk before it takes the real name.
        QFile written(temporary);
        if (written.open(QIODevice::ReadOnly)) {
            ::fsync(written.handle());
            written.close();
        }
        QFile::setPermissions(temporary, QFile::permissions(temporary) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (std::rename(pattern.constData(), QFile::encodeName(finalName).constData()) != 0)
            throw ECabinetError(ECabinetError::opCabinetFile, errno, finalName);
    } catch (...) {
        m_writer->Close();
        QFile::remove(temporary);
        throw;
    }
}

bool TZeltoCabinet::Decompress()
{
    m_extracted.clear();
    m_info = TFDICabinetInfo();
    if (m_sourceDirectory.isEmpty() || m_targetDirectory.isEmpty() || m_cabinetName.isEmpty())
        return false;
    const QString cabinet = IncludeTrailingBackslash(m_sourceDirectory) + m_cabinetName;
    if (!m_reader->IsCabinet(cabinet, m_info) || m_info.cFiles == 0)
        return false;
    if (m_progress) {
        m_progress->setCaption(m_caption);
        m_progress->setLabels(m_sourceDirectory, m_cabinetName, m_cabinetName);
        m_progress->setRange(m_info.cFiles);
        m_progress->setPosition(0);
        m_progress->showProgress();
        m_progress->processEvents();
    }
    const QString target = IncludeTrailingBackslash(m_targetDirectory);
    int done = 0;
    QStringList written;
    m_reader->OnCopyFile = [&](TCabinetReader *, const QString &name, qint64, quint16, quint16, int, int &action,
                               int &) {
        const QString path = QString(name).replace(u'\\', u'/');
        const bool wanted =
            m_onlyFile.isEmpty() || QFileInfo(path).fileName().compare(m_onlyFile, Qt::CaseInsensitive) == 0;
        action = wanted ? TCabinetReader::caDefault : TCabinetReader::caSkip;
        if (wanted)
            written << target + path;
        if (m_progress) {
            m_progress->setPosition(++done);
            m_progress->processEvents();
        }
    };
    // The event lives only as long as this run.
    struct TEventReset
    {
        TCabinetReader *reader;
        ~TEventReset() { reader->OnCopyFile = nullptr; }
    } reset{m_reader};
    m_reader->Extract(cabinet, target);
    for (const QString &file : written) {
        if (QFileInfo::exists(file))
            m_extracted << QFileInfo(file).absoluteFilePath();
    }
    if (m_progress) {
        m_progress->setPosition(m_info.cFiles);
        m_progress->processEvents();
        m_progress->hideProgress();
    }
    return true;
}
