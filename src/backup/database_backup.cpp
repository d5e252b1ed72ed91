#include "database_backup.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_reader.h"
#include "backup/stream_cabinet_file_handler.h"
#include "backup/zelto_cabinet.h"

#include "storage/document_database.h"

#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "common/user_interface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUnchanged = QStringLiteral(" Dane nie zostały zmienione.");

QString errnoText(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EFBIG:
        return QStringLiteral("plik nie mieści się na nośniku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EROFS:
        return QStringLiteral("nośnik jest tylko do odczytu");
    case ENOENT:
        return QStringLiteral("plik lub katalog nie istnieje");
    case ENOTDIR:
        return QStringLiteral("to nie jest katalog");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu nośnika");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

// True when the engine's words say the file is held by someone else rather than broken.
bool soundsLocked(const QString &engineWords)
{
    const QString text = engineWords.toLower();
    return text.contains(QLatin1String("lock")) || text.contains(QLatin1String("in use"))
           || text.contains(QLatin1String("temporarily unavailable")) || text.contains(QLatin1String("shutdown"));
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void syncFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        ::fsync(file.handle());
        file.close();
    }
}

void syncDirectory(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString DescribeCabinetFailure(int operation, int type, const QString &detail)
{
    QString reason;
    switch (operation) {
    case ECabinetError::opNotACabinet:
        reason = QStringLiteral("plik nie jest archiwum");
        break;
    case ECabinetError::opCorruptCabinet:
        reason = QStringLiteral("archiwum jest uszkodzone");
        break;
    case ECabinetError::opUserAbort:
        reason = QStringLiteral("przerwano");
        break;
    case ECabinetError::opWriteTarget:
        reason = QStringLiteral("błąd zapisu rozpakowanego pliku");
        break;
    default:
        reason = type > 0 ? errnoText(type) : QStringLiteral("błąd archiwum");
        break;
    }
    if (!detail.isEmpty() && operation != ECabinetError::opUserAbort)
        reason += QStringLiteral(" – ") + detail;
    return reason + QStringLiteral(" (Cabinet error %1 (type %2))").arg(operation).arg(type);
}

TDatabaseBackup::TDatabaseBackup(TFormsDatabase *database, ICabinetProgress *progress)
    : m_database(database)
    , m_progress(progress)
{
}

QString TDatabaseBackup::databaseFile() const
{
    if (!m_databaseFile.isEmpty())
        return QFileInfo(m_databaseFile).absoluteFilePath();
    if (m_database && m_database->ServerName().isEmpty())
        return m_database->ConnectionTarget();
    return QString();
}

QString TDatabaseBackup::CabinetNameFor(const QString &databaseFile)
{
    const QString name = QFileInfo(databaseFile).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".cab");
}

QString TDatabaseBackup::SafetyCopyNameFor(const QString &databaseFile, const QDateTime &moment)
{
    const QString name = QFileInfo(databaseFile).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral("-kopia-")
           + moment.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".cab");
}

QString TDatabaseBackup::reopen()
{
    if (!m_database)
        return QString();
    try {
        m_database->Open();
        return QString();
    } catch (const EDatabaseError &e) {
        return QStringLiteral("\r\nNie udało się ponownie otworzyć bazy danych: ") + e.message();
    }
}

QString TDatabaseBackup::attachedElsewhere(const QString &file) const
{
    QString words;
    const int others = OtherAttachments(file, m_login, &words);
    if (others > 0)
        return QStringLiteral("Baza danych %1 jest w tej chwili używana przez inny program (połączeń: %2). "
                              "Zamknij pozostałe okna programu i polecenia papyra-cli, a potem spróbuj ponownie.")
            .arg(nativePath(file))
            .arg(others);
    // A file the engine cannot open at all may be the damaged one a restore is meant to
    // replace; only a file held by someone else stops the run.
    if (others < 0 && soundsLocked(words))
        return QStringLiteral("Baza danych %1 jest w tej chwili używana przez inny program (%2). "
                              "Zamknij pozostałe okna programu i polecenia papyra-cli, a potem spróbuj ponownie.")
            .arg(nativePath(file), words);
    return QString();
}

TBackupResult TDatabaseBackup::Backup(const QString &targetDirectory)
{
    return withDatabaseClosed(
        QStringLiteral("Archiwizacja jest możliwa tylko dla bazy danych zapisanej na tym komputerze."),
        [&](const QString &file) { return backupClosed(file, targetDirectory); });
}

TBackupResult TDatabaseBackup::withDatabaseClosed(const QString &notLocal,
                                                  const std::function<TBackupResult(const QString &)> &work)
{
    const QString file = databaseFile();
    if (file.isEmpty()) {
        TBackupResult result;
        result.message = notLocal;
        return result;
    }
    if (m_database)
        m_database->Close();
    TBackupResult result;
    try {
        result = work(file);
    } catch (...) {
        reopen();
        throw;
    }
    result.message += reopen();
    return result;
}

TBackupResult TDatabaseBackup::backupClosed(const QString &file, const QString &targetDirectory)
{
    TBackupResult result;
    const QFileInfo database(file);
    if (!database.isFile()) {
        result.message = QStringLiteral("Nie znaleziono pliku bazy danych %1.").arg(nativePath(file));
        return result;
    }
    const QString target = ToLinuxPath(targetDirectory.trimmed());
    if (target.isEmpty()) {
        result.message = QStringLiteral("Nie podano katalogu docelowego.");
        return result;
    }
    const QFileInfo targetInfo(target);
    if (!targetInfo.isDir()) {
        result.message = QStringLiteral("Katalog docelowy %1 nie istnieje.").arg(nativePath(target));
        return result;
    }
    if (::access(QFile::encodeName(target).constData(), W_OK | X_OK) != 0) {
        result.message = QStringLiteral("Nie można zapisywać w katalogu docelowym %1 (%2).")
                             .arg(nativePath(target), errnoText(errno));
        return result;
    }
    result.message = attachedElsewhere(file);
    if (!result.message.isEmpty())
        return result;

    TZeltoCabinet cabinet(m_progress);
    cabinet.setSourceDirectory(database.absolutePath());
    cabinet.setFileMask(database.fileName());
    cabinet.setCabinetName(CabinetNameFor(file));
    cabinet.setTargetDirectory(target);
    cabinet.setCaption(QStringLiteral("Archiwizowanie bazy danych..."));
    try {
        cabinet.Compress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Archiwizacja danych nie powiodła się: %1. Poprzednie archiwum w katalogu "
                                        "docelowym pozostało bez zmian.")
                             .arg(DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()));
        return result;
    }
    result.ok = true;
    result.cabinet = IncludeTrailingBackslash(target) + cabinet.CabinetName();
    result.message = QStringLiteral("Archiwizacja danych zakończona!");
    return result;
}

TBackupResult TDatabaseBackup::Restore(const QString &sourceDirectory)
{
    return withDatabaseClosed(
        QStringLiteral("Przywracanie jest możliwe tylko dla bazy danych zapisanej na tym komputerze."),
        [&](const QString &file) { return restoreClosed(file, sourceDirectory); });
}

void TDatabaseBackup::pruneSafetyCopies(const QString &file) const
{
    const QFileInfo database(file);
    const QString name = database.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    QDir dir(database.absolutePath());
    // The date in the name sorts the copies oldest first.
    const QString pattern = stem + QStringLiteral("-kopia-") + QString(8, u'?') + u'-' + QString(6, u'?') + QStringLiteral(".cab");
    QStringList copies = dir.entryList({pattern},
                                       QDir::Files | QDir::CaseSensitive, QDir::Name);
    while (copies.size() > kSafetyCopiesKept)
        dir.remove(copies.takeFirst());
}

TBackupResult TDatabaseBackup::restoreClosed(const QString &file, const QString &sourceDirectory)
{
    TBackupResult result;
    const QFileInfo database(file);
    if (!database.isFile()) {
        result.message = QStringLiteral("Nie znaleziono pliku bazy danych %1.").arg(nativePath(file));
        return result;
    }
    const QString source = ToLinuxPath(sourceDirectory.trimmed());
    if (source.isEmpty()) {
        result.message = QStringLiteral("Nie podano katalogu źródłowego.");
        return result;
    }
    // Archives written on other systems may carry the name in capitals.
    const QString cabinetFile = ResolvePath(IncludeTrailingBackslash(source) + CabinetNameFor(file));
    if (!QFileInfo(cabinetFile).isFile()) {
        result.message = QStringLiteral("Nie znaleziono archiwum %1.").arg(nativePath(cabinetFile)) + kUnchanged;
        return result;
    }
    {
        TStreamCabinetFileHandler handler;
        TCabinetReader reader;
        reader.setFileHandler(&handler);
        TFDICabinetInfo info;
        try {
            if (!reader.IsCabinet(cabinetFile, info)) {
                result.message = QStringLiteral("Plik %1 nie jest archiwum danych albo jest uszkodzony.")
                                     .arg(nativePath(cabinetFile))
                                 + kUnchanged;
                return result;
            }
        } catch (const ECabinetError &e) {
            result.message = QStringLiteral("Nie można odczytać archiwum %1: %2.")
                                 .arg(nativePath(cabinetFile),
                                      DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), QString()))
                             + kUnchanged;
            return result;
        }
        if (info.cFiles == 0) {
            result.message = QStringLiteral("Archiwum %1 jest puste.").arg(nativePath(cabinetFile)) + kUnchanged;
            return result;
        }
    }
    result.message = attachedElsewhere(file);
    if (!result.message.isEmpty())
        return result;

    // 1. The current data, packed beside the database under a name no backup has.
    const QString directory = database.absolutePath();
    TZeltoCabinet safety(m_progress);
    safety.setSourceDirectory(directory);
    safety.setFileMask(database.fileName());
    safety.setCabinetName(SafetyCopyNameFor(file, Now()));
    safety.setTargetDirectory(directory);
    safety.setCaption(QStringLiteral("Archiwizowanie bazy danych..."));
    try {
        safety.Compress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Nie udało się utworzyć kopii bezpieczeństwa bieżących danych: %1.")
                             .arg(DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()))
                         + kUnchanged;
        return result;
    }
    const QString safetyCopy = IncludeTrailingBackslash(directory) + safety.CabinetName();
    pruneSafetyCopies(file);

    // 2. The archived database, unpacked beside the current one (one file system, so the
    //    final step is a rename).
    QTemporaryDir staging(IncludeTrailingBackslash(directory) + QStringLiteral(".przywracanie-XXXXXX"));
    if (!staging.isValid()) {
        result.message = QStringLiteral("Nie można utworzyć pliku tymczasowego w katalogu %1 (%2).")
                             .arg(nativePath(directory), errnoText(errno))
                         + kUnchanged;
        return result;
    }
    TZeltoCabinet restore(m_progress);
    restore.setSourceDirectory(QFileInfo(cabinetFile).absolutePath());
    restore.setCabinetName(QFileInfo(cabinetFile).fileName());
    restore.setTargetDirectory(staging.path());
    restore.setOnlyFile(database.fileName());
    restore.setCaption(QStringLiteral("Przywracanie zarchiwizowanych danych..."));
    try {
        restore.Decompress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Nie udało się rozpakować archiwum %1: %2.")
                             .arg(nativePath(cabinetFile), DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()))
                         + kUnchanged;
        return result;
    } catch (const EApiError &e) {
        result.message = QStringLiteral("Nie udało się rozpakować archiwum %1: %2.")
                             .arg(nativePath(cabinetFile), e.Text())
                         + kUnchanged;
        return result;
    }
    QString unpacked;
    for (const QString &path : restore.ExtractedFiles()) {
        if (QFileInfo(path).isFile() && QFileInfo(path).absolutePath() == QFileInfo(staging.path()).absoluteFilePath())
            unpacked = path;
    }
    if (unpacked.isEmpty()) {
        result.message = QStringLiteral("Archiwum %1 nie zawiera pliku bazy danych %2.")
                             .arg(nativePath(cabinetFile), database.fileName())
                         + kUnchanged;
        return result;
    }

    // 3. Only a database the engine opens and reads replaces the current one.
    QString words;
    if (!IsFormsDatabase(unpacked, m_login, &words)) {
        result.message = QStringLiteral("Plik %1 z archiwum %2 nie jest poprawną bazą danych programu (%3).")
                             .arg(database.fileName(), nativePath(cabinetFile), words)
                         + kUnchanged;
        return result;
    }
    struct stat old {};
    if (::stat(QFile::encodeName(file).constData(), &old) == 0)
        ::chmod(QFile::encodeName(unpacked).constData(), old.st_mode & 07777);
    syncFile(unpacked);
    if (std::rename(QFile::encodeName(unpacked).constData(), QFile::encodeName(file).constData()) != 0) {
        result.message = QStringLiteral("Nie udało się zastąpić bazy danych %1 (%2).")
                             .arg(nativePath(file), errnoText(errno))
                         + kUnchanged;
        return result;
    }
    syncDirectory(directory);
    result.ok = true;
    result.cabinet = safetyCopy;
    result.message = QStringLiteral("Przywracanie danych zakończone!\r\nPoprzednie dane zachowano w kopii "
                                    "bezpieczeństwa %1.")
                         .arg(nativePath(safetyCopy));
    return result;
}
