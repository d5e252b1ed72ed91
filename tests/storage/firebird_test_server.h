#pragma once
// A private Firebird server for tests and the office load test: a copy of the program's
// Firebird root with its own port on the loopback interface, its own user list (SYSDBA
// with a known password) and its own lock directory, started as a child process and
// killed when the object goes. Never the system's service.
//
// Used by the tests and the benchmarks alike.

#include "common/configuration.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class IDocumentFormProvider;
class TFormsDatabase;

// A copy of the program's Firebird root in $FIREBIRD (PrepareFirebird must have run) at dir/name whose
// firebird.conf lines for the keys of settings ("Key = value") are replaced; "" on failure.
QString FirebirdRootWith(const QString &dir, const QString &name, const QStringList &settings);

// A free TCP port on the loopback interface (0 when none could be had).
int FreeLoopbackPort();
// True when something accepts connections on the loopback port.
bool LoopbackPortAnswers(int port);

class TFirebirdTestServer
{
public:
    static constexpr const char *kPassword = "bluecrane";

    // dir: a directory of the caller's that outlives the server.
    explicit TFirebirdTestServer(const QString &dir);
    ~TFirebirdTestServer();
    TFirebirdTestServer(const TFirebirdTestServer &) = delete;
    TFirebirdTestServer &operator=(const TFirebirdTestServer &) = delete;

    // Whether a server program and isql-fb are installed here.
    static bool Available();

    // Sets up the root and user list (first time) and starts the server; false with the
    // reason in why.
    bool start(QString *why = nullptr);
    // Kills the server at once (SIGKILL), as a machine that loses power would.
    void kill();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // "127.0.0.1/port", the ServerName of a workstation.
    QString serverName() const;
    int port() const { return m_port; }
    // The environment the server runs in (its root and lock directory).
    QProcessEnvironment environment() const { return m_env; }
    // Runs SQL through isql on a database of the server; false with isql's output in
    // *output when a statement fails.
    bool runSql(const QString &database, const QString &sql, QString *output = nullptr,
                const QString &user = QStringLiteral("SYSDBA"),
                const QString &password = QString::fromLatin1(kPassword)) const;
    static QString isql();

private:
    bool prepare(QString *why);

    QString m_dir;
    int m_port = 0;
    bool m_prepared = false;
    QProcessEnvironment m_env;
    QProcess m_process;
};

// An office on the private server: the server, a database on it made from the shipped
// empty one ("biuro.gdb" in the directory) and a workstation's configuration with the
// server's login (one common database for all companies).
class TServerOffice
{
public:
    explicit TServerOffice(const QString &dir);
    // Starts the server and makes the database; false with the reason in why.
    bool start(QString *why = nullptr);
    // A database module of a workstation, pointed at the database (not opened).
    std::unique_ptr<TFormsDatabase> module(IDocumentFormProvider *forms = nullptr);
    // "127.0.0.1/port:/…/biuro.gdb", as another process names the database.
    QString target() const;

    TFirebirdTestServer firebird;
    QString file;
    TVarkoConfig config;
};

// For tests (with test_support.h): skips the test on a machine without a Firebird server
// (under CI, which installs one, the skip is a failure), and starts what the test needs: a
// TFirebirdTestServer or a TServerOffice.
#define REQUIRE_FIREBIRD_SERVER()                                                                                      \
    if (!TFirebirdTestServer::Available())                                                                             \
    SKIP_FOR_MISSING_PACKAGE() << "no Firebird server here (scripts/install-deps installs firebird3.0-server)"
#define ASSERT_STARTS(server)                                                                                          \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        ASSERT_TRUE((server).start(&why_)) << why_.toStdString();                                                      \
    } while (false)
