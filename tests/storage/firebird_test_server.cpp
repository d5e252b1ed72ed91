#include "firebird_test_server.h"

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

} // namespace

QString FirebirdRootWith(const TTestDir &dir, const QString &name, const QStringList &settings)
{
    const QString root = dir.file(name);
    if (!copyTree(qEnvironmentVariable("FIREBIRD"), root))
        return QString();
    QFile conf(root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return QString();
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

QString TFirebirdTestServer::isql()
{
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

bool TFirebirdTestServer::available()
{
    return QFileInfo(kServerProgram).isExecutable() && !isql().isEmpty();
}

TFirebirdTestServer::TFirebirdTestServer(const TTestDir &dir)
{
    PrepareFirebird();
    m_port = FreeLoopbackPort();
    if (m_port <= 0) {
        m_failure = QStringLiteral("no free loopback port");
        return;
    }
    const QString security = dir.file(QStringLiteral("server/security3.fdb"));
    const QString root = FirebirdRootWith(dir, QStringLiteral("server"),
                                          {QStringLiteral("ServerMode = Super"),
                                           QStringLiteral("RemoteServicePort = %1").arg(m_port),
                                           QStringLiteral("RemoteBindAddress = 127.0.0.1"),
                                           QStringLiteral("SecurityDatabase = ") + security});
    if (root.isEmpty()) {
        m_failure = QStringLiteral("cannot copy the engine root");
        return;
    }
    QDir().mkpath(dir.file(QStringLiteral("server-lock")));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("FIREBIRD"), root);
    m_env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.file(QStringLiteral("server-lock")));

    // The server's own user list, with the administrator's login.
    QProcess users;
    users.setProcessEnvironment(m_env);
    users.setProcessChannelMode(QProcess::MergedChannels);
    users.start(isql(), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    users.write(QStringLiteral("CREATE DATABASE '%1';\nCREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                    .arg(security, QString::fromLatin1(kSysdbaPassword))
                    .toUtf8());
    users.closeWriteChannel();
    if (!users.waitForFinished(30000) || users.exitCode() != 0) {
        m_failure = QStringLiteral("cannot make the security database: ") + QString::fromUtf8(users.readAll());
        return;
    }

    m_server.setProcessEnvironment(m_env);
    m_server.start(kServerProgram, {});
    if (!m_server.waitForStarted()) {
        m_failure = QStringLiteral("the server did not start");
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!LoopbackPortAnswers(m_port) && waited.elapsed() < 15000)
        QThread::msleep(50);
    if (!LoopbackPortAnswers(m_port))
        m_failure = QStringLiteral("the server did not start listening");
}

TFirebirdTestServer::~TFirebirdTestServer()
{
    kill();
}

QString TFirebirdTestServer::serverName() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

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

void TFirebirdTestServer::kill()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}
