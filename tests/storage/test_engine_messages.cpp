// The engine's words as the user reads them: in Polish, with the reason.

#include "storage/engine_messages.h"

#include <QSqlError>

#include <gtest/gtest.h>

namespace {

// When a "-Effective user is" line is present, its user is named. Quotes around an object name are
// dropped. Several different connection-loss texts map to one sentence, an unknown text is quoted,
// and an empty one gets its own sentence.
TEST(EngineMessages, EachKnownFailureIsSaidInPolish)
{
    struct Case
    {
        const char *engine;
        const char *said;
    };
    const Case cases[] = {
        {"no permission for USAGE access to GENERATOR SEQ_ID\n-Effective user is ANNA",
         "Użytkownik ANNA nie ma na serwerze bazy danych prawa użycia (USAGE) generatora SEQ_ID, z którego nowe "
         "dokumenty biorą numery. Prawa nadaje administrator serwera."},
        {"no permission for SELECT access to TABLE FORMS",
         "Brak na serwerze bazy danych prawa odczytu (SELECT) tabeli FORMS. Prawa nadaje administrator serwera."},
        {"no permission for INSERT access to TABLE \"FORMS\"\n-Effective user is NIKT",
         "Użytkownik NIKT nie ma na serwerze bazy danych prawa dopisywania (INSERT) tabeli FORMS. Prawa nadaje "
         "administrator serwera."},
        {"connection shutdown", "Połączenie z serwerem bazy danych zostało przerwane"},
        {"Error reading data from the connection.", "Połączenie z serwerem bazy danych zostało przerwane"},
        {"Unable to complete network request to host \"srv\".\n-Error writing data to the connection.",
         "Połączenie z serwerem bazy danych zostało przerwane"},
        {"database /srv/firma.gdb shutdown", "Baza danych na serwerze została wyłączona przez administratora."},
        {"deadlock\n-update conflicts with concurrent update", "Inny użytkownik zmienia w tej chwili te same dane."},
        {"arithmetic exception, numeric overflow", "Silnik bazy danych zgłosił: „arithmetic exception, numeric overflow”."},
        {"", "Silnik bazy danych nie podał przyczyny."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.engine);
        const QString said = DescribeEngineText(QString::fromUtf8(c.engine));
        // startsWith, because the description may continue after the checked sentence.
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
    }
}

// DescribeStatementError puts the heading and a newline before the description of a lost
// connection, but leaves the heading out for a missing right.
TEST(EngineMessages, AMissingRightIsNotCalledAFailedQuery)
{
    const QString heading = QStringLiteral("Błąd zapytania o listę dokumentów:");
    const QSqlError right(QString(), QStringLiteral("no permission for SELECT access to TABLE FORMS"));
    EXPECT_FALSE(DescribeStatementError(heading, right).contains(heading));
    const QSqlError lost(QString(), QStringLiteral("connection shutdown"));
    EXPECT_TRUE(DescribeStatementError(heading, lost).startsWith(heading + u'\n'));
}

} // namespace
