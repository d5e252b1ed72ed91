#pragma once
// A Firebird server of the test's own: a copy of the program's engine root listening on a
// free loopback port, with a security database of its own (SYSDBA's password is the
// configuration's default). Started by the constructor, killed by the destructor however
// the test ends; the system's server is never touched.

#include "test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A copy of the engine root FIREBIRD names, its firebird.conf lines for the given keys
// replaced; "" when the copy fails.
QString FirebirdRootWith(const TTestDir &dir, const QString &name, const QStringList &settings);
// A loopback port nobody listens on now (0 when none was found).
int FreeLoopbackPort();
bool LoopbackPortAnswers(int port);

class TFirebirdTestServer
{
public:
    static constexpr const char *kSysdbaPassword = "bluecrane";

    explicit TFirebirdTestServer(const TTestDir &dir);
    ~TFirebirdTestServer();
    TFirebirdTestServer(const TFirebirdTestServer &) = delete;
    TFirebirdTestServer &operator=(const TFirebirdTestServer &) = delete;

    // False when this machine has no server program (the test is then skipped).
    static bool available();
    // "" when the server is up, else what went wrong.
    QString failure() const { return m_failure; }
    int port() const { return m_port; }
    // What ServerName holds to reach it: "127.0.0.1/port".
    QString serverName() const;
    // FIREBIRD and FIREBIRD_LOCK of the server's root, for isql and scripts run against it.
    QProcessEnvironment environment() const { return m_env; }
    // Runs SQL through isql on a database of the server; false with isql's output in
    // *output when a statement fails.
    bool runSql(const QString &database, const QString &sql, QString *output = nullptr,
                const QString &user = QStringLiteral("SYSDBA"),
                const QString &password = QString::fromLatin1(kSysdbaPassword)) const;
    // Ends the server at once (SIGKILL), as a crash or a pulled cable would.
    void kill();

    static QString isql();

private:
    QString m_failure;
    int m_port = 0;
    QProcessEnvironment m_env;
    QProcess m_server;
};
