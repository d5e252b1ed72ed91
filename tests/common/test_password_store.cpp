// Where the configuration keeps the database password: the secret store when one answers
// (a fake one here), else the settings file, the file 0600 in a 0700 folder.

#include "common/configuration.h"
#include "common/password_store.h"
#include "common/registry.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A secret store that is running, or one that does not answer.
class TFakePasswordStore : public IPasswordStore
{
public:
    explicit TFakePasswordStore(bool running) : m_running(running) { SetPasswordStore(this); }
    ~TFakePasswordStore() override { SetPasswordStore(nullptr); }
    TReadResult read(const QString &key, QString &password) override
    {
        ++m_reads;
        if (!m_running)
            return Unavailable;
        if (!m_secrets.contains(key))
            return NotFound;
        password = m_secrets.value(key);
        return Found;
    }
    bool write(const QString &key, const QString &password) override
    {
        if (!m_running)
            return false;
        m_secrets.insert(key, password);
        return true;
    }
    bool m_running;
    int m_reads = 0;
    QMap<QString, QString> m_secrets;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSecret = QStringLiteral("tajne hasło");

// A configuration folder as an older version left it: 0755, registry.ini 0644 with the
// password in plain text.
QString olderStore(const TTestDir &dir)
{
    const QString folder = dir.file(QStringLiteral("Zelto"));
    const QString store = dir.write(QStringLiteral("Zelto/registry.ini"),
                                    QStringLiteral("[Software\\Zelto\\Varko\\Config]\nDatabaseUser=\"anna\"\n"
                                                   "DatabasePassword=\"tajne hasło\"\nServerName=\"serwer\"\n")
                                        .toUtf8());
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(store).constData(), 0644);
    return store;
}

TEST(DatabasePassword, WithASecretStoreTheFileNeverHoldsIt)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("Zelto/registry.ini"));
    TFakePasswordStore secrets(true);
    {
        TVarkoConfig config(nullptr, store);
        config.setDatabasePassword(kSecret);
        config.setServerName(QStringLiteral("serwer"));
        ASSERT_TRUE(config.Save());
    }
    EXPECT_FALSE(fileBytes(store).contains("DatabasePassword")) << fileBytes(store).toStdString();
    EXPECT_TRUE(fileBytes(store).contains("ServerName=\"serwer\""));
    ASSERT_EQ(secrets.m_secrets.size(), 1);
    EXPECT_EQ(secrets.m_secrets.first(), kSecret);

    TVarkoConfig again(nullptr, store);
    EXPECT_EQ(again.DatabasePassword(), kSecret);

    // Another configuration (another configuration folder) has a secret of its own.
    TVarkoConfig other(nullptr, dir.file(QStringLiteral("inna/registry.ini")));
    other.setDatabasePassword(QStringLiteral("inne"));
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(secrets.m_secrets.size(), 2);
    EXPECT_EQ(TVarkoConfig(nullptr, store).DatabasePassword(), kSecret);
}

TEST(DatabasePassword, APasswordAnOlderVersionLeftInTheFileMovesToTheStore)
{
    TTestDir dir;
    const QString store = olderStore(dir);
    TFakePasswordStore secrets(true);
    TVarkoConfig config(nullptr, store);
    EXPECT_EQ(config.DatabasePassword(), kSecret);
    EXPECT_EQ(config.DatabaseUser(), QStringLiteral("anna"));
    EXPECT_FALSE(fileBytes(store).contains("DatabasePassword")) << fileBytes(store).toStdString();
    EXPECT_TRUE(fileBytes(store).contains("ServerName=\"serwer\""));
    ASSERT_EQ(secrets.m_secrets.size(), 1);
    EXPECT_EQ(secrets.m_secrets.first(), kSecret);

    // The store wins over a value written into the file by hand later.
    secrets.m_secrets.first() = QStringLiteral("nowe");
    TVarkoConfig again(nullptr, store);
    EXPECT_EQ(again.DatabasePassword(), QStringLiteral("nowe"));
}

TEST(DatabasePassword, WithoutAStoreTheFileHoldsItForTheOwnerAlone)
{
    struct Case
    {
        const char *name;
        bool withStore; // a store that does not answer, or none at all
    };
    for (const Case c : {Case{"no store", false}, Case{"a store that does not answer", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFakePasswordStore> secrets;
        if (c.withStore)
            secrets = std::make_unique<TFakePasswordStore>(false);
        TTestDir dir;
        const QString store = olderStore(dir);
        {
            // Reading alone already closes what an older version left open.
            TVarkoConfig config(nullptr, store);
            EXPECT_EQ(config.DatabasePassword(), kSecret);
            EXPECT_EQ(FileMode(store), 0600);
            EXPECT_EQ(FileMode(dir.file(QStringLiteral("Zelto"))), 0700);
        }
        ::chmod(QFile::encodeName(store).constData(), 0644);
        ::chmod(QFile::encodeName(dir.file(QStringLiteral("Zelto"))).constData(), 0755);
        {
            TVarkoConfig config(nullptr, store);
            config.setDatabasePassword(QStringLiteral("zmienione"));
            ASSERT_TRUE(config.Save());
        }
        EXPECT_TRUE(fileBytes(store).contains("DatabasePassword=\"zmienione\""));
        EXPECT_EQ(FileMode(store), 0600);
        EXPECT_EQ(FileMode(dir.file(QStringLiteral("Zelto"))), 0700);
        EXPECT_EQ(TVarkoConfig(nullptr, store).DatabasePassword(), QStringLiteral("zmienione"));
        if (secrets)
            EXPECT_GT(secrets->m_reads, 0);
    }
}

TEST(DatabasePassword, AStoreThatDidNotAnswerAtTheStartKeepsItsPassword)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("Zelto/registry.ini"));
    TFakePasswordStore secrets(true);
    {
        TVarkoConfig config(nullptr, store);
        config.setDatabasePassword(kSecret);
        ASSERT_TRUE(config.Save());
    }
    // A start while the store does not answer (a locked keyring nobody unlocked in time):
    // the program runs with the default, and closing it must not put that in place of
    // the real password, neither in the store nor in the file.
    secrets.m_running = false;
    {
        TVarkoConfig config(nullptr, store);
        EXPECT_EQ(config.DatabasePassword(), QStringLiteral("bluecrane"));
        secrets.m_running = true;
        ASSERT_TRUE(config.Save());
    }
    EXPECT_EQ(secrets.m_secrets.first(), kSecret);
    EXPECT_FALSE(fileBytes(store).contains("DatabasePassword")) << fileBytes(store).toStdString();
    EXPECT_EQ(TVarkoConfig(nullptr, store).DatabasePassword(), kSecret);

    // A password the user typed in such a run is theirs, and is kept.
    secrets.m_running = false;
    {
        TVarkoConfig config(nullptr, store);
        config.setDatabasePassword(QStringLiteral("nowe"));
        secrets.m_running = true;
        ASSERT_TRUE(config.Save());
    }
    EXPECT_EQ(secrets.m_secrets.first(), QStringLiteral("nowe"));
}

} // namespace
