#pragma once
// The database password in the desktop's secret store, reached over the session's D-Bus.
// A session without a bus, or a bus without a secret service on it, is found out at once;
// a store that does not answer (a locked keyring whose prompt nobody answers, a hung
// service) is waited for only so long, then counts as unavailable and the settings file
// is used. Nothing here blocks a start-up or a command for longer than that.

#include "common/password_store.h"

class TKeychainPasswordStore : public IPasswordStore
{
public:
    // timeoutMs: the longest wait for one answer of the store.
    explicit TKeychainPasswordStore(int timeoutMs = 10000);

    TReadResult read(const QString &key, QString &password) override;
    bool write(const QString &key, const QString &password) override;

    // True when the session bus answers and a secret store is running on it or can be
    // started by it; asked once per object.
    bool reachable();

    // The service name the secrets are filed under.
    static QString serviceName() { return QStringLiteral("Papyra"); }

private:
    int m_timeoutMs;
    int m_reachable = -1; // -1 not asked yet
};

// Puts a TKeychainPasswordStore in place for the process, unless $PAPYRA_PASSWORD_STORE
// is "file" (the settings file alone).
void UseDesktopPasswordStore();
