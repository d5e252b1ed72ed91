/*
 * Builds and runs a throwaway Firebird server for tests. FirebirdRootWith copies the root named by
 * $FIREBIRD and rewrites chosen firebird.conf keys, and FreeLoopbackPort picks a port.
 * TFirebirdTestServer::prepare combines these with a lock directory and a security database
 * holding the SYSDBA login, then start launches the server and polls the port until it accepts
 * connections. The environment built in prepare is reused by every later child, both the server
 * and each isql run of runSql. TServerOffice adds a database file and a workstation configuration
 * on top of one server.
 */
#include "firebird_test_server.h"

#include "storage/document_database.h"
#include "storage/firebird_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kServerProgram = QStringLiteral("/usr/sbin/firebird");

// Mirrors from into to by taking each entry's path relative to from (source.mid(from.size())) and
// appending it to to. It stops at the first file that cannot be copied and leaves a partial copy
// behind. QFile::copy does not overwrite, so a target file that already exists also counts as a
// failure.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (QFileInfo(source).isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// Stores the text only when the caller passed a place for the reason; with a null why the reason
// is dropped.
void say(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

// For each setting, every line whose trimmed, lowercased text starts with the lowercased key is
// disabled with a "# " prefix, and the setting is appended, so the new line is the only live one
// for that key. Matching is by prefix, so a longer key that begins with the same text is disabled
// too. Lines already starting with "#" never match.
QString FirebirdRootWith(const QString &dir, const QString &name, const QStringList &settings)
{
    const QString root = QDir(dir).filePath(name);
    if (!copyTree(qEnvironmentVariable("FIREBIRD"), root))
        return QString();
    QFile conf(root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return QString();
    // Splitting on '\n' keeps any '\r' on its line; the rewritten file is joined back with '\n'
    // and ends with one more newline.
    QStringList lines = QString::fromUtf8(conf.readAll()).split(u'\n');
    conf.close();
    for (const QString &setting : settings) {
        const QString key = setting.section(u'=', 0, 0).trimmed().toLower();
        for (QString &line : lines) {
            if (line.trimmed().toLower().startsWith(key))
                line.prepend(QStringLiteral("# "));
        }
        lines << setting;
    }
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    conf.write(lines.join(u'\n').toUtf8() + '\n');
    return root;
}

// Binds to port 0 so the kernel assigns a free loopback port, reads it back with getsockname, then
// closes the socket. The port is free only at that instant, and another process may take it before
// the server binds it. If socket() fails, bind fails too and the result is 0.
int FreeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

// A successful connect means something is listening; the connection is closed at once. start uses
// this as its readiness probe.
bool LoopbackPortAnswers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(s);
    return ok;
}

TFirebirdTestServer::TFirebirdTestServer(const QString &dir)
    : m_dir(dir)
{
}

TFirebirdTestServer::~TFirebirdTestServer()
{
    kill();
}

// Both the server binary at its fixed path and isql-fb on PATH are needed, because prepare creates
// the user list through isql.
bool TFirebirdTestServer::Available()
{
    return QFileInfo(kServerProgram).isExecutable() && !isql().isEmpty();
}

QString TFirebirdTestServer::serverName() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

// PrepareFirebird runs first so that $FIREBIRD names the program's root before it is copied. The
// security database lies inside the copy and is named in SecurityDatabase, so the login created
// below is the one the server checks.
bool TFirebirdTestServer::prepare(QString *why)
{
    // The root the server's copy is made from is the program's own.
    PrepareFirebird();
    m_port = FreeLoopbackPort();
    if (m_port <= 0) {
        say(why, QStringLiteral("no free port"));
        return false;
    }
    const QString security = QDir(m_dir).filePath(QStringLiteral("server/security3.fdb"));
    const QString root = FirebirdRootWith(m_dir, QStringLiteral("server"),
                                          {QStringLiteral("ServerMode = Super"),
                                           QStringLiteral("RemoteServicePort = %1").arg(m_port),
                                           QStringLiteral("RemoteBindAddress = 127.0.0.1"),
                                           QStringLiteral("SecurityDatabase = ") + security});
    if (root.isEmpty()) {
        say(why, QStringLiteral("cannot copy the Firebird root"));
        return false;
    }
    const QString lock = QDir(m_dir).filePath(QStringLiteral("server-lock"));
    QDir().mkpath(lock);
    // Starts from the test's own environment and overrides only FIREBIRD and FIREBIRD_LOCK, so
    // isql and the server both use the copy and its lock directory.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("FIREBIRD"), root);
    m_env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);

    // The server's own user list, with the login the workstations use.
    QProcess users;
    users.setProcessEnvironment(m_env);
    // With -q -b, isql reads the script from stdin and stops at the first error; closing the write
    // channel ends its input. A non-zero exit or a 30 s timeout turns its stderr into the reason.
    users.start(isql(),
                {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!users.waitForStarted()) {
        say(why, QStringLiteral("isql-fb does not start"));
        return false;
    }
    users.write(QStringLiteral("CREATE DATABASE '%1';\nCREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                    .arg(security, QLatin1String(kPassword))
                    .toUtf8());
    users.closeWriteChannel();
    if (!users.waitForFinished(30000) || users.exitCode() != 0) {
        say(why, QString::fromUtf8(users.readAllStandardError()));
        return false;
    }
    // Set only once the user list exists, so a failed prepare is tried again by the next start.
    m_prepared = true;
    return true;
}

bool TFirebirdTestServer::start(QString *why)
{
    if (!Available()) {
        say(why, QStringLiteral("no Firebird server here (scripts/install-deps installs firebird3.0-server)"));
        return false;
    }
    // prepare runs once per object; later starts, such as one after kill, reuse the same port,
    // root and environment.
    if (!m_prepared && !prepare(why))
        return false;
    // A server that is still running is left alone and counts as started.
    if (running())
        return true;
    m_process.setProcessEnvironment(m_env);
    m_process.start(kServerProgram, {});
    if (!m_process.waitForStarted()) {
        say(why, QStringLiteral("the server does not start"));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 15 s. A final probe decides, so a server that comes up at the
    // last moment still counts.
    while (!LoopbackPortAnswers(m_port) && waited.elapsed() < 15000)
        QThread::msleep(50);
    if (!LoopbackPortAnswers(m_port)) {
        say(why, QStringLiteral("the server did not start listening"));
        return false;
    }
    return true;
}

// Does nothing when no server runs, which lets the destructor call it after an earlier kill.
void TFirebirdTestServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// The configuration logs in as sysdba with the server's password and uses one common database,
// matching the user that prepare creates.
TServerOffice::TServerOffice(const QString &dir)
    : firebird(dir)
    , file(QDir(dir).filePath(QStringLiteral("biuro.gdb")))
    , config(nullptr, QDir(dir).filePath(QStringLiteral("registry.ini")))
{
    config.setDatabaseUser(QStringLiteral("sysdba"));
    config.setDatabasePassword(QLatin1String(TFirebirdTestServer::kPassword));
    config.setDatabaseCommon(true);
    config.setSortBy(0);
}

bool TServerOffice::start(QString *why)
{
    if (!firebird.start(why))
        return false;
    QString message;
    // The database is made from the template only when the file is missing, so a start after a
    // kill keeps the documents stored so far.
    if (!QFileInfo::exists(file) && !CreateDatabaseFromTemplate(file, &message)) {
        say(why, message);
        return false;
    }
    return true;
}

// Points the module at the server's host/port and the file without opening it; the caller opens
// the module and owns it.
std::unique_ptr<TFormsDatabase> TServerOffice::module(IDocumentFormProvider *forms)
{
    auto db = std::make_unique<TFormsDatabase>(nullptr, &config, forms);
    db->setServerName(firebird.serverName());
    db->setDatabaseFile(file);
    return db;
}

QString TServerOffice::target() const
{
    // The host/port:file form, which storage_child splits at ":/".
    return firebird.serverName() + u':' + file;
}

QString TFirebirdTestServer::isql()
{
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

// The credentials go to isql through ISC_USER and ISC_PASSWORD in its environment. Stdout and
// stderr are merged, so *output holds both. Success needs the process to finish within 30 s, exit
// normally and return 0.
bool TFirebirdTestServer::runSql(const QString &database, const QString &sql, QString *output, const QString &user,
                                 const QString &password) const
{
    QProcess process;
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("ISC_USER"), user);
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(isql(), {QStringLiteral("-q"), QStringLiteral("-b"), serverName() + u':' + database});
    process.write(sql.toUtf8());
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(30000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
