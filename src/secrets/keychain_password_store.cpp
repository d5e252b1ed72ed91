#include "keychain_password_store.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// The services QtKeychain talks to on Linux.
const QStringList kStoreServices{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                                 QStringLiteral("org.kde.kwalletd5")};

// Runs a job and waits for it at most timeoutMs; false when it did not finish in time. A
// job left running deletes itself when it ends.
bool runJob(QKeychain::Job *job, int timeoutMs)
{
    QPointer<QKeychain::Job> guard(job);
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished && guard) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
    return finished;
}

// A bus call that gives up after timeoutMs.
QDBusMessage busCall(const QDBusConnection &bus, const QString &method, const QVariantList &args, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, timeoutMs);
}

} // namespace

TKeychainPasswordStore::TKeychainPasswordStore(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

bool TKeychainPasswordStore::reachable()
{
    if (m_reachable >= 0)
        return m_reachable == 1;
    m_reachable = 0;
    // No address and no bus socket of the session: the bus library would try to launch a
    // bus of its own, which is no store of the user's.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))))
        return false;
    // A connection of the probe's own, to the session's bus as the environment names it now,
    // closed again after the two questions.
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        address = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    const QString name = QStringLiteral("papyra-secret-store-probe");
    QStringList known;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            const int probe = qMin(m_timeoutMs, 2000);
            for (const char *method : {"ListNames", "ListActivatableNames"}) {
                const QDBusMessage reply = busCall(bus, QString::fromLatin1(method), {}, probe);
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    known += reply.arguments().constFirst().toStringList();
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    for (const QString &service : kStoreServices) {
        if (known.contains(service)) {
            m_reachable = 1;
            break;
        }
    }
    return m_reachable == 1;
}

IPasswordStore::TReadResult TKeychainPasswordStore::read(const QString &key, QString &password)
{
    if (!reachable())
        return Unavailable;
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(key);
    job->setInsecureFallback(false);
    if (!runJob(job, m_timeoutMs))
        return Unavailable;
    TReadResult result = Unavailable;
    if (job->error() == QKeychain::NoError) {
        password = job->textData();
        result = Found;
    } else if (job->error() == QKeychain::EntryNotFound) {
        result = NotFound;
    }
    delete job;
    return result;
}

bool TKeychainPasswordStore::write(const QString &key, const QString &password)
{
    if (!reachable())
        return false;
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(key);
    job->setInsecureFallback(false);
    job->setTextData(password);
    if (!runJob(job, m_timeoutMs))
        return false;
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok;
}

void UseDesktopPasswordStore()
{
    static TKeychainPasswordStore store;
    if (qEnvironmentVariable("PAPYRA_PASSWORD_STORE").compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        SetPasswordStore(nullptr);
        return;
    }
    SetPasswordStore(&store);
}
