#pragma once
// Where the database password is kept out of the settings file: the desktop's secret store
// where one is running. The program and papyra-cli set the store at start-up (before the
// configuration is created); without one, or while it does not answer, the password stays
// in registry.ini, the file 0600 in a 0700 folder.

#include <QString>

class IPasswordStore
{
public:
    enum TReadResult { Found, NotFound, Unavailable };

    virtual ~IPasswordStore() = default;
    // Every call returns within a bounded time; a store that does not answer in time is
    // Unavailable (false).
    virtual TReadResult read(const QString &key, QString &password) = 0;
    virtual bool write(const QString &key, const QString &password) = 0;
};

// The store in use; null: the settings file alone.
IPasswordStore *PasswordStore();
void SetPasswordStore(IPasswordStore *store);
