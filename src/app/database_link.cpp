/*
 * Adapts the forms database to the main window's database interface. Most calls pass straight
 * through; DatabaseFile trims the path to a bare file name. Open turns a database error into a
 * false result, reports the message and keeps it for LastError. OnOpened runs after every open
 * attempt.
 */
#include "database_link.h"

#include "common/user_interface.h"
#include "storage/document_database.h"

#include <QFileInfo>

TVarkoDatabaseLink::TVarkoDatabaseLink(TFormsDatabase *database)
    : m_database(database)
{
}

QString TVarkoDatabaseLink::ServerName() const
{
    return m_database->ServerName();
}

void TVarkoDatabaseLink::setServerName(const QString &name)
{
    m_database->setServerName(name);
}

QString TVarkoDatabaseLink::DatabasePath() const
{
    return m_database->DatabasePath();
}

void TVarkoDatabaseLink::setDatabasePath(const QString &directory)
{
    m_database->setDatabasePath(directory);
}

QString TVarkoDatabaseLink::DatabaseFile() const
{
    // The main window looks for the file in the company directory: the name alone.
    return QFileInfo(m_database->DatabaseFile()).fileName();
}

bool TVarkoDatabaseLink::Open()
{
    // Cleared first, so a success after a failure reports no stale message.
    m_lastError.clear();
    bool opened = false;
    try {
        m_database->Open();
        // The result comes from IsOpen, not from Open merely returning.
        opened = m_database->IsOpen();
    } catch (const EDatabaseError &error) {
        m_lastError = error.message();
        ReportUnhandledError(m_lastError);
    }
    if (OnOpened)
        OnOpened();
    return opened;
}

bool TVarkoDatabaseLink::IsOpen() const
{
    return m_database->IsOpen();
}

void TVarkoDatabaseLink::setCurrentCompanyCode(const QString &code)
{
    m_database->setCurrentCompanyCode(code);
}
