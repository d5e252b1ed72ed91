// Several processes on one database file, a process killed right after a save, and the
// connection through a Firebird server started by the test.

#include "storage_test_support.h"
#include "firebird_test_server.h"

#include "storage/firebird_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>


namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A child process that is killed when the test ends, whatever happens.
class TChild
{
public:
    explicit TChild(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(PAPYRA_STORAGE_CHILD), args);
    }
    ~TChild() { kill(); }
    // The first line the child prints ("" after the timeout).
    QString firstLine(int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < ms) {
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                break;
            m_process.waitForReadyRead(100);
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // SIGKILL: no clean-up of any kind in the child
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

// A copy of the program's Firebird root whose firebird.conf lines for the given keys are
// replaced.
QString rootWith(const TTestDir &dir, const QString &name, const QStringList &settings)
{
    return FirebirdRootWith(dir.path(), name, settings);
}

TEST(FormsProcesses, TwoProcessesWorkOnOneFile)
{
    TStorageFixture fx;
    auto db = fx.open();
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("rodzic"));

    // While this process holds the database, another one writes to it...
    TChild child({QStringLiteral("save"), fx.databaseFile(), U("z drugiego procesu")});
    bool ok = false;
    const int childID = child.firstLine().toInt(&ok);
    ASSERT_TRUE(ok) << "the second process could not save";
    // ...and this one, still connected, sees it at the next refresh and keeps writing.
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), (QStringList{QStringLiteral("rodzic"), U("z drugiego procesu")}));
    EXPECT_GT(fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("jeszcze jeden")), childID);

    // papyra-cli on the same file at the same time.
    QProcess cli;
    cli.start(QStringLiteral(PAPYRA_CLI), {QStringLiteral("db"), QStringLiteral("list"), fx.databaseFile()});
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).count(u'\n'), 3);
}

TEST(FormsProcesses, SavedDocumentSurvivesTheProcessBeingKilled)
{
    TStorageFixture fx;
    QString line;
    {
        TChild child({QStringLiteral("save"), fx.databaseFile(), QStringLiteral("przetrwa")});
        line = child.firstLine();
        child.kill();
    }
    bool ok = false;
    const int id = line.toInt(&ok);
    ASSERT_TRUE(ok) << line.toStdString();
    auto db = fx.open();
    ASSERT_TRUE(db->DataSet().locate(id));
    EXPECT_EQ(db->DataSet().current().Description1, QStringLiteral("przetrwa"));
    TFormTexts texts;
    ASSERT_TRUE(db->DataSet().readTexts(id, texts));
    EXPECT_EQ(texts.FieldValues, QStringLiteral("1=przetrwa\r\n"));
}

TEST(FormsProcesses, AProcessThatCannotShareGetsAPolishMessage)
{
    TStorageFixture fx;
    TTestDir roots;
    // A process running the engine in its exclusive mode holds the file.
    const QString exclusive = rootWith(roots, QStringLiteral("super"), {QStringLiteral("ServerMode = Super")});
    ASSERT_FALSE(exclusive.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAPYRA_FIREBIRD_ROOT"), exclusive);
    TChild holder({QStringLiteral("hold"), fx.databaseFile()}, env);
    ASSERT_EQ(holder.firstLine(), QStringLiteral("open"));

    TFormsDatabase db(nullptr, fx.m_config.get());
    db.setDatabasePath(fx.m_dir.path());
    try {
        db.Open();
        FAIL() << "opened a database held exclusively by another process";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(U("jest w tej chwili zajęta"))) << e.message().toStdString();
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.NewDocument());
    holder.kill();
    // Once it is gone the file opens normally.
    EXPECT_NO_THROW(db.Open());
    EXPECT_TRUE(db.IsOpen());
}

TEST(FormsServer, DocumentsThroughAFirebirdServer)
{
    REQUIRE_FIREBIRD_SERVER();
    TTestDir dir;
    TFirebirdTestServer firebird(dir.path());
    ASSERT_STARTS(firebird);
    const int port = firebird.port();

    const QString file = dir.file(QStringLiteral("zdalna.gdb"));
    ASSERT_TRUE(CreateDatabaseFromTemplate(file));
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    config.setDatabaseUser(QStringLiteral("sysdba"));
    config.setDatabasePassword(QStringLiteral("bluecrane"));
    {
        TFakeProvider provider;
        TFormsDatabase db(nullptr, &config, &provider);
        db.setServerName(QStringLiteral("127.0.0.1/%1").arg(port));
        db.setDatabaseFile(file);
        EXPECT_EQ(db.ConnectionTarget(), QStringLiteral("127.0.0.1/%1:").arg(port) + file);
        ASSERT_NO_THROW(db.Open());
        TFakeForm *form = provider.add(QStringLiteral("{F-1}"));
        form->m_onShow = [](TFakeForm &f) { f.m_descriptions[0] = U("przez serwer Żółć"); };
        db.SetFormIDFilter(QStringLiteral("{F-1}"));
        ASSERT_TRUE(db.NewDocument());
        EXPECT_FALSE(db.TakeError());
        db.Refresh();
        EXPECT_EQ(ListedDescriptions(db), QStringList{U("przez serwer Żółć")});
    }
    {
        config.setDatabasePassword(QStringLiteral("zle-haslo"));
        TFormsDatabase db(nullptr, &config);
        db.setServerName(QStringLiteral("127.0.0.1/%1").arg(port));
        db.setDatabaseFile(file);
        try {
            db.Open();
            ADD_FAILURE() << "the server accepted a wrong password";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(U("hasła"))) << e.message().toStdString();
        }
    }
    {
        // The server goes away under an open list: the next operations fail with the
        // program's messages, nothing crashes, and the list is left empty.
        config.setDatabasePassword(QStringLiteral("bluecrane"));
        TFakeProvider provider;
        TFormsDatabase db(nullptr, &config, &provider);
        db.setServerName(QStringLiteral("127.0.0.1/%1").arg(port));
        db.setDatabaseFile(file);
        ASSERT_NO_THROW(db.Open());
        TFakeForm *form = provider.add(QStringLiteral("{F-1}"));
        db.SetFormIDFilter(QStringLiteral("{F-1}"));
        ASSERT_EQ(ListedDescriptions(db).size(), 1);
        firebird.kill();
        form->m_onShow = [](TFakeForm &f) { f.m_descriptions[0] = QStringLiteral("po awarii"); };
        db.NewDocument(); // the form was shown; its save failed
        EXPECT_TRUE(db.TakeError());
        try {
            db.Refresh();
            ADD_FAILURE() << "the list was read from a server that is gone";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(U("Błąd zapytania o listę dokumentów"))) << e.message().toStdString();
        }
        EXPECT_EQ(db.DataSet().recordCount(), 0);
    }
}


TEST(FormsServer, ADocumentStoredBeforeTheServerWentAwayIsReportedAsStored)
{
    REQUIRE_FIREBIRD_SERVER();
    TTestDir dir;
    TServerOffice office(dir.path());
    ASSERT_STARTS(office);
    {
        TFakeProvider provider;
        auto db = office.module(&provider);
        ASSERT_NO_THROW(db->Open());
        TFakeForm *form = provider.add(QStringLiteral("{F-1}"));
        form->m_onShow = [](TFakeForm &f) { f.m_descriptions[0] = QStringLiteral("zapisany"); };
        db->SetFormIDFilter(QStringLiteral("{F-1}"));
        // The server goes between the commit and the list read after it.
        db->OnCommitted = [&] { office.firebird.kill(); };
        TNoticeCounter answers; // a question to store it again would be answered No
        EXPECT_TRUE(db->NewDocument());
        EXPECT_EQ(form->m_shown, 1) << "the form came back as if the document were not stored";
        ASSERT_TRUE(db->TakeError());
        EXPECT_TRUE(db->ErrorMessage().startsWith(
            U("Dokument został zapisany, ale nie udało się odświeżyć listy dokumentów.")))
            << db->ErrorMessage().toStdString();
        EXPECT_GT(db->CurrentID(), 0);
    }
    ASSERT_STARTS(office.firebird);
    auto db = office.module();
    ASSERT_NO_THROW(db->Open());
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), QStringList{QStringLiteral("zapisany")});
}

} // namespace
