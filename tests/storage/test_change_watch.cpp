// Others' saves heard: the trigger every database gets, and a module that hears the saves
// of another connection and of another process on a Firebird server.

#include "storage_test_support.h"
#include "firebird_test_server.h"

#include "storage/document_change_watch.h"
#include "storage/firebird_environment.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the FORMS_CHANGED trigger by name in the system table: 1 means it exists, 0 means it is
// gone.
QString triggerCount()
{
    return QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FORMS_CHANGED'");
}

TEST(FormsChangedTrigger, ShippedInTheEmptyDatabaseAndAddedToOlderOnes)
{
    TStorageFixture fx;
    EXPECT_EQ(fx.scalar(triggerCount()).toInt(), 1) << "empty.gdb has no trigger";

    // A database from before the trigger (and before company codes) gains it on open,
    // and keeps every document readable the old way.
    ASSERT_TRUE(fx.exec(QStringLiteral("DROP TRIGGER FORMS_CHANGED")));
    // The index goes before the column it is named after, and then the column itself, leaving a
    // table shaped like an older database.
    ASSERT_TRUE(fx.exec(QStringLiteral("DROP INDEX FORMS_COMPANYCODE")));
    ASSERT_TRUE(fx.exec(QStringLiteral("ALTER TABLE FORMS DROP COMPANYCODE")));
    ASSERT_EQ(fx.scalar(triggerCount()).toInt(), 0);
    // Opening the module is what must add the trigger back; the check right after depends on it.
    auto db = fx.open();
    EXPECT_EQ(fx.scalar(triggerCount()).toInt(), 1);
    EXPECT_GT(fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("po zmianie")), 0);
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT DESCRIPTION1 FROM FORMS")).toString(), QStringLiteral("po zmianie"));
}

TEST(DocumentChangeWatch, HearsSavesAndDeletesOfAnotherConnection)
{
    TStorageFixture fx;
    auto mine = fx.open();
    TDocumentChangeWatch watch(mine.get());
    ASSERT_TRUE(watch.listening());
    QSignalSpy heard(&watch, &TDocumentChangeWatch::documentsChanged);

    auto theirs = fx.open();
    const int id = fx.add(*theirs, QStringLiteral("{F-1}"), QStringLiteral("cudzy"));
    ASSERT_GT(id, 0);
    // Allows up to 2 s for the signal, which must come from the other connection's committed save.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count() > 0; }, 2000)) << "a save of another connection went unheard";

    // A reopened module listens again.
    mine->Close();
    // Closing the module stops the same watch from listening, and reopening the module makes it
    // listen again without a new watch.
    EXPECT_FALSE(watch.listening());
    mine->Open();
    EXPECT_TRUE(watch.listening());
    heard.clear();
    ASSERT_TRUE(theirs->DataSet().locate(id));
    ASSERT_TRUE(theirs->DeleteDocument());
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count() > 0; }, 2000)) << "a delete of another connection went unheard";

    // Nothing committed, nothing told.
    heard.clear();
    // Waits three times the watch's quiet period with no writes, so any signal here would be
    // spurious.
    QTest::qWait(TDocumentChangeWatch::kQuietMs * 3);
    EXPECT_EQ(heard.count(), 0);
}

TEST(DocumentChangeWatch, HearsAnotherWorkstationThroughTheServer)
{
    REQUIRE_FIREBIRD_SERVER();
    TTestDir dir;
    TServerOffice office(dir.path());
    ASSERT_STARTS(office);
    auto module = office.module();
    TFormsDatabase &db = *module;
    ASSERT_NO_THROW(db.Open());
    TDocumentChangeWatch watch(&db);
    ASSERT_TRUE(watch.listening());
    QSignalSpy heard(&watch, &TDocumentChangeWatch::documentsChanged);

    // The child reads the database password from PAPYRA_TEST_DB_PASSWORD; the rest of the test's
    // environment is passed on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAPYRA_TEST_DB_PASSWORD"), QLatin1String(TFirebirdTestServer::kPassword));
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(PAPYRA_STORAGE_CHILD),
                {QStringLiteral("save"), office.target(), QStringLiteral("z innego stanowiska")});
    // Allows up to 20 s for the child's first line, the ID of the saved document; on timeout the
    // child's stderr is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.canReadLine(); }, 20000)) << other.readAllStandardError().toStdString();
    EXPECT_GT(other.readLine().trimmed().toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count() > 0; }, 2000)) << "another workstation's save went unheard";
    // After saving, the child waits forever, so it has to be killed.
    other.kill();
    other.waitForFinished(5000);
}

} // namespace
