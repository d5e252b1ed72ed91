#pragma once
// What the database engine says about a failed statement, told to the user in Polish with
// the reason: a right the administrator has not granted (which right, on what), a
// connection to the server that broke, a document someone else is changing. Words of the
// engine that have no Polish sentence here are quoted inside one.

#include <QString>

class QSqlError;

QString DescribeEngineError(const QSqlError &error);
QString DescribeEngineText(const QString &engineText);

// A failed statement under a heading ("Błąd zapytania o listę dokumentów:"); a missing
// right is said alone, since the heading would send the user looking at the wrong thing.
QString DescribeStatementError(const QString &heading, const QSqlError &error);

// True when the engine refused for want of a right.
// A row another transaction holds, in the engine's words or as described by
// DescribeEngineText.
bool IsLockConflict(const QString &text);
bool IsMissingRight(const QString &engineText);
