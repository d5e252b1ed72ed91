// A long list is counted only when someone asks how many documents it has: never to open
// the database, nor to save a document into it.

#include "storage_test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const int kDocuments = 3000;

// Records the module's own connection has read so far, as the engine counts them.
qint64 recordsRead(TFormsDatabase &db)
{
    QSqlQuery q(QSqlDatabase::database(db.ConnectionName(), false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS a "
                               "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID "
                               "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

TEST(ListCount, NeitherOpeningNorSavingCountsTheList)
{
    TStorageFixture fx;
    // Documents that sort after the one saved below.
    ASSERT_TRUE(fx.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                                       "INSERT INTO FORMS (ID, COMPANYCODE, CATEGORY, FORMID, DESCRIPTION1) VALUES "
                                       "(GEN_ID(SEQ_ID, 1), 'DEFAULT', 'PIT', '{F-1}', 'dokument ' || :i); "
                                       "i = i + 1; END END")
                            .arg(kDocuments)));

    const struct {
        const char *step;
        std::function<void(TFormsDatabase &)> run;
    } steps[] = {
        {"open", [](TFormsDatabase &db) { db.Open(); }},
        {"refresh", [](TFormsDatabase &db) { db.Refresh(); }},
        {"save", [&](TFormsDatabase &db) { EXPECT_GT(fx.add(db, QStringLiteral("{F-1}"), QStringLiteral("a pierwszy")), 0); }},
    };
    TFormsDatabase db(nullptr, fx.m_config.get(), &fx.m_provider);
    db.setDatabasePath(fx.m_dir.path());
    for (const auto &step : steps) {
        const qint64 before = db.IsOpen() ? recordsRead(db) : 0;
        step.run(db);
        const qint64 read = recordsRead(db) - before;
        EXPECT_LT(read, kDocuments / 2) << step.step << " read the whole list (" << read << " records)";
    }
    // Asked for, the count is there.
    const qint64 before = recordsRead(db);
    EXPECT_EQ(db.DataSet().recordCount(), kDocuments + 1);
    EXPECT_GE(recordsRead(db) - before, kDocuments);
}

} // namespace
