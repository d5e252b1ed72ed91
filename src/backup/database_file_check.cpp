/*
 * Asks the Firebird engine about a database file that no module holds open. ValidateDatabaseFile
 * attaches straight through the client library with a verify request, reads back the engine's
 * fault counts and detaches. TEngineConnection is a Qt SQL connection of its own for running
 * statements and reading single values. IsFormsDatabase chains these: it checks the driver,
 * validates the file, then opens a connection and queries FORMS. Every engine failure text passes
 * through DescribeEngineWords on its way to the caller.
 */
#include "database_file_check.h"

#include "storage/firebird_environment.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "backup/firebird_client.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

// Prefers the engine's own text and falls back to the driver's text when the engine gave none.
QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

const QString kNoDriver = QStringLiteral("Brak sterownika bazy danych Firebird (pakiet libqt6sql6-ibase).");

// What the engine counts while it validates, and how a user reads each count.
const std::pair<unsigned char, const char *> kFaultKinds[] = {
    {isc_info_page_errors, "błędy stron"},
    {isc_info_record_errors, "błędy rekordów"},
    {isc_info_bpage_errors, "błędy stron danych typu blob"},
    {isc_info_dpage_errors, "błędy stron danych"},
    {isc_info_ipage_errors, "błędy stron indeksów"},
    {isc_info_ppage_errors, "błędy stron wskaźników"},
    {isc_info_tpage_errors, "błędy stron transakcji"},
};

// Builds the number from the last byte down, shifting left each time, so bytes {0x05, 0x01} give
// 0x0105 = 261, the byte order of the engine's info answers.
qint64 littleEndian(const unsigned char *p, int length)
{
    qint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

TEngineConnection::TEngineConnection(const QString &file, const TDatabaseLogin &login)
{
    // A process-wide counter gives each connection a distinct name; addDatabase with a name
    // already in use would replace that connection.
    static QAtomicInt serial;
    m_name = QStringLiteral("papyra-backup-check-%1").arg(serial.fetchAndAddRelaxed(1));
    PrepareFirebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(file);
    // An empty user falls back to SYSDBA, the same as in ValidateDatabaseFile.
    db.setUserName(login.user.isEmpty() ? QStringLiteral("SYSDBA") : login.user);
    db.setPassword(login.password);
}

TEngineConnection::~TEngineConnection()
{
    // close() drops its local QSqlDatabase handle when it returns, so no handle of this object is
    // still alive when the name is removed.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool TEngineConnection::open(QString *why)
{
    // Checking the driver first lets a missing plugin be reported with its package name rather
    // than as a failed open.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        if (why)
            *why = kNoDriver;
        return false;
    }
    // Fetches the connection without opening it, so that open() itself reports any failure.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.open())
        return true;
    if (why)
        *why = DescribeEngineWords(engineText(db.lastError()));
    return false;
}

bool TEngineConnection::execute(const QString &statement, QString *why)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // The statement runs in an explicit transaction, so it is either committed or rolled back
    // whole.
    if (!db.transaction()) {
        if (why)
            *why = DescribeEngineWords(engineText(db.lastError()));
        return false;
    }
    bool ok = false;
    {
        QSqlQuery query(db);
        ok = query.exec(statement);
        if (!ok && why)
            *why = DescribeEngineWords(engineText(query.lastError()));
    }
    if (!ok) {
        // The rollback's own result is ignored; why already holds the statement's error.
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (why)
            *why = DescribeEngineWords(engineText(db.lastError()));
        return false;
    }
    return true;
}

QVariant TEngineConnection::value(const QString &statement, QString *why)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QVariant result;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // An empty result also lands here: lastError is then empty, and DescribeEngineWords turns
        // that into "the engine gave no reason".
        if (query.exec(statement) && query.next())
            result = query.value(0);
        else if (why)
            *why = DescribeEngineWords(engineText(query.lastError()));
    }
    // Commit runs whether or not the query succeeded, and its result is ignored, so value()
    // reports only the query's own failure.
    db.commit();
    return result;
}

void TEngineConnection::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
}

bool ValidateDatabaseFile(const QString &databaseFile, const TDatabaseLogin &login, QString *error)
{
    const TFirebirdClient &library = TFirebirdClient::get();
    if (!library.usable()) {
        if (error)
            *error = QStringLiteral("Brak biblioteki klienta bazy danych Firebird (pakiet libfbclient2).");
        return false;
    }
    // The parameter block starts with its version byte, followed by tagged items; the password
    // item is sent only when one is set.
    QByteArray dpb(1, char(isc_dpb_version1));
    AddFirebirdText(dpb, char(isc_dpb_user_name), (login.user.isEmpty() ? QStringLiteral("SYSDBA") : login.user).toUtf8());
    if (!login.password.isEmpty())
        AddFirebirdText(dpb, char(isc_dpb_password), login.password.toUtf8());
    // Every page, every record and every index, read only: what a full validation checks.
    const quint32 checks = isc_dpb_pages | isc_dpb_records | isc_dpb_indices | isc_dpb_no_update;
    // The verify item is its tag, the length 4, then the check flags written low byte first.
    dpb += char(isc_dpb_verify);
    dpb += char(4);
    for (int i = 0; i < 4; ++i)
        dpb += char((checks >> (8 * i)) & 0xff);

    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const QByteArray path = QFile::encodeName(databaseFile);
    library.attach(status, short(path.size()), path.constData(), &handle, short(dpb.size()), dpb.constData());
    // The engine signals failure with status[0] == 1 and a non-zero status[1].
    if (status[0] == 1 && status[1] != 0) {
        if (error)
            *error = DescribeEngineWords(library.statusWords(status));
        return false;
    }
    // The request lists each fault kind once and ends with isc_info_end.
    char items[std::size(kFaultKinds) + 1];
    for (size_t i = 0; i < std::size(kFaultKinds); ++i)
        items[i] = char(kFaultKinds[i].first);
    items[std::size(kFaultKinds)] = char(isc_info_end);
    std::array<unsigned char, 256> answer{};
    library.info(status, &handle, short(sizeof items), items, short(answer.size()), reinterpret_cast<char *>(answer.data()));
    const bool answered = !(status[0] == 1 && status[1] != 0);
    QString words = answered ? QString() : DescribeEngineWords(library.statusWords(status));
    ISC_STATUS_ARRAY detachStatus{};
    // Detach runs before any failure is returned, so the file is never left attached; its status
    // is not looked at.
    library.detach(detachStatus, &handle);
    if (!answered) {
        if (error)
            *error = words;
        return false;
    }

    QStringList faults;
    // Each entry is an item byte, a two-byte little-endian length, then the value. For example, an
    // item followed by 04 00 and 02 00 00 00 gives a count of 2. The bound of size - 3 keeps the
    // item and length bytes inside the buffer.
    for (const unsigned char *p = answer.data(); p < answer.data() + answer.size() - 3;) {
        const unsigned char item = *p++;
        if (item == isc_info_end || item == isc_info_truncated)
            break;
        const int length = int(littleEndian(p, 2));
        p += 2;
        if (p + length > answer.data() + answer.size())
            break;
        const qint64 count = littleEndian(p, length);
        p += length;
        // A count of zero is skipped, so a sound file leaves faults empty and the function returns
        // true; items missing from kFaultKinds are ignored too.
        if (count <= 0)
            continue;
        for (const auto &[kind, words] : kFaultKinds) {
            if (kind == item)
                faults << QStringLiteral("%1: %2").arg(QString::fromUtf8(words)).arg(count);
        }
    }
    if (faults.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("plik bazy danych jest uszkodzony (%1)").arg(faults.join(QStringLiteral(", ")));
    return false;
}

bool IsFormsDatabase(const QString &databaseFile, const TDatabaseLogin &login, QString *error)
{
    // The driver is checked before validating, because validation uses the client library directly
    // and would pass without the driver.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        if (error)
            *error = kNoDriver;
        return false;
    }
    if (!ValidateDatabaseFile(databaseFile, login, error))
        return false;
    // The connection opens only after validation has detached, since validation needs the file
    // free.
    TEngineConnection connection(databaseFile, login);
    if (!connection.open(error))
        return false;
    // The validation has walked every record and note; what is left to ask is whether the
    // file holds the program's table of documents.
    return connection.value(QStringLiteral("select count(*) from FORMS"), error).isValid();
}

// The first match wins, so order matters. For example, "I/O error during "open" operation …
// Permission denied" gives "brak uprawnień do pliku", because permissions are tested before "open"
// operations and I/O errors. Text containing both "corrupt" and "in use" reads as corruption.
QString DescribeEngineWords(const QString &engineWords)
{
    const QString text = engineWords.simplified();
    const QString lower = text.toLower();
    auto has = [&](const char *words) { return lower.contains(QLatin1String(words)); };
    if (has("no space left") || has("disk full") || has("quota exceeded"))
        return QStringLiteral("brak miejsca na dysku");
    if (has("permission denied") || has("operation not permitted"))
        return QStringLiteral("brak uprawnień do pliku");
    if (has("read-only file system"))
        return QStringLiteral("nośnik jest tylko do odczytu");
    if (has("not a valid database") || has("unsupported on-disk structure") || has("wrong page type")
        || has("file is not a valid"))
        return QStringLiteral("plik nie jest bazą danych programu albo pochodzi z innej wersji silnika bazy danych");
    if (has("database file appears corrupt") || has("corrupt") || has("checksum error") || has("bugcheck")
        || has("internal firebird consistency check"))
        return QStringLiteral("plik bazy danych jest uszkodzony");
    if (has("table unknown") || has("column unknown"))
        return QStringLiteral("plik nie zawiera tabeli dokumentów programu");
    if (has("shutdown"))
        return QStringLiteral("baza danych jest wyłączona przez administratora");
    if (has("\"lock\" operation") || has("incompatible") || has("lock time-out") || has("object in use")
        || has("in use"))
        return QStringLiteral("plik jest w tej chwili otwarty przez inny program");
    if (has("no such file") || has("\"open\" operation"))
        return QStringLiteral("nie można otworzyć pliku");
    if (has("user name and password"))
        return QStringLiteral("serwer bazy danych nie przyjął nazwy użytkownika lub hasła");
    if (has("i/o error"))
        return QStringLiteral("błąd odczytu lub zapisu pliku bazy danych");
    // Empty text is reached only after every phrase test has failed.
    if (text.isEmpty())
        return QStringLiteral("silnik bazy danych nie podał przyczyny");
    return QStringLiteral("silnik bazy danych zgłosił: „%1”").arg(text);
}
