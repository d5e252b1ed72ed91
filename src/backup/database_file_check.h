#pragma once
// Questions to the database engine about a database file that the document database
// module does not hold open: who else is attached to it, and whether it is a database of
// this program at all.

#include <QString>

struct TDatabaseLogin
{
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// The attachments to the file other than the one asking, as the engine's monitoring
// tables list them (its own system attachments left out). -1 when the file could not be
// attached; the engine's words are then in error.
int OtherAttachments(const QString &databaseFile, const TDatabaseLogin &login, QString *error = nullptr);

// True when the engine opens the file and reads every row of its table FORMS, notes
// included; otherwise false with the engine's words in error.
bool IsFormsDatabase(const QString &databaseFile, const TDatabaseLogin &login, QString *error = nullptr);
