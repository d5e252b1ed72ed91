/*
 * Backs up a database file kept on this computer into a cabinet, and restores one from it; a
 * database on a server is handed to the server's own backup. Both operations close the database
 * connection, work on the real file behind any symbolic link, then reopen the connection and add
 * any reopen failure to the message. A backup holds the file, freezes it through an engine
 * snapshot where it can (or else takes it exclusively) and packs it into the target directory. A
 * restore checks the archive and holds the file exclusively. It packs a safety copy on its own
 * thread while the archive is unpacked into a hidden directory beside the database and checked. It
 * then renames the unpacked file over the database and prunes old safety copies.
 */
#include "database_backup.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_progress.h"
#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/database_hold.h"
#include "backup/database_snapshot.h"
#include "backup/server_backup.h"
#include "backup/stream_cabinet_file_handler.h"
#include "backup/zelto_cabinet.h"

#include "storage/document_database.h"

#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "common/user_interface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <future>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appended to restore failures; each one returns before the database file is replaced.
const QString kUnchanged = QStringLiteral(" Dane nie zostały zmienione.");

// Common error codes in the user's words; any other code falls back to strerror in the local
// encoding.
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

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Flushes the file to disk through a read-only handle; errors are ignored.
void syncFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        ::fsync(file.handle());
        file.close();
    }
}

// Syncing the directory makes a rename in it last across a crash.
void syncDirectory(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Known operations pick their own text; otherwise a positive type is read as an error code. The
// detail is added except for an abort, and the numeric codes always end the message.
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

// An explicit file path wins; otherwise the connection target is used when the database has no
// server, and the result is empty when there is no local file.
QString TDatabaseBackup::databaseFile() const
{
    if (!m_databaseFile.isEmpty())
        return QFileInfo(m_databaseFile).absoluteFilePath();
    if (m_database && m_database->ServerName().isEmpty())
        return m_database->ConnectionTarget();
    return QString();
}

bool TDatabaseBackup::onServer() const
{
    return m_databaseFile.isEmpty() && m_database && !m_database->ServerName().isEmpty();
}

// Only the last extension goes: "firma.fdb" gives "firma" and "a.b.fdb" gives "a.b", while
// ".hidden", whose only dot is first, stays whole.
QString TDatabaseBackup::StemOf(const QString &databaseFile)
{
    const QString name = QFileInfo(databaseFile).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString TDatabaseBackup::CabinetNameFor(const QString &databaseFile)
{
    return StemOf(databaseFile) + QStringLiteral(".cab");
}

// Gives the stem, "-kopia-", the moment as yyyyMMdd-HHmmss and ".cab", the form SafetyCopiesOf
// recognises.
QString TDatabaseBackup::SafetyCopyNameFor(const QString &databaseFile, const QDateTime &moment)
{
    return StemOf(databaseFile) + QStringLiteral("-kopia-")
           + moment.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".cab");
}

// Returns text to append to the result message, empty on success or without a database; only
// EDatabaseError is caught.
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


namespace {

// Used when the file cannot be held exclusively.
const QString kInUse = QStringLiteral("Baza danych %1 jest w tej chwili używana przez inny program. Zamknij pozostałe "
                                      "okna programu i polecenia papyra-cli, a potem spróbuj ponownie.");
// Used when another backup or restore of the same database holds the run lock.
const QString kRunning = QStringLiteral("Archiwizacja albo przywracanie bazy danych %1 trwa już w innym oknie programu "
                                        "lub poleceniu papyra-cli. Poczekaj na jego zakończenie i spróbuj ponownie.");

// The file a database path stands for: a symbolic link is followed, so that the file it
// points to is the one packed and replaced and the link stays a link.
QString realFile(const QString &file)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
}

// Device and inode match for different spellings of one file and for hard links; the canonical
// path is the fallback when either file is missing.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return realFile(a) == realFile(b);
}

// What a cabinet failure says, naming the folder where the disk is full or not writable.
QString cabinetFailure(const ECabinetError &e)
{
    // With ENOSPC and detail "/backup/db.cab", the detail part " – /backup/db.cab" becomes " w
    // katalogu /backup", naming the directory.
    QString words = DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail());
    const QString detail = e.Detail();
    switch (e.ErrorType()) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
        if (detail.startsWith(u'/'))
            words.replace(QStringLiteral(" – ") + detail,
                          QStringLiteral(" w katalogu ") + nativePath(QFileInfo(detail).absolutePath()));
        break;
    default:
        break;
    }
    return words;
}

// Unpacking directories of restores of this database that were killed midway. The
// caller holds the database exclusively, so no restore of it is running now; an older
// program named them without the database's name.
void removeStagingLeftovers(const QString &directory, const QString &databaseName)
{
    // NoSymLinks keeps a link of a matching name from being followed into removal.
    QDir dir(directory);
    const QStringList names = dir.entryList({u'.' + databaseName + QStringLiteral(".przywracanie-*"),
                                             QStringLiteral(".przywracanie-??????")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names)
        QDir(dir.filePath(name)).removeRecursively();
}

// The safety copy of the current database, packed on a thread of its own while the
// archive is unpacked and checked (the file is held, so nobody changes it meanwhile). A
// copy that is not kept is removed when the run ends, however it ends.
class TSafetyCopyRun
{
public:
    // The copy starts at once. The task captures its inputs by value, so it does not depend on
    // this object's members.
    TSafetyCopyRun(const QString &database, const QString &name, int mode)
        : m_directory(QFileInfo(database).absolutePath())
    {
        m_result = std::async(std::launch::async, [database, name, mode, directory = m_directory] {
            TZeltoCabinet safety;
            safety.setFiles({database});
            safety.setCabinetName(name);
            safety.setTargetDirectory(directory);
            safety.setKeepExisting(true);
            safety.setArchiveMode(mode);
            // Beside the database and only a few kept: speed matters more than size here.
            safety.CabinetWriter()->setCompressionLevel(1);
            try {
                // A false result is reported like a missing source file.
                if (!safety.Compress())
                    throw ECabinetError(ECabinetError::opOpenSource, ENOENT, database);
            } catch (const ECabinetError &e) {
                return std::make_pair(QString(), cabinetFailure(e));
            }
            return std::make_pair(IncludeTrailingBackslash(directory) + safety.CabinetName(), QString());
        });
    }
    // Waits for the task even when the restore returns early, then deletes a finished copy that
    // was not kept.
    ~TSafetyCopyRun()
    {
        const QString path = wait(nullptr, nullptr);
        if (!m_kept && !path.isEmpty())
            QFile::remove(path);
    }

    // The copy's path once it is complete; empty with the failure in why.
    QString wait(ICabinetProgress *progress, QString *why)
    {
        // The future is valid only until get; later calls return the stored pair. Polling every 50
        // ms lets the progress keep handling events meanwhile.
        if (m_result.valid()) {
            while (m_result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                if (progress)
                    progress->processEvents();
            }
            m_done = m_result.get();
        }
        if (why)
            *why = m_done.second;
        return m_done.first;
    }
    // Called only once the archived database has replaced the current one.
    void keep() { m_kept = true; }

private:
    QString m_directory;
    std::future<std::pair<QString, QString>> m_result;
    std::pair<QString, QString> m_done;
    bool m_kept = false;
};

} // namespace

TBackupResult TDatabaseBackup::Backup(const QString &targetDirectory)
{
    // A database on a server is backed up by the server itself.
    if (onServer())
        return TServerBackup(m_database, m_login, m_progress).Backup(targetDirectory);
    return withDatabaseClosed(
        QStringLiteral("Archiwizacja jest możliwa tylko dla bazy danych zapisanej na tym komputerze."),
        [&](const QString &file) { return backupClosed(file, targetDirectory); });
}

TBackupResult TDatabaseBackup::withDatabaseClosed(const QString &notLocal,
                                                  const std::function<TBackupResult(const QString &)> &work)
{
    // With no local file nothing is closed, and the message says why.
    const QString file = databaseFile();
    if (file.isEmpty()) {
        TBackupResult result;
        result.message = notLocal;
        return result;
    }
    // Closed so the connection is not attached to the file while the work runs.
    if (m_database)
        m_database->Close();
    TBackupResult result;
    try {
        result = work(file);
    } catch (...) {
        // Reopened on exceptions too before they propagate; the reopen message is then dropped.
        reopen();
        throw;
    }
    result.message += reopen();
    return result;
}

TBackupResult TDatabaseBackup::backupClosed(const QString &file, const QString &targetDirectory)
{
    TBackupResult result;
    const QString database = realFile(file);
    if (!QFileInfo(database).isFile()) {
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
    // Writing a file into a directory needs both write and search permission on it.
    if (::access(QFile::encodeName(target).constData(), W_OK | X_OK) != 0) {
        result.message = QStringLiteral("Nie można zapisywać w katalogu docelowym %1 (%2).")
                             .arg(nativePath(target), errnoText(errno));
        return result;
    }
    const QString cabinetFile = IncludeTrailingBackslash(target) + CabinetNameFor(file);
    // A database named "baza.cab" backed up into its own directory would be overwritten by its own
    // archive.
    if (sameFile(cabinetFile, database)) {
        result.message = QStringLiteral("Archiwum %1 zastąpiłoby plik bazy danych. Wybierz inny katalog docelowy.")
                             .arg(nativePath(cabinetFile));
        return result;
    }

    TDatabaseHold hold;
    if (!hold.open(database)) {
        result.message = QStringLiteral("Nie można odczytać pliku bazy danych %1 (%2).").arg(nativePath(file), errnoText(errno));
        return result;
    }
    // One backup or restore of a database runs at a time.
    if (!hold.lockRuns()) {
        result.message = kRunning.arg(nativePath(file));
        return result;
    }
    // The engine keeps the file still while others go on saving; a file the engine cannot
    // attach (damaged, say) is packed as it is, held so that nobody can open it meanwhile.
    TDatabaseSnapshot snapshot(database, m_login);
    QString why;
    const bool frozen = snapshot.begin(&why);
    if (!frozen && !hold.holdExclusively()) {
        result.message = QStringLiteral("Nie można rozpocząć archiwizacji bazy danych %1: %2.").arg(nativePath(file), why);
        return result;
    }
    // Reads the file through the snapshot; it is used only when the snapshot began.
    TSnapshotFileHandler handler(database);
    TZeltoCabinet cabinet(m_progress);
    if (frozen)
        cabinet.useFileHandler(&handler);
    cabinet.setSourceDirectory(QFileInfo(file).absolutePath());
    // The link's name and directory are given, so the archive entry carries the name the user
    // knows.
    cabinet.setFiles({QFileInfo(file).absoluteFilePath()});
    cabinet.setCabinetName(CabinetNameFor(file));
    cabinet.setTargetDirectory(target);
    // Only the read and write bits go into the archive; execute and special bits are dropped.
    cabinet.setArchiveMode(hold.mode() & 0666);
    cabinet.setCaption(QStringLiteral("Archiwizowanie bazy danych..."));
    bool written = false;
    try {
        written = cabinet.Compress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Archiwizacja danych nie powiodła się: %1. Poprzednie archiwum w katalogu "
                                        "docelowym pozostało bez zmian.")
                             .arg(cabinetFailure(e));
        return result;
    }
    snapshot.end(&why);
    if (!written) {
        result.message = QStringLiteral("Archiwizacja danych nie powiodła się: nie znaleziono pliku bazy danych %1.")
                             .arg(nativePath(file));
        return result;
    }
    result.ok = true;
    result.cabinet = IncludeTrailingBackslash(target) + cabinet.CabinetName();
    result.message = QStringLiteral("Archiwizacja danych zakończona!");
    return result;
}

TBackupResult TDatabaseBackup::Restore(const QString &sourceDirectory)
{
    if (onServer())
        return TServerBackup(m_database, m_login, m_progress).Restore(sourceDirectory);
    return withDatabaseClosed(
        QStringLiteral("Przywracanie jest możliwe tylko dla bazy danych zapisanej na tym komputerze."),
        [&](const QString &file) { return restoreClosed(file, sourceDirectory); });
}

// Matches stem-kopia-8 digits-6 digits with an optional -n before ".cab". Sorting the tuples by
// date, time, number and name puts the oldest first: the digit fields have fixed width, so text
// order is time order, and a missing number counts as 1.
QStringList TDatabaseBackup::SafetyCopiesOf(const QString &databaseFile)
{
    const QFileInfo database(databaseFile);
    const QRegularExpression form(u'^' + QRegularExpression::escape(StemOf(databaseFile))
                                  + QStringLiteral("-kopia-(\\d{8})-(\\d{6})(?:-(\\d+))?\\.cab$"));
    QDir dir(database.absolutePath());
    std::vector<std::tuple<QString, QString, int, QString>> copies;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Unsorted)) {
        const QRegularExpressionMatch match = form.match(name);
        if (!match.hasMatch())
            continue;
        // Another database of the same stem ("firma.fdb" beside "firma.gdb") has copies
        // of the same form; what a copy holds tells whose it is.
        TStreamCabinetFileHandler handler;
        TCabinetReader reader;
        reader.setFileHandler(&handler);
        try {
            const auto contents = reader.Contents(dir.filePath(name));
            // Only a cabinet holding exactly one file, named like this database, belongs to it;
            // unreadable cabinets are skipped.
            if (contents.size() != 1 || contents.first().Name != database.fileName())
                continue;
        } catch (const ECabinetError &) {
            continue;
        }
        const int n = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        copies.emplace_back(match.captured(1), match.captured(2), n, name);
    }
    std::sort(copies.begin(), copies.end());
    QStringList names;
    for (const auto &copy : copies)
        names << std::get<3>(copy);
    return names;
}

void TDatabaseBackup::pruneSafetyCopies(const QString &file) const
{
    QStringList copies = SafetyCopiesOf(file);
    const QDir dir(QFileInfo(file).absolutePath());
    // Deletes the oldest copies until kSafetyCopiesKept remain.
    while (copies.size() > kSafetyCopiesKept)
        QFile::remove(dir.filePath(copies.takeFirst()));
}

TBackupResult TDatabaseBackup::restoreClosed(const QString &file, const QString &sourceDirectory)
{
    TBackupResult result;
    const QString database = realFile(file);
    const QFileInfo databaseInfo(database);
    if (!databaseInfo.isFile()) {
        result.message = QStringLiteral("Nie znaleziono pliku bazy danych %1.").arg(nativePath(file));
        return result;
    }
    // The name the user knows; with a link it may differ from the file's own.
    const QString name = QFileInfo(file).fileName();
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
            // The archive is checked before the database is held, so a bad archive fails without
            // touching the database.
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

    // From here to the end the file is held: nobody attaches to it until the run ends.
    TDatabaseHold hold;
    if (!hold.open(database)) {
        result.message = QStringLiteral("Nie można otworzyć pliku bazy danych %1 (%2).").arg(nativePath(file), errnoText(errno))
                         + kUnchanged;
        return result;
    }
    if (!hold.lockRuns()) {
        result.message = kRunning.arg(nativePath(file)) + kUnchanged;
        return result;
    }
    {
        // A backup killed midway may have left the engine's backup mode on: the changes
        // since then wait in the side file and belong in the safety copy.
        TDatabaseSnapshot leftover(database, m_login);
        QString why;
        if (!leftover.endLeftover(&why)) {
            result.message = QStringLiteral("Nie udało się zakończyć przerwanej archiwizacji bazy danych %1: %2.")
                                 .arg(nativePath(file), why)
                             + kUnchanged;
            return result;
        }
    }
    if (!hold.holdExclusively()) {
        result.message = kInUse.arg(nativePath(file)) + kUnchanged;
        return result;
    }
    // Nobody is attached now, so the header is as the engine left it.
    if (hold.backupState() != TDatabaseHold::bsNormal && hold.backupState() != TDatabaseHold::bsUnknown) {
        result.message = QStringLiteral("Baza danych %1 jest wciąż w trybie archiwizacji, który przerwał inny program. "
                                        "Spróbuj ponownie za chwilę.")
                             .arg(nativePath(file))
                         + kUnchanged;
        return result;
    }
    const QString directory = databaseInfo.absolutePath();
    // Leftovers are cleared before new ones are made, both unpacking directories and the hidden
    // files of interrupted safety copies.
    removeStagingLeftovers(directory, databaseInfo.fileName());
    TZeltoCabinet::RemoveLeftovers(directory, u'.' + StemOf(database) + QStringLiteral("-kopia-"));

    // Runs alongside steps 1 and 2; any return before keep() deletes the copy when this object is
    // destroyed.
    TSafetyCopyRun safety(database, SafetyCopyNameFor(database, Now()), hold.mode() & 0666);

    // 1. The archived database, unpacked beside the current one (one file system, so the
    //    last step is a rename).
    QTemporaryDir staging(IncludeTrailingBackslash(directory) + u'.' + databaseInfo.fileName()
                          + QStringLiteral(".przywracanie-XXXXXX"));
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
    // Only the entry with the user's name for the database is unpacked.
    restore.setOnlyFile(name);
    restore.setCaption(QStringLiteral("Przywracanie zarchiwizowanych danych..."));
    try {
        restore.Decompress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Nie udało się rozpakować archiwum %1: %2.")
                             .arg(nativePath(cabinetFile), cabinetFailure(e))
                         + kUnchanged;
        return result;
    } catch (const EApiError &e) {
        result.message = QStringLiteral("Nie udało się rozpakować archiwum %1 do katalogu %2: %3.")
                             .arg(nativePath(cabinetFile), nativePath(directory), errnoText(e.Code()))
                         + kUnchanged;
        return result;
    }
    QString unpacked;
    for (const QString &path : restore.ExtractedFiles()) {
        // Only a regular file directly inside the staging directory counts; if several match, the
        // last one is used.
        if (QFileInfo(path).isFile() && QFileInfo(path).absolutePath() == QFileInfo(staging.path()).absoluteFilePath())
            unpacked = path;
    }
    if (unpacked.isEmpty()) {
        result.message = QStringLiteral("Archiwum %1 nie zawiera pliku bazy danych %2.")
                             .arg(nativePath(cabinetFile), name)
                         + kUnchanged;
        return result;
    }

    // 2. Only a database the engine validates and reads replaces the current one.
    QString words;
    if (!IsFormsDatabase(unpacked, m_login, &words)) {
        result.message = QStringLiteral("Plik %1 z archiwum %2 nie jest poprawną bazą danych programu (%3).")
                             .arg(name, nativePath(cabinetFile), words)
                         + kUnchanged;
        return result;
    }

    // 3. The current data, packed beside the database under a name no other file has.
    QString failure;
    const QString safetyCopy = safety.wait(m_progress, &failure);
    if (safetyCopy.isEmpty()) {
        result.message = QStringLiteral("Nie udało się utworzyć kopii bezpieczeństwa bieżących danych: %1.").arg(failure)
                         + kUnchanged;
        return result;
    }

    // 4. The archived database takes the current one's place and permissions.
    ::chmod(QFile::encodeName(unpacked).constData(), mode_t(hold.mode()));
    // The contents reach the disk before the name points at them.
    syncFile(unpacked);
    // rename replaces the real file in a single step on the same file system; a symbolic link that
    // named it stays a link.
    if (std::rename(QFile::encodeName(unpacked).constData(), QFile::encodeName(database).constData()) != 0) {
        const int error = errno;
        result.message = QStringLiteral("Nie udało się zastąpić bazy danych %1 (%2).")
                             .arg(nativePath(file), errnoText(error))
                         + kUnchanged;
        return result;
    }
    // Kept only once the replacement succeeded, and the directory is synced so the rename lasts
    // before old copies are pruned.
    safety.keep();
    syncDirectory(directory);
    pruneSafetyCopies(database);
    result.ok = true;
    result.cabinet = safetyCopy;
    result.message = QStringLiteral("Przywracanie danych zakończone!\r\nPoprzednie dane zachowano w kopii "
                                    "bezpieczeństwa %1.")
                         .arg(nativePath(safetyCopy));
    return result;
}
