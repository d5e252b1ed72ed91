#pragma once
// The main window's hold on the document database module: opening reports a failure as a
// result and a message instead of an error escaping into the event loop.

#include "main_window.h"

#include <functional>

class TFormsDatabase;

class TVarkoDatabaseLink : public IVarkoDatabase
{
public:
    explicit TVarkoDatabaseLink(TFormsDatabase *database);

    QString ServerName() const override;
    void setServerName(const QString &name) override;
    QString DatabasePath() const override;
    void setDatabasePath(const QString &directory) override;
    QString DatabaseFile() const override;
    // False when the database could not be opened; the reason goes to the error log and
    // stays readable in LastError.
    bool Open() override;
    bool IsOpen() const override;
    void setCurrentCompanyCode(const QString &code) override;
    QString LastError() const override { return m_lastError; }
    TFormsDatabase *documents() const override { return m_database; }

    // Runs after every open, whether it succeeded or not.
    std::function<void()> OnOpened;

private:
    TFormsDatabase *m_database;
    QString m_lastError;
};
