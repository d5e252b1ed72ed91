// An office on a Firebird server of the test's own: the set-up script, the users it makes
// working through the program's database module and papyra-cli, and what a user is told
// when a right is missing or the server goes away.

#include "firebird_test_server.h"
#include "storage_test_support.h"

#include "storage/firebird_environment.h"

#include "common/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

struct TScriptRun
{
    int status = -1;
    QString output;
};

// An office on a fresh private server: its folder, the script's run against it, and
// logins through the program's database module.
class TOffice
{
public:
    TOffice() : m_server(m_dir.path())
    {
        if (TFirebirdTestServer::Available() && !m_server.start(&m_failure) && m_failure.isEmpty())
            m_failure = QStringLiteral("the server did not start");
    }

    TScriptRun runScript(const QStringList &args) const
    {
        QProcess script;
        QProcessEnvironment env = m_server.environment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromLatin1(TFirebirdTestServer::kPassword));
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(qEnvironmentVariable("PAPYRA_SOURCE_DIR") + QStringLiteral("/scripts/office-server"), args);
        if (!script.waitForFinished(120000)) {
            script.kill();
            script.waitForFinished();
            return {};
        }
        return {script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1, QString::fromUtf8(script.readAll())};
    }
    // The options that point the script at this office's private server.
    QStringList serverOptions() const
    {
        return {QStringLiteral("--no-system"), QStringLiteral("--server"), m_server.serverName(),
                QStringLiteral("--data-dir"), dataDir(), QStringLiteral("--template"), EmptyDatabaseTemplate(),
                QStringLiteral("--password-file"), passwordFile()};
    }
    QString dataDir() const { return m_dir.file(QStringLiteral("biuro")); }
    QString database() const { return dataDir() + QStringLiteral("/firma.gdb"); }
    QString passwordFile() const { return m_dir.file(QStringLiteral("hasla")); }
    QString passwordOf(const QString &user) const
    {
        QFile f(passwordFile());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (line.section(u' ', 0, 0) == user.toUpper())
                return line.section(u' ', 1);
        }
        return QString();
    }
    // A configuration that logs in as the user.
    std::unique_ptr<TVarkoConfig> login(const QString &user, const QString &password) const
    {
        auto config = std::make_unique<TVarkoConfig>(nullptr, m_dir.file(user + QStringLiteral(".ini")));
        config->setDatabaseUser(user);
        config->setDatabasePassword(password);
        return config;
    }
    // The database module of the user's workstation, pointed at a database of the server.
    std::unique_ptr<TFormsDatabase> workstation(TVarkoConfig &config, const QString &file, TFakeProvider &forms) const
    {
        auto db = std::make_unique<TFormsDatabase>(nullptr, &config, &forms);
        db->setServerName(m_server.serverName());
        db->setDatabaseFile(file);
        return db;
    }

    TTestDir m_dir;
    TFirebirdTestServer m_server;
    QString m_failure;
};

// papyra-cli's configuration on a workstation of the office, as "Konfiguracja programu"
// stores it, for as long as the object lives.
class TWorkstationConfig
{
public:
    TWorkstationConfig(const TOffice &office, const QString &user, const QString &password)
        : m_before(qgetenv("PAPYRA_CONFIG_DIR"))
    {
        qputenv("PAPYRA_CONFIG_DIR", m_dir.path().toUtf8());
        TVarkoConfig config(nullptr, m_dir.file(QStringLiteral("registry.ini")));
        config.setServerName(office.m_server.serverName());
        config.setDatabasePath(office.dataDir());
        config.setDatabaseUser(user);
        config.setDatabasePassword(password);
        m_saved = config.Save();
    }
    ~TWorkstationConfig() { qputenv("PAPYRA_CONFIG_DIR", m_before); }
    bool saved() const { return m_saved; }
    QString dir() const { return m_dir.path(); }

private:
    TTestDir m_dir;
    QByteArray m_before;
    bool m_saved = false;
};

#define REQUIRE_SERVER(office)                                                                                          \
    if (!TFirebirdTestServer::Available())                                                                             \
        SKIP_FOR_MISSING_PACKAGE() << "no Firebird server here (scripts/install-deps installs firebird3.0-server)";                   \
    ASSERT_EQ((office).m_failure, QString())

// Adds a document through the module as the fake form's user types it; the pending error
// after it ("" when none).
QString addDocument(TFormsDatabase &db, TFakeProvider &forms, const QString &description)
{
    TFakeForm *form = forms.add(QStringLiteral("{F-1}"));
    form->m_onShow = [description](TFakeForm &f) { f.m_descriptions[0] = description; };
    db.SetFormIDFilter(QStringLiteral("{F-1}"));
    if (!db.NewDocument())
        return QStringLiteral("not shown");
    return db.TakeError() ? db.ErrorMessage() : QString();
}

TEST(OfficeServer, ScriptSetsTheOfficeUpAndASecondRunChangesNothing)
{
    TOffice office;
    REQUIRE_SERVER(office);
    const QString company = office.m_dir.file(QStringLiteral("ldg_zx/FIRMA1"));
    QStringList args = office.serverOptions();
    args << QStringLiteral("--company") << company << QStringLiteral("anna") << QStringLiteral("bartek");

    const TScriptRun first = office.runScript(args);
    ASSERT_EQ(first.status, 0) << first.output.toStdString();
    EXPECT_TRUE(QFileInfo(office.database()).isFile());
    EXPECT_TRUE(QFileInfo(company + QStringLiteral("/firma.gdb")).isFile());
    // Passwords for the new users, readable by the administrator alone.
    EXPECT_EQ(FileMode(office.passwordFile()), 0600);
    const QString anna = office.passwordOf(QStringLiteral("anna"));
    const QString bartek = office.passwordOf(QStringLiteral("bartek"));
    EXPECT_GE(anna.size(), 12);
    EXPECT_GE(bartek.size(), 12);
    EXPECT_NE(anna, bartek);
    QFile passwords(office.passwordFile());
    ASSERT_TRUE(passwords.open(QIODevice::ReadOnly));
    const QByteArray passwordsBefore = passwords.readAll();
    passwords.close();

    // Every person works in the office database and in the company's own one, and sees
    // what the other stored: rights on the table and on the generator are there.
    TFakeProvider forms;
    auto annaLogin = office.login(QStringLiteral("anna"), anna);
    auto bartekLogin = office.login(QStringLiteral("bartek"), bartek);
    for (const QString &file : {office.database(), company + QStringLiteral("/firma.gdb")}) {
        SCOPED_TRACE(file.toStdString());
        auto annaDb = office.workstation(*annaLogin, file, forms);
        ASSERT_NO_THROW(annaDb->Open());
        EXPECT_EQ(addDocument(*annaDb, forms, U("od Anny")), QString());
        auto bartekDb = office.workstation(*bartekLogin, file, forms);
        ASSERT_NO_THROW(bartekDb->Open());
        EXPECT_EQ(addDocument(*bartekDb, forms, U("od Bartka")), QString());
        EXPECT_EQ(ListedDescriptions(*bartekDb), (QStringList{U("od Anny"), U("od Bartka")}));
    }

    // Again, with the documents in place: nothing is created, no password changes, and
    // both still log in.
    const TScriptRun second = office.runScript(args);
    ASSERT_EQ(second.status, 0) << second.output.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("created"))) << second.output.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("new users"))) << second.output.toStdString();
    ASSERT_TRUE(passwords.open(QIODevice::ReadOnly));
    EXPECT_EQ(passwords.readAll(), passwordsBefore);
    auto annaDb = office.workstation(*annaLogin, office.database(), forms);
    ASSERT_NO_THROW(annaDb->Open());
    annaDb->SetFormIDFilter(QStringLiteral("{F-1}"));
    annaDb->Refresh();
    EXPECT_EQ(ListedDescriptions(*annaDb), (QStringList{U("od Anny"), U("od Bartka")}));

    // A person added later gets the same rights.
    args << QStringLiteral("celina");
    const TScriptRun third = office.runScript(args);
    ASSERT_EQ(third.status, 0) << third.output.toStdString();
    auto celinaLogin = office.login(QStringLiteral("celina"), office.passwordOf(QStringLiteral("celina")));
    auto celinaDb = office.workstation(*celinaLogin, office.database(), forms);
    ASSERT_NO_THROW(celinaDb->Open());
    EXPECT_EQ(addDocument(*celinaDb, forms, U("od Celiny")), QString());
    EXPECT_EQ(office.passwordOf(QStringLiteral("anna")), anna);
}

TEST(OfficeServer, ScriptRefusesWhatItCannotSetUpAndLeavesItAlone)
{
    TOffice office;
    REQUIRE_SERVER(office);
    // A file under the database's name that is no database of the program.
    const QString foreign = office.m_dir.write(QStringLiteral("obca/firma.gdb"), "to nie jest baza danych");
    struct Case
    {
        const char *name;
        QStringList extra;
    };
    const Case cases[] = {
        {"SYSDBA is no person", {QStringLiteral("SYSDBA")}},
        {"a user name with a quote", {QStringLiteral("anna';DROP")}},
        {"a relative folder", {QStringLiteral("--company"), QStringLiteral("firmy/ABC"), QStringLiteral("anna")}},
        {"a file that is no database", {QStringLiteral("--company"), office.m_dir.file(QStringLiteral("obca")), QStringLiteral("anna")}},
        {"an unknown option", {QStringLiteral("--bez-takiej-opcji")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = office.runScript(office.serverOptions() + c.extra);
        EXPECT_NE(run.status, 0) << run.output.toStdString();
        EXPECT_NE(run.status, -1) << "the script did not end";
    }
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("to nie jest baza danych"));
    EXPECT_EQ(office.passwordOf(QStringLiteral("anna")), QString());
}

TEST(OfficeServer, AMissingRightIsNamedInPolish)
{
    TOffice office;
    REQUIRE_SERVER(office);
    const TScriptRun setUp = office.runScript(office.serverOptions());
    ASSERT_EQ(setUp.status, 0) << setUp.output.toStdString();
    // Two people the administrator made by hand: one with rights on the table only, one
    // with none at all.
    QString out;
    ASSERT_TRUE(office.m_server.runSql(office.database(),
                                       QStringLiteral("CREATE USER TABELA PASSWORD 'tabela1' USING PLUGIN Srp;\n"
                                                      "CREATE USER NIKT PASSWORD 'nikt1' USING PLUGIN Srp;\n"
                                                      "GRANT SELECT, INSERT, UPDATE, DELETE ON FORMS TO USER TABELA;\n"
                                                      "COMMIT;\n"),
                                       &out))
        << out.toStdString();

    TFakeProvider forms;
    {
        // No right on the generator: the save says which right is missing on what.
        auto login = office.login(QStringLiteral("tabela"), QStringLiteral("tabela1"));
        auto db = office.workstation(*login, office.database(), forms);
        ASSERT_NO_THROW(db->Open());
        const QString error = addDocument(*db, forms, QStringLiteral("bez numeru"));
        EXPECT_TRUE(error.startsWith(U("Błąd w trakcie zapisywania dokumentu!"))) << error.toStdString();
        EXPECT_TRUE(error.contains(U("prawa użycia (USAGE) generatora SEQ_ID"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("no permission"))) << error.toStdString();
    }
    {
        // No right on the table: opening says so, not that a list could not be read.
        auto login = office.login(QStringLiteral("nikt"), QStringLiteral("nikt1"));
        auto db = office.workstation(*login, office.database(), forms);
        try {
            db->Open();
            ADD_FAILURE() << "a user without rights read the table";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(U("prawa odczytu (SELECT) tabeli FORMS"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(U("listę dokumentów"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("no permission"))) << e.message().toStdString();
        }
    }
    {
        // papyra-cli as the same user: the same message, for db add as for db list.
        const TWorkstationConfig workstation(office, QStringLiteral("nikt"), QStringLiteral("nikt1"));
        ASSERT_TRUE(workstation.saved());
        for (const QStringList &args :
             {QStringList{QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("firma.gdb"), QStringLiteral("--form-id"),
                          QStringLiteral("{F-1}"), QStringLiteral("--category"), QStringLiteral("PIT")},
              QStringList{QStringLiteral("db"), QStringLiteral("list"), QStringLiteral("firma.gdb")}}) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const TCliRun run = RunPapyraCli(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains(U("prawa odczytu (SELECT) tabeli FORMS"))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(U("listę dokumentów"))) << run.err.toStdString();
        }
    }
}

TEST(OfficeServer, AServerThatGoesAwayIsToldInPolish)
{
    TOffice office;
    REQUIRE_SERVER(office);
    const TScriptRun setUp = office.runScript(office.serverOptions() << QStringLiteral("anna"));
    ASSERT_EQ(setUp.status, 0) << setUp.output.toStdString();
    TFakeProvider forms;
    auto login = office.login(QStringLiteral("anna"), office.passwordOf(QStringLiteral("anna")));
    auto db = office.workstation(*login, office.database(), forms);
    ASSERT_NO_THROW(db->Open());
    ASSERT_EQ(addDocument(*db, forms, QStringLiteral("przed awarią")), QString());

    office.m_server.kill();
    const QString lost = U("Połączenie z serwerem bazy danych zostało przerwane");
    const QStringList englishWords{QStringLiteral("connection shutdown"), QStringLiteral("Error reading data"),
                                   QStringLiteral("Error writing data"), QStringLiteral("network request")};
    const QString saveError = addDocument(*db, forms, QStringLiteral("po awarii"));
    EXPECT_TRUE(saveError.startsWith(U("Błąd w trakcie zapisywania dokumentu!"))) << saveError.toStdString();
    EXPECT_TRUE(saveError.contains(lost)) << saveError.toStdString();
    QString listError;
    try {
        db->Refresh();
    } catch (const EDatabaseError &e) {
        listError = e.message();
    }
    EXPECT_TRUE(listError.contains(lost)) << listError.toStdString();
    for (const QString &words : englishWords) {
        EXPECT_FALSE(saveError.contains(words, Qt::CaseInsensitive)) << saveError.toStdString();
        EXPECT_FALSE(listError.contains(words, Qt::CaseInsensitive)) << listError.toStdString();
    }
}

TEST(OfficeServer, CliWorksOnTheConfiguredServer)
{
    TOffice office;
    REQUIRE_SERVER(office);
    const TScriptRun setUp = office.runScript(office.serverOptions() << QStringLiteral("anna"));
    ASSERT_EQ(setUp.status, 0) << setUp.output.toStdString();

    const TWorkstationConfig workstation(office, QStringLiteral("anna"), office.passwordOf(QStringLiteral("anna")));
    ASSERT_TRUE(workstation.saved());

    // A bare name is the configured server's database in the configured folder, as in the
    // program; a full path on that server works too.
    const TCliRun add = RunPapyraCli({QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("firma.gdb"),
                                      QStringLiteral("--form-id"), QStringLiteral("{F-1}"), QStringLiteral("--category"),
                                      QStringLiteral("PIT"), QStringLiteral("--description1"), U("z wiersza poleceń")});
    ASSERT_EQ(add.status, 0) << add.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(workstation.dir() + QStringLiteral("firma.gdb")));
    const TCliRun list = RunPapyraCli({QStringLiteral("db"), QStringLiteral("list"), office.database()});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(U("z wiersza poleceń"))) << list.out.toStdString();
    TFakeProvider forms;
    auto login = office.login(QStringLiteral("anna"), office.passwordOf(QStringLiteral("anna")));
    auto db = office.workstation(*login, office.database(), forms);
    ASSERT_NO_THROW(db->Open());
    db->setDontFilterByCompany(true);
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), QStringList{U("z wiersza poleceń")});

    // A database on the server is the administrator's to make: the reason, and nothing made.
    const TCliRun create = RunPapyraCli({QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("nowa.gdb")});
    EXPECT_EQ(create.status, 1);
    EXPECT_TRUE(create.err.contains(QStringLiteral("scripts/office-server"))) << create.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(office.dataDir() + QStringLiteral("/nowa.gdb")));

    // sql prints the list query and reaches no server: it works with the server gone.
    office.m_server.kill();
    const TCliRun sql = RunPapyraCli({QStringLiteral("db"), QStringLiteral("sql"), QStringLiteral("firma.gdb"),
                                      QStringLiteral("--form-id"), QStringLiteral("{F-1}")});
    ASSERT_EQ(sql.status, 0) << sql.err.toStdString();
    EXPECT_TRUE(sql.out.startsWith(QStringLiteral("SELECT * from Forms\nWHERE\n"))) << sql.out.toStdString();
}

} // namespace
