#pragma once
// Databases for the backup tests: made from the shipped empty one, with documents written
// and read through connections of their own that are closed again at once.

#include "test_support.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A fresh database file at target; false (with the reason printed) when it cannot be made.
bool MakeDatabase(const QString &target);
// Stores a document of the demo type with the given field values; returns its ID (0 on failure).
int AddDocument(const QString &database, const QString &values);
// The field values of every document, by ID.
QStringList DocumentValues(const QString &database);
// count documents of about size characters of field values each, in one transaction.
bool AddDocuments(const QString &database, int count, int size);
// The IDs of every document.
QList<int> DocumentIDs(const QString &database);
// Runs one statement through a connection of its own; false (with the reason printed) on failure.
bool ExecuteOn(const QString &database, const QString &statement);

// A connection held open for as long as the object lives: another user of the file.
class TOtherUser
{
public:
    explicit TOtherUser(const QString &database);
    ~TOtherUser();
    bool isOpen() const;

private:
    QString m_name;
};

// The safety copies a restore left beside the database.
QStringList SafetyCopies(const QString &directory);
// Files whose names say a run left them behind: temporary cabinets, unpacking directories.
QStringList Leftovers(const QString &directory);
// The database an archive holds, unpacked into a directory of its own and validated by
// the engine: its path, or "" with the reason in why.
QString UnpackArchivedDatabase(const QString &cabinet, const QString &into, QString *why = nullptr);

// A database "dane/firma.gdb" made anew for each test, and a folder "kopie" for archives.
class TBackupFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    TTestDir dir;
    QString database;
};
