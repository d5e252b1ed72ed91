// The desktop's secret store as the program reaches it: a session without one answers at
// once that it is unavailable, and the settings file takes the password instead.

#include "secrets/keychain_password_store.h"

#include "common/configuration.h"

#include "test_support.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Runs the check with the session's bus address set (or unset) for the time of it.
class TBusAddress
{
public:
    explicit TBusAddress(const QByteArray &address)
        : m_address(qgetenv("DBUS_SESSION_BUS_ADDRESS")), m_runtime(qgetenv("XDG_RUNTIME_DIR"))
    {
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    }
    ~TBusAddress()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

private:
    TTestDir m_dir;
    QByteArray m_address;
    QByteArray m_runtime;
};

// A session bus of the test's own (no address when dbus-daemon is missing), ended with it.
class TPrivateBus
{
public:
    explicit TPrivateBus(const TTestDir &dir)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                QStringLiteral("--address=unix:path=") + dir.file(QStringLiteral("bus"))});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            m_address = m_daemon.readLine().trimmed();
    }
    ~TPrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QByteArray address() const { return m_address; }

private:
    QProcess m_daemon;
    QByteArray m_address;
};

// Reading and writing both give up within ms, the password untouched.
void expectUnavailableWithin(TKeychainPasswordStore &store, qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    QString password = QStringLiteral("bez zmian");
    EXPECT_EQ(store.read(QStringLiteral("klucz"), password), IPasswordStore::Unavailable);
    EXPECT_EQ(password, QStringLiteral("bez zmian"));
    EXPECT_FALSE(store.write(QStringLiteral("klucz"), QStringLiteral("tajne")));
    EXPECT_LT(timer.elapsed(), ms);
}

TEST(KeychainPasswordStore, NoStoreInTheSessionIsFoundOutAtOnce)
{
    TTestDir dir;
    // A session bus of the test's own with no secret service on it, where one can be run.
    const TPrivateBus bus(dir);
    const QByteArray busAddress = bus.address();
    struct Case
    {
        const char *name;
        QByteArray address;
    };
    QList<Case> cases{{"no bus address", QByteArray()},
                      {"a bus address nobody listens on", "unix:path=" + QFile::encodeName(dir.file(QStringLiteral("nikt")))}};
    if (!busAddress.isEmpty())
        cases.append({"a bus without a secret service", busAddress});
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        SCOPED_TRACE(c.name);
        TBusAddress session(c.address);
        TKeychainPasswordStore store(30000);
        // Far below the 30 s the store would be waited for once it is asked.
        expectUnavailableWithin(store, 5000);

        // The configuration then keeps the password in its file, for the owner alone.
        SetPasswordStore(&store);
        const auto unset = qScopeGuard([] { SetPasswordStore(nullptr); });
        const QString file = dir.file(QStringLiteral("%1/registry.ini").arg(i));
        TVarkoConfig config(nullptr, file);
        config.setDatabasePassword(QStringLiteral("tajne"));
        ASSERT_TRUE(config.Save());
        EXPECT_EQ(TVarkoConfig(nullptr, file).DatabasePassword(), QStringLiteral("tajne"));
        EXPECT_EQ(FileMode(file), 0600);
    }
}

// A secret service that takes every call and never answers, as a hung one would.
class TSilentService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++m_calls;
        return true;
    }
    int m_calls = 0;
};

TEST(KeychainPasswordStore, AStoreThatDoesNotAnswerIsWaitedForOnlySoLong)
{
    TTestDir dir;
    const TPrivateBus bus(dir);
    const QByteArray address = bus.address();
    if (address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon here";
    TSilentService silent;
    // Off the bus before the object goes.
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("silent-secrets")); });
    {
        QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("silent-secrets"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
    }

    TBusAddress session(address);
    TKeychainPasswordStore store(1500);
    EXPECT_TRUE(store.reachable());
    // Two waits of 1.5 s at most, not the bus's own 25 s each.
    expectUnavailableWithin(store, 8000);
}

} // namespace
