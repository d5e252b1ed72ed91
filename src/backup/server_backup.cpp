#include "server_backup.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_progress.h"
#include "backup/cabinet_reader.h"
#include "backup/firebird_client.h"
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

#include <type_traits>

#include <unistd.h>

static_assert(std::is_same_v<isc_svc_handle, unsigned int>, "the service handle is kept as unsigned int");

namespace {

const QString kUnchanged = QStringLiteral(" Dane na serwerze nie zostały zmienione.");
// The engine of this computer, for a cabinet of a local backup turned into a stream.
const QString kThisComputer;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A string item of a service's start block: tag, two length bytes (low first), the bytes.
void addLongText(QByteArray &block, char tag, const QByteArray &value)
{
    block += tag;
    block += char(value.size() & 0xff);
    block += char((value.size() >> 8) & 0xff);
    block += value;
}

void addNumber(QByteArray &block, char tag, quint32 value)
{
    block += tag;
    for (int i = 0; i < 4; ++i)
        block += char((value >> (8 * i)) & 0xff);
}

quint32 littleEndian(const char *p, int length)
{
    quint32 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | quint8(p[i]);
    return value;
}

// The path of the database on the server, as the engine there writes it.
QString serverPath(const TFormsDatabase &database)
{
    return ToLinuxPath(database.DatabaseFile());
}

QString serviceWords(const TFirebirdClient &client, const ISC_STATUS *status)
{
    return DescribeEngineWords(client.statusWords(status));
}

} // namespace

// ---- the services manager ----

TFirebirdService::TFirebirdService(const QString &server, const TDatabaseLogin &login)
    : m_server(server)
    , m_login(login)
{
}

TFirebirdService::~TFirebirdService()
{
    detach();
}

bool TFirebirdService::attach(QString *why)
{
    const TFirebirdClient &client = TFirebirdClient::get();
    if (!client.servicesUsable()) {
        *why = QStringLiteral("brak biblioteki klienta bazy danych Firebird (pakiet libfbclient2)");
        return false;
    }
    detach();
    QByteArray spb;
    spb += char(isc_spb_version);
    spb += char(isc_spb_current_version);
    AddFirebirdText(spb, char(isc_spb_user_name),
                    (m_login.user.isEmpty() ? QStringLiteral("SYSDBA") : m_login.user).toUtf8());
    if (!m_login.password.isEmpty())
        AddFirebirdText(spb, char(isc_spb_password), m_login.password.toUtf8());
    const QByteArray name = (m_server.isEmpty() ? QStringLiteral("service_mgr") : m_server + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = 0;
    client.serviceAttach(status, ushort(name.size()), name.constData(), &handle, ushort(spb.size()), spb.constData());
    if (FirebirdFailed(status)) {
        *why = serviceWords(client, status);
        return false;
    }
    m_handle = handle;
    return true;
}

void TFirebirdService::detach()
{
    if (m_handle == 0)
        return;
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = m_handle;
    TFirebirdClient::get().serviceDetach(status, &handle);
    m_handle = 0;
}

bool TFirebirdService::backup(const QString &database, const QString &file, QString *why)
{
    if (!attach(why))
        return false;
    const TFirebirdClient &client = TFirebirdClient::get();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *why = QStringLiteral("nie można zapisać pliku %1").arg(nativePath(file));
        return false;
    }
    QByteArray start;
    start += char(isc_action_svc_backup);
    addLongText(start, char(isc_spb_dbname), database.toUtf8());
    // "stdout": the stream comes to this end of the connection instead of a server file.
    addLongText(start, char(isc_spb_bkp_file), QByteArrayLiteral("stdout"));
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = m_handle;
    client.serviceStart(status, &handle, nullptr, ushort(start.size()), start.constData());
    if (FirebirdFailed(status)) {
        *why = serviceWords(client, status);
        return false;
    }
    const char request[] = {char(isc_info_svc_to_eof)};
    QByteArray answer(60000, '\0');
    for (;;) {
        client.serviceQuery(status, &handle, nullptr, 0, nullptr, ushort(sizeof request), request,
                            ushort(answer.size()), answer.data());
        if (FirebirdFailed(status)) {
            *why = serviceWords(client, status);
            return false;
        }
        const char *p = answer.constData();
        const char *end = p + answer.size();
        bool finished = false;
        quint32 length = 0;
        if (p < end && *p == char(isc_info_svc_to_eof)) {
            ++p;
            length = littleEndian(p, 2);
            p += 2;
            if (p + length > end) {
                *why = QStringLiteral("serwer przysłał niepełną odpowiedź");
                return false;
            }
            if (length > 0 && out.write(p, length) != qint64(length)) {
                *why = QStringLiteral("nie można zapisać pliku %1").arg(nativePath(file));
                return false;
            }
            p += length;
        }
        // The stream ends with an empty piece and the end mark; a full piece says "more".
        finished = length == 0 && p < end && *p == char(isc_info_end);
        if (OnProgress)
            OnProgress();
        if (finished)
            break;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        *why = QStringLiteral("nie można zapisać pliku %1").arg(nativePath(file));
        return false;
    }
    out.close();
    if (out.size() == 0) {
        *why = QStringLiteral("serwer nie przysłał kopii bazy danych");
        return false;
    }
    return true;
}

bool TFirebirdService::restore(const QString &file, const QString &database, bool replace, QString *why)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("nie można odczytać pliku %1").arg(nativePath(file));
        return false;
    }
    if (!attach(why))
        return false;
    const TFirebirdClient &client = TFirebirdClient::get();
    QByteArray start;
    start += char(isc_action_svc_restore);
    addLongText(start, char(isc_spb_bkp_file), QByteArrayLiteral("stdin"));
    addLongText(start, char(isc_spb_dbname), database.toUtf8());
    addNumber(start, char(isc_spb_options), replace ? isc_spb_res_replace : isc_spb_res_create);
    // With its report on, the service says when it is done: an empty line.
    start += char(isc_spb_verbose);
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = m_handle;
    client.serviceStart(status, &handle, nullptr, ushort(start.size()), start.constData());
    if (FirebirdFailed(status)) {
        *why = serviceWords(client, status);
        return false;
    }
    const char request[] = {char(isc_info_svc_stdin), char(isc_info_svc_line)};
    QByteArray answer(16000, '\0');
    QByteArray send;
    QString lastLine;
    for (;;) {
        client.serviceQuery(status, &handle, 0, ushort(send.size()), send.isEmpty() ? nullptr : send.constData(),
                            ushort(sizeof request), request, ushort(answer.size()), answer.data());
        if (FirebirdFailed(status)) {
            *why = serviceWords(client, status);
            return false;
        }
        send.clear();
        quint32 wanted = 0;
        bool lineSeen = false;
        const char *p = answer.constData();
        const char *end = p + answer.size();
        while (p < end && *p != char(isc_info_end)) {
            const char item = *p++;
            if (item == char(isc_info_svc_stdin) && p + 4 <= end) {
                wanted = littleEndian(p, 4);
                p += 4;
            } else if (item == char(isc_info_svc_line) && p + 2 <= end) {
                const quint32 length = littleEndian(p, 2);
                p += 2;
                if (p + length > end)
                    break;
                if (length > 0) {
                    lineSeen = true;
                    lastLine = QString::fromUtf8(p, length).trimmed();
                }
                p += length;
            } else if (item == char(isc_info_truncated) || item == char(isc_info_data_not_ready)
                       || item == char(isc_info_svc_timeout)) {
                lineSeen = true;
            } else {
                break;
            }
        }
        if (wanted > 0) {
            // At the end of the file an empty piece tells the server there is no more.
            const QByteArray chunk = in.read(qMin<qint64>(wanted, 32000));
            if (chunk.isEmpty() && !in.atEnd()) {
                *why = QStringLiteral("nie można odczytać pliku %1").arg(nativePath(file));
                return false;
            }
            send += char(isc_info_svc_line);
            send += char(chunk.size() & 0xff);
            send += char((chunk.size() >> 8) & 0xff);
            send += chunk;
        }
        if (OnProgress)
            OnProgress();
        if (wanted == 0 && !lineSeen)
            break;
    }
    // The report's last words tell a restore that failed from one that ended well.
    if (lastLine.contains(QLatin1String("ERROR"), Qt::CaseInsensitive)) {
        *why = DescribeEngineWords(lastLine);
        return false;
    }
    return true;
}

// ---- backup and restore through the server ----

TServerBackup::TServerBackup(TFormsDatabase *database, const TDatabaseLogin &login, ICabinetProgress *progress)
    : m_database(database)
    , m_login(login)
    , m_progress(progress)
{
}

QString TServerBackup::StreamNameFor(const QString &databaseFile)
{
    return TDatabaseBackup::StemOf(databaseFile) + QStringLiteral(".fbk");
}

int TServerBackup::OtherAttachments(const QString &connectionTarget, const TDatabaseLogin &login, QString *why)
{
    TEngineConnection connection(connectionTarget, login);
    if (!connection.open(why))
        return -1;
    // The engine shows every connection only to the database's owner and administrators,
    // who alone may restore it.
    const QVariant count = connection.value(
        QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                       "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"),
        why);
    return count.isValid() ? count.toInt() : -1;
}

QString TServerBackup::reopen()
{
    if (!m_database)
        return QString();
    try {
        m_database->Open();
    } catch (const EDatabaseError &e) {
        return QStringLiteral("\r\nNie udało się ponownie otworzyć bazy danych: ") + e.message();
    }
    return QString();
}

TBackupResult TServerBackup::Backup(const QString &targetDirectory)
{
    TBackupResult result;
    const QString target = ToLinuxPath(targetDirectory.trimmed());
    if (target.isEmpty()) {
        result.message = QStringLiteral("Nie podano katalogu docelowego.");
        return result;
    }
    if (!QFileInfo(target).isDir()) {
        result.message = QStringLiteral("Katalog docelowy %1 nie istnieje.").arg(nativePath(target));
        return result;
    }
    // The server backs up while everyone keeps working; the stream waits in a private
    // folder until the cabinet is written.
    QTemporaryDir staging(IncludeTrailingBackslash(target) + QStringLiteral(".papyra-serwer-XXXXXX"));
    if (!staging.isValid()) {
        result.message = QStringLiteral("Nie można zapisywać w katalogu docelowym %1.").arg(nativePath(target));
        return result;
    }
    const QString file = m_database->DatabaseFile();
    const QString stream = QDir(staging.path()).filePath(StreamNameFor(file));
    if (m_progress) {
        m_progress->setCaption(QStringLiteral("Archiwizowanie bazy danych na serwerze..."));
        m_progress->setLabels(m_database->ServerName(), QFileInfo(file).fileName(), TDatabaseBackup::CabinetNameFor(file));
        m_progress->showProgress();
    }
    TFirebirdService service(m_database->ServerName(), m_login);
    service.OnProgress = [this] {
        if (m_progress)
            m_progress->processEvents();
    };
    QString why;
    const bool streamed = service.backup(serverPath(*m_database), stream, &why);
    if (m_progress)
        m_progress->hideProgress();
    if (!streamed) {
        result.message = QStringLiteral("Serwer %1 nie wykonał kopii bazy danych %2: %3. Poprzednie archiwum w katalogu "
                                        "docelowym pozostało bez zmian.")
                             .arg(m_database->ServerName(), nativePath(file), why);
        return result;
    }
    TZeltoCabinet cabinet(m_progress);
    cabinet.setSourceDirectory(staging.path());
    cabinet.setFiles({stream});
    cabinet.setCabinetName(TDatabaseBackup::CabinetNameFor(file));
    cabinet.setTargetDirectory(target);
    cabinet.setArchiveMode(0600);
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

TBackupResult TServerBackup::Restore(const QString &sourceDirectory)
{
    m_database->Close();
    TBackupResult result;
    try {
        result = restoreClosed(sourceDirectory);
    } catch (...) {
        reopen();
        throw;
    }
    result.message += reopen();
    return result;
}

TBackupResult TServerBackup::restoreClosed(const QString &sourceDirectory)
{
    TBackupResult result;
    const QString file = m_database->DatabaseFile();
    const QString source = ToLinuxPath(sourceDirectory.trimmed());
    if (source.isEmpty()) {
        result.message = QStringLiteral("Nie podano katalogu źródłowego.");
        return result;
    }
    const QString cabinetFile = ResolvePath(IncludeTrailingBackslash(source) + TDatabaseBackup::CabinetNameFor(file));
    if (!QFileInfo(cabinetFile).isFile()) {
        result.message = QStringLiteral("Nie znaleziono archiwum %1.").arg(nativePath(cabinetFile)) + kUnchanged;
        return result;
    }
    // What the archive holds: the server's backup stream, or a database file from a
    // backup on one computer.
    QString member;
    {
        TStreamCabinetFileHandler handler;
        TCabinetReader reader;
        reader.setFileHandler(&handler);
        try {
            for (const auto &entry : reader.Contents(cabinetFile)) {
                if (entry.Name.compare(StreamNameFor(file), Qt::CaseInsensitive) == 0
                    || (member.isEmpty() && entry.Name.compare(QFileInfo(file).fileName(), Qt::CaseInsensitive) == 0))
                    member = entry.Name;
            }
        } catch (const ECabinetError &e) {
            result.message = QStringLiteral("Nie można odczytać archiwum %1: %2.")
                                 .arg(nativePath(cabinetFile), DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), QString()))
                             + kUnchanged;
            return result;
        }
    }
    if (member.isEmpty()) {
        result.message = QStringLiteral("Archiwum %1 nie zawiera kopii bazy danych %2.")
                             .arg(nativePath(cabinetFile), QFileInfo(file).fileName())
                         + kUnchanged;
        return result;
    }

    // Nobody else may work on the database while it is replaced.
    QString why;
    const int others = OtherAttachments(m_database->ConnectionTarget(), m_login, &why);
    if (others < 0) {
        result.message = QStringLiteral("Nie można sprawdzić, kto pracuje na bazie danych na serwerze %1: %2.")
                             .arg(m_database->ServerName(), why)
                         + kUnchanged;
        return result;
    }
    if (others > 0) {
        result.message = QStringLiteral("Na bazie danych %1 na serwerze %2 pracują w tej chwili inni użytkownicy "
                                        "(połączenia: %3). Poproś ich o zamknięcie programu i spróbuj ponownie.")
                             .arg(nativePath(file), m_database->ServerName())
                             .arg(others)
                         + kUnchanged;
        return result;
    }

    QTemporaryDir staging;
    if (!staging.isValid()) {
        result.message = QStringLiteral("Nie można utworzyć katalogu tymczasowego.") + kUnchanged;
        return result;
    }
    TZeltoCabinet unpack(m_progress);
    unpack.setSourceDirectory(QFileInfo(cabinetFile).absolutePath());
    unpack.setCabinetName(QFileInfo(cabinetFile).fileName());
    unpack.setTargetDirectory(staging.path());
    unpack.setOnlyFile(member);
    unpack.setCaption(QStringLiteral("Przywracanie zarchiwizowanych danych..."));
    try {
        unpack.Decompress();
    } catch (const ECabinetError &e) {
        result.message = QStringLiteral("Nie udało się rozpakować archiwum %1: %2.")
                             .arg(nativePath(cabinetFile), DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()))
                         + kUnchanged;
        return result;
    }
    QString stream = QDir(staging.path()).filePath(member);
    if (!QFileInfo(stream).isFile()) {
        result.message = QStringLiteral("Archiwum %1 nie zawiera kopii bazy danych %2.")
                             .arg(nativePath(cabinetFile), QFileInfo(file).fileName())
                         + kUnchanged;
        return result;
    }
    auto step = [this] {
        if (m_progress)
            m_progress->processEvents();
    };
    if (!member.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive)) {
        // A database file from a backup on one computer: checked, then turned into a
        // backup stream by this computer's engine.
        if (!IsFormsDatabase(stream, m_login, &why)) {
            result.message = QStringLiteral("Plik %1 z archiwum %2 nie jest poprawną bazą danych programu (%3).")
                                 .arg(member, nativePath(cabinetFile), why)
                             + kUnchanged;
            return result;
        }
        const QString converted = QDir(staging.path()).filePath(StreamNameFor(file));
        TFirebirdService local(kThisComputer, m_login);
        local.OnProgress = step;
        if (!local.backup(stream, converted, &why)) {
            result.message = QStringLiteral("Nie udało się przygotować bazy danych z archiwum %1 do przesłania na "
                                            "serwer: %2.")
                                 .arg(nativePath(cabinetFile), why)
                             + kUnchanged;
            return result;
        }
        stream = converted;
    }

    // The server's current data, kept on this computer beside the archive restored (or,
    // where that cannot be written, in the home folder) before anything is replaced.
    TFirebirdService service(m_database->ServerName(), m_login);
    service.OnProgress = step;
    const QString current = QDir(staging.path()).filePath(QStringLiteral("biezaca-") + StreamNameFor(file));
    if (!service.backup(serverPath(*m_database), current, &why)) {
        result.message = QStringLiteral("Nie udało się wykonać kopii bezpieczeństwa bieżących danych na serwerze %1: %2.")
                             .arg(m_database->ServerName(), why)
                         + kUnchanged;
        return result;
    }
    QString safetyDirectory = QFileInfo(cabinetFile).absolutePath();
    if (::access(QFile::encodeName(safetyDirectory).constData(), W_OK | X_OK) != 0)
        safetyDirectory = QDir::homePath();
    QString safetyCabinet;
    {
        // Packed under the stream's own name, so the safety copy restores like any backup.
        QTemporaryDir packing;
        const QString packed = QDir(packing.path()).filePath(StreamNameFor(file));
        if (!packing.isValid() || !QFile::copy(current, packed)) {
            result.message = QStringLiteral("Nie udało się utworzyć kopii bezpieczeństwa bieżących danych.") + kUnchanged;
            return result;
        }
        TZeltoCabinet safety(m_progress);
        safety.setSourceDirectory(packing.path());
        safety.setFiles({packed});
        safety.setCabinetName(TDatabaseBackup::SafetyCopyNameFor(file, Now()));
        safety.setTargetDirectory(safetyDirectory);
        safety.setArchiveMode(0600);
        safety.setKeepExisting(true);
        safety.setCaption(QStringLiteral("Archiwizowanie bazy danych..."));
        try {
            safety.Compress();
        } catch (const ECabinetError &e) {
            result.message = QStringLiteral("Nie udało się utworzyć kopii bezpieczeństwa bieżących danych: %1.")
                                 .arg(DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()))
                             + kUnchanged;
            return result;
        }
        safetyCabinet = IncludeTrailingBackslash(safetyDirectory) + safety.CabinetName();
    }

    if (!service.restore(stream, serverPath(*m_database), true, &why)) {
        // The server's data as they were, from the safety copy just made.
        QString again;
        const bool putBack = service.restore(current, serverPath(*m_database), true, &again);
        result.message = QStringLiteral("Przywracanie danych na serwerze %1 nie powiodło się: %2. ")
                             .arg(m_database->ServerName(), why)
                         + (putBack ? QStringLiteral("Przywrócono poprzednie dane z kopii bezpieczeństwa %1.")
                                          .arg(nativePath(safetyCabinet))
                                    : QStringLiteral("Nie udało się przywrócić poprzednich danych (%1); są w kopii "
                                                     "bezpieczeństwa %2.")
                                          .arg(again, nativePath(safetyCabinet)));
        result.cabinet = safetyCabinet;
        return result;
    }
    result.ok = true;
    result.cabinet = safetyCabinet;
    result.message = QStringLiteral("Przywracanie danych zakończone!\r\nPoprzednie dane zachowano w kopii "
                                    "bezpieczeństwa %1.")
                         .arg(nativePath(safetyCabinet));
    return result;
}
