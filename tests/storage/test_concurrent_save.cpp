// A save of a document that another save holds at that very moment: the document is still
// stored, so the user is never told it was deleted; once the other save is committed the
// user is asked about the changed document as usual.

#include "storage_test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

TEST(ConcurrentSave, ADocumentHeldByAnotherSaveIsNotReportedAsDeleted)
{
    TStorageFixture fx;
    TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
    auto mine = fx.open();
    const int id = fx.add(*mine, QStringLiteral("{F-1}"), QStringLiteral("Kowalski"));
    ASSERT_GT(id, 0);
    mine->Refresh();
    ASSERT_TRUE(mine->DataSet().locate(id));

    // Another workstation writes the document while this one's window is open, and
    // commits a moment after this one began to store.
    std::promise<bool> updated;
    std::thread other;
    const QString file = fx.databaseFile();
    form->m_onShow = [&](TFakeForm &f) {
        f.m_values = QStringLiteral("1=moje\r\n");
        if (f.m_shown > 1)
            return;
        other = std::thread([&updated, file, id] {
            const QString name = QStringLiteral("other-workstation");
            bool ok = false;
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
                c.setDatabaseName(file);
                c.setUserName(QStringLiteral("sysdba"));
                ok = c.open() && c.transaction();
                QSqlQuery update(c);
                ok = ok && update.exec(QStringLiteral("UPDATE FORMS SET FIELDVALUES = 'cudze' WHERE ID = %1").arg(id));
                updated.set_value(ok);
                QThread::msleep(500);
                c.commit();
                c.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        ASSERT_TRUE(updated.get_future().get());
    };
    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrYes); // a copy, should it ask
    DialogSeam::presetBoxAnswer(mrNo);  // not shown again, should the save fail
    EXPECT_TRUE(mine->EditDocument());
    if (other.joinable())
        other.join();
    const QList<TShownBox> boxes = DialogSeam::shownBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8("zmienił w międzyczasie"))) << boxes[0].text.toStdString();
    // Both versions are kept.
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT FIELDVALUES FROM FORMS WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("cudze"));
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT FIELDVALUES FROM FORMS WHERE ID <> %1").arg(id)).toString(),
              QStringLiteral("1=moje\r\n"));
}

} // namespace
