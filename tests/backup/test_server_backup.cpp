// Backup and restore of a database on a Firebird server, from a workstation: through the
// server's services manager, into and out of the same kind of cabinet as a local backup.

#include "firebird_test_server.h"

#include "backup/cabinet_reader.h"
#include "backup/database_backup.h"
#include "backup/server_backup.h"
#include "backup/stream_cabinet_file_handler.h"

#include "storage/document_record.h"
#include "storage/document_database.h"
#include "storage/firebird_environment.h"

#include "common/configuration.h"

#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal, so the Polish letters in the expected messages and documents compare
// correctly.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ServerBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test needs a running Firebird server, and the office started on the next line
        // provides the database the module opens.
        REQUIRE_FIREBIRD_SERVER();
        ASSERT_STARTS(m_office);
        QDir().mkpath(m_dir.file(QStringLiteral("kopie")));
        m_db = m_office.module();
        ASSERT_NO_THROW(m_db->Open());
        // Backup and restore against the server log in as sysdba, with the test server's password.
        m_login.user = QStringLiteral("sysdba");
        m_login.password = QLatin1String(TFirebirdTestServer::kPassword);
    }

    void add(const QString &text)
    {
        // Each added document stores the text both as its first description, which documents()
        // reads back, and in its values.
        TDocumentRecord doc(QStringLiteral("{F-1}"), QStringLiteral("PIT"));
        doc.m_descriptions[0] = text;
        doc.m_company = QStringLiteral("DEFAULT");
        doc.m_values = QStringLiteral("1=") + text + QStringLiteral("\r\n");
        ASSERT_TRUE(m_db->SaveDocument(&doc, true));
    }

    QStringList documents()
    {
        // Filters and the company filter are dropped before refreshing, so every row in the
        // database is counted, whatever company it belongs to.
        m_db->ClearFilters();
        m_db->setDontFilterByCompany(true);
        m_db->Refresh();
        QStringList out;
        for (int i = 0; m_db->DataSet().hasRow(i); ++i)
            out << m_db->DataSet().row(i).Description1;
        return out;
    }

    TBackupResult backup()
    {
        TDatabaseBackup run(m_db.get());
        run.setLogin(m_login);
        return run.Backup(m_dir.file(QStringLiteral("kopie")));
    }

    TBackupResult restore()
    {
        TDatabaseBackup run(m_db.get());
        run.setLogin(m_login);
        return run.Restore(m_dir.file(QStringLiteral("kopie")));
    }

    // Declared before m_office, which is built from m_dir.path(), so the directory exists before
    // the office is initialized.
    TTestDir m_dir;
    TServerOffice m_office{m_dir.path()};
    TDatabaseLogin m_login;
    std::unique_ptr<TFormsDatabase> m_db;
};

TEST_F(ServerBackup, BackupAndRestoreGoThroughTheServer)
{
    add(U("przed kopią Żółć"));
    const TBackupResult saved = backup();
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_EQ(saved.message, U("Archiwizacja danych zakończona!"));
    EXPECT_EQ(QFileInfo(saved.cabinet).fileName(), QStringLiteral("biuro.cab"));
    {
        TStreamCabinetFileHandler handler;
        TCabinetReader reader;
        reader.setFileHandler(&handler);
        const auto contents = reader.Contents(saved.cabinet);
        ASSERT_EQ(contents.size(), 1);
        // A server backup archives the server's backup file, .fbk, not the database file a local
        // backup holds.
        EXPECT_EQ(contents.first().Name, QStringLiteral("biuro.fbk"));
        EXPECT_GT(contents.first().Size, 0);
    }
    EXPECT_TRUE(m_db->IsOpen()) << "the module was left closed after the backup";

    add(QStringLiteral("po kopii"));
    ASSERT_EQ(documents().size(), 2);
    const TBackupResult restored = restore();
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_TRUE(restored.message.startsWith(U("Przywracanie danych zakończone!"))) << restored.message.toStdString();
    EXPECT_TRUE(m_db->IsOpen()) << "the module was left closed after the restore";
    EXPECT_EQ(documents(), QStringList{U("przed kopią Żółć")});

    // The data replaced are kept in a safety copy beside the archive, which restores too.
    ASSERT_TRUE(QFileInfo(restored.cabinet).isFile()) << restored.cabinet.toStdString();
    EXPECT_EQ(QFileInfo(restored.cabinet).absolutePath(), QFileInfo(saved.cabinet).absolutePath());
    ASSERT_TRUE(QFile::remove(saved.cabinet));
    // The safety copy replaces the archive under its name, so restoring it must bring back both
    // documents.
    ASSERT_TRUE(QFile::rename(restored.cabinet, saved.cabinet));
    const TBackupResult back = restore();
    ASSERT_TRUE(back.ok) << back.message.toStdString();
    EXPECT_EQ(documents().size(), 2);
}

TEST_F(ServerBackup, RestoreIsRefusedWhileOthersWork)
{
    add(QStringLiteral("zostaje"));
    ASSERT_TRUE(backup().ok);
    add(QStringLiteral("też zostaje"));
    // Each module returned here opens its own connection. Two of them make the count the refusal
    // message reports.
    auto colleague = m_office.module();
    ASSERT_NO_THROW(colleague->Open());
    auto another = m_office.module();
    ASSERT_NO_THROW(another->Open());

    const TBackupResult refused = restore();
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(U("pracują w tej chwili inni użytkownicy (połączenia: 2)")))
        << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(U("Dane na serwerze nie zostały zmienione."))) << refused.message.toStdString();
    EXPECT_TRUE(m_db->IsOpen());
    EXPECT_EQ(documents().size(), 2);

    // Releasing both modules closes their connections, leaving only the test's own module, which
    // does not count as another user.
    colleague.reset();
    another.reset();
    EXPECT_TRUE(restore().ok);
    EXPECT_EQ(documents(), QStringList{QStringLiteral("zostaje")});
}

TEST_F(ServerBackup, ALocalBackupRestoresOntoTheServer)
{
    // A backup made on one computer holds the database file itself.
    TTestDir local;
    const QString file = local.file(QStringLiteral("biuro.gdb"));
    // A local database file separate from the server's, so its single document cannot be mistaken
    // for server data.
    ASSERT_TRUE(CreateDatabaseFromTemplate(file));
    {
        TFormsDatabase db(nullptr, &m_office.config);
        db.setDatabaseFile(file);
        ASSERT_NO_THROW(db.Open());
        TDocumentRecord doc(QStringLiteral("{F-1}"), QStringLiteral("PIT"));
        doc.m_descriptions[0] = QStringLiteral("z jednego komputera");
        doc.m_company = QStringLiteral("DEFAULT");
        ASSERT_TRUE(db.SaveDocument(&doc, true));
    }
    TDatabaseBackup localRun;
    localRun.setDatabaseFile(file);
    // The local run gets sysdba with an empty password.
    localRun.setLogin(TDatabaseLogin{QStringLiteral("sysdba"), QString()});
    const TBackupResult packed = localRun.Backup(m_dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(packed.ok) << packed.message.toStdString();

    add(QStringLiteral("na serwerze"));
    const TBackupResult restored = restore();
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    // The server's own document is gone, replaced by the one archived from the local file.
    EXPECT_EQ(documents(), QStringList{QStringLiteral("z jednego komputera")});
}

} // namespace
