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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

TZeltoCabinet::~TZeltoCabinet()
{
    dropTemporaries();
}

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

void TZeltoCabinet::useFileHandler(TCabinetFileHandler *handler)
{
    m_writer->setFileHandler(handler ? handler : m_handler);
    m_reader->setFileHandler(handler ? handler : m_handler);
}

void TZeltoCabinet::RemoveLeftovers(const QString &directory, const QString &prefix)
{
    const QDir dir(directory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A living run holds its files locked; only a dead run's are free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString TZeltoCabinet::lockedTemporary(const QString &target)
{
    QByteArray pattern = QFile::encodeName(target + u'.' + m_cabinetName) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw ECabinetError(ECabinetError::opCabinetFile, errno, target);
    ::flock(fd, LOCK_EX);
    const QString name = QFile::decodeName(pattern);
    m_temporaries.append({name, fd});
    return name;
}

void TZeltoCabinet::dropTemporaries()
{
    for (const auto &[name, fd] : std::as_const(m_temporaries)) {
        ::unlink(QFile::encodeName(name).constData());
        ::close(fd);
    }
    m_temporaries.clear();
}

// Gives the finished cabinet its name: by a rename over an older cabinet, or, keeping
// what exists, under the first free name by a rename that never replaces (or, on a file
// system without one, a link, which never replaces either).
QString TZeltoCabinet::placeFinished(const QByteArray &temporary, const QString &target)
{
    if (!m_keepExisting) {
        const QString finalName = target + m_cabinetName;
        if (std::rename(temporary.constData(), QFile::encodeName(finalName).constData()) != 0)
            throw ECabinetError(ECabinetError::opCabinetFile, errno, finalName);
        return m_cabinetName;
    }
    const qsizetype dot = m_cabinetName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? m_cabinetName.left(dot) : m_cabinetName;
    const QString extension = dot > 0 ? m_cabinetName.mid(dot) : QString();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? m_cabinetName : stem + u'-' + QString::number(n) + extension;
        const QByteArray path = QFile::encodeName(target + name);
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            if (::link(temporary.constData(), path.constData()) == 0) {
                ::unlink(temporary.constData());
                return name;
            }
        }
        if (errno != EEXIST)
            throw ECabinetError(ECabinetError::opCabinetFile, errno, target + name);
    }
    throw ECabinetError(ECabinetError::opCabinetFile, EEXIST, target + m_cabinetName);
}

bool TZeltoCabinet::Compress()
{
    if (m_files.isEmpty() || m_cabinetName.isEmpty())
        return false;
    if (m_progress) {
        m_progress->setCaption(m_caption);
        m_progress->setLabels(m_sourceDirectory, m_fileMask, m_cabinetName);
        m_progress->setRange(int(m_files.size()));
        m_progress->setPosition(0);
        m_progress->showProgress();
        m_progress->processEvents();
    }
    const QString target = IncludeTrailingBackslash(m_targetDirectory);
    RemoveLeftovers(target, u'.' + m_cabinetName + u'.');
    // The cabinet and the writer's data file, under names of their own in the target
    // directory: the finished cabinet replaces an older one by a rename, a failed run
    // leaves that older one as it was, and a full disk is the target's.
    const QString temporary = lockedTemporary(target);
    const QByteArray pattern = QFile::encodeName(temporary);
    m_writer->OnGetTempFile = [this, target](TCabinetWriter *, QString &name, bool &success) {
        name = lockedTemporary(target);
        success = true;
    };
    struct TEventReset
    {
        TCabinetWriter *writer;
        ~TEventReset() { writer->OnGetTempFile = nullptr; }
    } reset{m_writer};
    int mode = m_archiveMode;
    if (mode < 0) {
        struct stat st {};
        mode = ::stat(QFile::encodeName(m_files.first()).constData(), &st) == 0 ? int(st.st_mode & 0666) : 0600;
    }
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
        // The cabinet reaches the disk, as private as what it holds, before it takes the
        // real name.
        const int fd = ::open(pattern.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw ECabinetError(ECabinetError::opCabinetFile, errno, temporary);
        const int synced = ::fsync(fd) == 0 && ::fchmod(fd, mode_t(mode)) == 0 ? 0 : errno;
        ::close(fd);
        if (synced != 0)
            throw ECabinetError(ECabinetError::opCabinetFile, synced, temporary);
        m_cabinetName = placeFinished(pattern, target);
    } catch (...) {
        m_writer->Close();
        dropTemporaries();
        throw;
    }
    dropTemporaries();
    return true;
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
