// An open document list or search view follows what another workstation stores and deletes on the same
// server database, on its own, keeping the document the user is on and the scroll position.

#include "storage_test_support.h"
#include "firebird_test_server.h"

#include "storage/document_change_watch.h"
#include "storage/firebird_environment.h"
#include "storage/ui/document_grid.h"
#include "storage/ui/document_list_view.h"
#include "storage/ui/search_view.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kType = QStringLiteral("{F-1}");

// The other workstation: a process of its own on the server's database.
QString runOther(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAPYRA_TEST_DB_PASSWORD"), QLatin1String(TFirebirdTestServer::kPassword));
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(PAPYRA_STORAGE_CHILD), args);
    const bool answered = QTest::qWaitFor([&] { return other.canReadLine() || other.state() == QProcess::NotRunning; }, 20000);
    const QString line = !answered ? QString() : QString::fromUtf8(other.readLine()).trimmed();
    other.kill();
    other.waitForFinished(5000);
    return line;
}

class OthersSaves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_FIREBIRD_SERVER();
        ASSERT_STARTS(m_office);
        m_db = m_office.module(&m_provider);
        ASSERT_NO_THROW(m_db->Open());
        // Enough documents that the list scrolls: "dok 10" to "dok 69", in one transaction.
        QSqlDatabase c = QSqlDatabase::database(m_db->ConnectionName(), false);
        ASSERT_TRUE(c.transaction());
        QSqlQuery insert(c);
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO FORMS (ID, COMPANYCODE, CATEGORY, FORMID, DESCRIPTION1) "
                                                  "VALUES (GEN_ID(SEQ_ID, 1), 'DEFAULT', 'PIT', ?, ?)")));
        for (int i = 10; i < 70; ++i) {
            insert.addBindValue(kType);
            insert.addBindValue(QStringLiteral("dok %1").arg(i));
            ASSERT_TRUE(insert.exec());
        }
        insert.finish();
        ASSERT_TRUE(c.commit());
    }

    QString target() const { return m_office.target(); }
    QString description(TFormsGrid *grid, int row) const { return grid->gridModel()->cellText(row, 0).trimmed(); }

    TTestDir m_dir;
    TServerOffice m_office{m_dir.path()};
    TFakeProvider m_provider;
    std::unique_ptr<TFormsDatabase> m_db;
};

TEST_F(OthersSaves, TheListFollowsAnotherWorkstationOnTheSameDocument)
{
    TfrmForms view;
    view.setDatabase(m_db.get());
    view.resize(700, 300);
    view.setDocumentType(kType);
    view.show();
    view.FormShow();
    TFormsGrid *grid = view.grid();
    ASSERT_EQ(grid->gridModel()->rowCount(), 60);
    grid->setCurrentRow(30);
    ASSERT_EQ(description(grid, grid->currentRow()), QStringLiteral("dok 40"));
    const int scroll = grid->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0) << "the list does not scroll";

    // Stored elsewhere, sorted above the current document.
    QElapsedTimer took;
    ASSERT_GT(runOther({QStringLiteral("save"), target(), QStringLiteral("dok 05"), kType}).toInt(), 0);
    took.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->gridModel()->rowCount() == 61; }, 2000))
        << "the list did not show the other workstation's document within 2 s";
    EXPECT_LT(took.elapsed(), 2000);
    EXPECT_EQ(description(grid, 0), QStringLiteral("dok 05"));
    EXPECT_EQ(description(grid, grid->currentRow()), QStringLiteral("dok 40"));
    EXPECT_EQ(m_db->DataSet().current().Description1, QStringLiteral("dok 40"));
    EXPECT_EQ(grid->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(view.Information(), QStringLiteral("Ten folder zawiera 61 dokumentów"));

    // The document the user is on is deleted elsewhere: the list keeps the place.
    const int place = grid->currentRow();
    ASSERT_EQ(runOther({QStringLiteral("delete"), target(), QString::number(m_db->DataSet().currentID())}),
              QStringLiteral("deleted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->gridModel()->rowCount() == 60; }, 2000))
        << "the list did not drop the document deleted elsewhere within 2 s";
    EXPECT_EQ(grid->currentRow(), place);
    EXPECT_EQ(description(grid, place), QStringLiteral("dok 41"));
    EXPECT_EQ(m_db->DataSet().current().Description1, QStringLiteral("dok 41"));
    EXPECT_EQ(grid->verticalScrollBar()->value(), scroll);
}

TEST_F(OthersSaves, TheSearchViewFollowsAndAHiddenListWaits)
{
    // A list view on the same module listens first; the search view hears all the same.
    TfrmForms list;
    list.setDatabase(m_db.get());
    TfrmSearchForms search;
    search.setDatabase(m_db.get());
    search.resize(700, 300);
    search.show();
    search.descriptionEdit()->setText(QStringLiteral("dok 6"));
    search.actSearchExecute();
    ASSERT_EQ(search.grid()->gridModel()->rowCount(), 10);

    ASSERT_GT(runOther({QStringLiteral("save"), target(), QStringLiteral("dok 6a"), QStringLiteral("{INNY}")}).toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.grid()->gridModel()->rowCount() == 11; }, 2000))
        << "the search view did not show the other workstation's document within 2 s";

    // A hidden view does not read its list for others' saves.
    search.hide();
    ASSERT_GT(runOther({QStringLiteral("save"), target(), QStringLiteral("dok 6b"), kType}).toInt(), 0);
    QTest::qWait(TDocumentChangeWatch::kQuietMs * 4);
    EXPECT_EQ(search.grid()->gridModel()->rowCount(), 11);
}

} // namespace
