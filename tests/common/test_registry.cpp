/*
 * Tests the registry store and the ini file as whole-file replaces: a save or an outermost batch
 * writes a complete new file that takes the old one's place, and TStoreWatch counts these replaces
 * separately from writes made in place. The cases check four things. A configuration save lands as
 * exactly one replace. Nested batches hold changes in memory until the outermost one ends. Values
 * another instance wrote between this one's read and its save survive. A save stopped by an
 * exception or by a file-size limit leaves the earlier bytes untouched. The helpers reopen the
 * store through a new TRegistry each time, so the assertions see the file rather than an open
 * instance's view.
 */
#include "common/component_saver.h"
#include "common/configuration.h"
#include "common/ini_file.h"
#include "common/registry.h"
#include "common/user_interface.h"
#include "store_watch.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

namespace registrytest {

// A component with one property that throws while armed, to stop a save half-way.
// Published names sort as Alpha, Beta, Gamma, Omega, Zeta.
class TFragile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Alpha MEMBER alpha)
    Q_PROPERTY(QString Beta MEMBER beta)
    Q_PROPERTY(QString Gamma READ gamma WRITE setGamma)
    Q_PROPERTY(QString Omega MEMBER omega)
    Q_PROPERTY(QString Zeta MEMBER zeta)

public:
    QString alpha, beta, gammaValue, omega, zeta;
    // When set, reading Gamma throws. Alpha and Beta sort before Gamma and Omega and Zeta after
    // it, so a save that reads the properties in that order stops with some values already
    // gathered and others not.
    bool throwOnGamma = false;
    QString gamma() const
    {
        if (throwOnGamma)
            throw std::runtime_error("property cannot be read");
        return gammaValue;
    }
    void setGamma(const QString &v) { gammaValue = v; }
};

} // namespace registrytest

using registrytest::TFragile;

namespace {

// The store's file name inside each test's temporary directory; the directory listings and
// TStoreWatch are checked against it.
const QString kStoreName = QStringLiteral("registry.ini");

// While it lives, no file of the process may grow past `bytes`: a write beyond fails with
// EFBIG, which is how a full disk or quota looks to the store, for root as well.
class TFileSizeLimit
{
public:
    // SIGXFSZ is ignored first: by default a write past RLIMIT_FSIZE kills the process with that
    // signal, but with the signal ignored the write fails with EFBIG instead. Only the soft limit
    // is lowered, so the kept hard limit lets the destructor raise it back.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        // ok() reports whether the lower limit took effect; each test asserts it before relying on
        // a write to fail.
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is restored before the signal handler, so once the handler is back no write can
    // still exceed the lowered limit.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, because each copy would restore the limit and the handler again when
    // destroyed.
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// A missing or unreadable file reads as an empty array, which matches an empty "before" meaning
// that no store existed.
QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads one value through a new TRegistry, so a batch still open elsewhere does not affect the
// result. A missing key yields "<no key>", so the comparison fails visibly instead of matching an
// empty value.
QString storedValue(const QString &store, const QString &key, const QString &name)
{
    TRegistry reg(store);
    return reg.openKeyReadOnly(key) ? reg.readString(name) : QStringLiteral("<no key>");
}

// True only when both the key and the value exist in the file.
bool isStored(const QString &store, const QString &key, const QString &name)
{
    TRegistry reg(store);
    return reg.openKeyReadOnly(key) && reg.valueExists(name);
}

} // namespace

// Three starting states are covered: no file, a file holding only another key, and a file whose
// key already has values. In each, one Save must give exactly one replace and no in-place write.
TEST(RegistryStore, AConfigurationSaveReplacesTheStoreOnceWithEveryValue)
{
    const QByteArray other = "[Software\\Zelto\\Varko\\Sumator]\r\nLeft=\"10\"\r\n";
    struct Case
    {
        const char *name;
        QByteArray before; // empty: no store yet
    };
    const Case cases[] = {
        {"no store yet", QByteArray()},
        {"another key only", other},
        {"old values in the key", other + "[Software\\Zelto\\Varko\\Config]\r\nSortBy=\"2\"\r\nLDGPL=\"3\"\r\nServerName=\"stary\"\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir dir;
        // dir.file only names the path, leaving the file absent; dir.write creates the file with
        // the given bytes.
        const QString store = c.before.isEmpty() ? dir.file(kStoreName) : dir.write(kStoreName, c.before);
        TVarkoConfig config(nullptr, store);
        config.setLDGPath(QStringLiteral("/dane/księgi"));
        config.setLDGPL(4);
        config.setSortBy(1);
        config.setServerName(QStringLiteral("serwer"));
        config.setUseLDGZX(true);
        config.setDatabaseCommon(false);
        // The quotes and non-ASCII letters check that quoting and UTF-8 survive the round trip.
        config.setDatabasePassword(QStringLiteral("hasło \"zażółć\""));

        // The watch starts only now, so it counts what Save does and not the earlier setup.
        TStoreWatch watch(dir.path(), kStoreName);
        ASSERT_TRUE(watch.ok());
        ASSERT_TRUE(config.Save());
        EXPECT_EQ(watch.replaces(), 1);
        EXPECT_EQ(watch.inPlaceWrites(), 0);
        // Nothing is left beside the store: no temporary file, no lock.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kStoreName});

        // A second configuration loaded from the file must report the same value for every listed
        // property, including ones left at their initial values here.
        TVarkoConfig again(nullptr, store);
        for (const char *property : {"LDGPath", "LDGPL", "SortBy", "ServerName", "UseLDGZX", "DatabaseCommon", "DatabasePassword",
                                     "DatabaseUser", "DatabasePath", "ConfirmCancelDocument", "Oktan2KPath"})
            EXPECT_EQ(again.property(property), config.property(property)) << property;
        // The key that existed before the save must still hold its value afterwards.
        if (!c.before.isEmpty()) {
            EXPECT_EQ(storedValue(store, QStringLiteral("Software\\Zelto\\Varko\\Sumator"), QStringLiteral("Left")), QStringLiteral("10"));
        }
        // The store keeps the encoding it has always had: UTF-8 text.
        EXPECT_TRUE(readBytes(store).contains(QStringLiteral("LDGPath=\"/dane/księgi\"").toUtf8()));
    }
}

// Outside a batch each write is one replace. Inside nested batches the changes stay in memory, and
// the file is replaced once, when the outermost batch ends.
TEST(RegistryStore, BatchedWritesReachTheStoreWhenTheOutermostBatchEnds)
{
    TTestDir dir;
    const QString store = dir.file(kStoreName);
    const QString key = QStringLiteral("Software\\Zelto\\Varko\\Backup");
    TRegistry reg(store);
    ASSERT_TRUE(reg.openKey(key, true)); // creates the store with the empty key
    TStoreWatch watch(dir.path(), kStoreName);
    ASSERT_TRUE(watch.ok());

    // Outside a batch every value is its own replace, as before.
    EXPECT_TRUE(reg.writeString(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(reg.writeString(QStringLiteral("B"), QStringLiteral("2")));
    // Two writes gave two replaces: A=1 and B=2 each replaced the file on its own.
    EXPECT_EQ(watch.replaces(), 2);
    EXPECT_EQ(storedValue(store, key, QStringLiteral("B")), QStringLiteral("2"));

    {
        TRegistry::Batch outer(reg);
        EXPECT_TRUE(reg.writeString(QStringLiteral("A"), QStringLiteral("10")));
        {
            TRegistry::Batch inner(reg);
            EXPECT_TRUE(reg.writeString(QStringLiteral("C"), QStringLiteral("30")));
            EXPECT_TRUE(reg.deleteValue(QStringLiteral("B")));
            // Committing the inner batch writes nothing to the file; its changes join the outer
            // batch, as the replace count, still 2, shows below.
            EXPECT_TRUE(inner.commit());
        }
        // The batch reads its own changes, the file does not have them yet.
        EXPECT_EQ(reg.readString(QStringLiteral("A")), QStringLiteral("10"));
        EXPECT_FALSE(reg.valueExists(QStringLiteral("B")));
        EXPECT_EQ(watch.replaces(), 2);
        EXPECT_EQ(storedValue(store, key, QStringLiteral("A")), QStringLiteral("1"));
        EXPECT_TRUE(isStored(store, key, QStringLiteral("B")));
        EXPECT_TRUE(outer.commit());
    }
    // One more replace carries all three changes made in both batches.
    EXPECT_EQ(watch.replaces(), 3);
    EXPECT_EQ(watch.inPlaceWrites(), 0);
    EXPECT_EQ(storedValue(store, key, QStringLiteral("A")), QStringLiteral("10"));
    EXPECT_EQ(storedValue(store, key, QStringLiteral("C")), QStringLiteral("30"));
    EXPECT_FALSE(isStored(store, key, QStringLiteral("B")));

    // A batch that ends without a commit() call stores its changes too; one without
    // changes writes nothing.
    {
        TRegistry::Batch batch(reg);
        reg.writeString(QStringLiteral("D"), QStringLiteral("40"));
    }
    { TRegistry::Batch empty(reg); }
    // The empty batch added no replace, so the count went from 3 to 4 only for D.
    EXPECT_EQ(watch.replaces(), 4);
    EXPECT_EQ(storedValue(store, key, QStringLiteral("D")), QStringLiteral("40"));
}

// A save merges its own changes into the file as it stands at save time instead of writing back
// the snapshot it read at construction. Values another TRegistry added, changed or deleted in
// between stay as that instance left them.
TEST(RegistryStore, ValuesAnotherInstanceWroteMeanwhileSurvive)
{
    const QString configKey = TVarkoConfig::registryKey();
    const QString placeKey = QStringLiteral("Software\\Zelto\\Varko\\Sumator");
    TTestDir dir;
    const QString store = dir.write(kStoreName, "[Software\\Zelto\\Varko\\Config]\r\nSortBy=\"2\"\r\nLegacy=\"stare\"\r\n"
                                                "[Software\\Zelto\\Varko\\Sumator]\r\nLeft=\"5\"\r\nTop=\"6\"\r\n");
    TVarkoConfig mine(nullptr, store); // reads the store now
    mine.setSortBy(1);

    // The other instance, between this one's read and its save: a new value in the
    // configuration key, a changed and a deleted value in another key, a removed value
    // this instance never stores.
    TRegistry theirs(store);
    ASSERT_TRUE(theirs.openKey(configKey, true));
    ASSERT_TRUE(theirs.writeString(QStringLiteral("NewerSetting"), QStringLiteral("nowe")));
    ASSERT_TRUE(theirs.deleteValue(QStringLiteral("Legacy")));
    ASSERT_TRUE(theirs.openKey(placeKey, false));
    ASSERT_TRUE(theirs.writeString(QStringLiteral("Left"), QStringLiteral("50")));
    ASSERT_TRUE(theirs.deleteValue(QStringLiteral("Top")));

    // Only SortBy was changed here, and only SortBy may differ from what theirs left in the file.
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(storedValue(store, configKey, QStringLiteral("SortBy")), QStringLiteral("1"));
    EXPECT_EQ(storedValue(store, configKey, QStringLiteral("NewerSetting")), QStringLiteral("nowe"));
    EXPECT_FALSE(isStored(store, configKey, QStringLiteral("Legacy")));
    EXPECT_EQ(storedValue(store, placeKey, QStringLiteral("Left")), QStringLiteral("50"));
    EXPECT_FALSE(isStored(store, placeKey, QStringLiteral("Top")));

    // The same inside one batch: the other instance writes while the batch is open.
    TRegistry batched(store);
    ASSERT_TRUE(batched.openKey(placeKey, false));
    {
        TRegistry::Batch batch(batched);
        batched.writeString(QStringLiteral("Width"), QStringLiteral("300"));
        // theirs writes straight to the file while the batch is open; the replace at commit must
        // keep Height.
        ASSERT_TRUE(theirs.writeString(QStringLiteral("Height"), QStringLiteral("200")));
        batched.writeString(QStringLiteral("Left"), QStringLiteral("7"));
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(storedValue(store, placeKey, QStringLiteral("Height")), QStringLiteral("200"));
    EXPECT_EQ(storedValue(store, placeKey, QStringLiteral("Width")), QStringLiteral("300"));
    EXPECT_EQ(storedValue(store, placeKey, QStringLiteral("Left")), QStringLiteral("7"));
    EXPECT_EQ(storedValue(store, configKey, QStringLiteral("NewerSetting")), QStringLiteral("nowe"));
}

// An exception thrown while values are gathered must leave the file byte for byte as it was, or
// absent if it was absent, with no extra file beside it. The same saver must then succeed once the
// property can be read.
TEST(RegistryStore, ASaveStoppedHalfWayLeavesThePreviousFileWhole)
{
    const QString key = QStringLiteral("Software\\Zelto\\Test");
    struct Case
    {
        const char *name;
        QByteArray before; // empty: no store yet
    };
    const Case cases[] = {
        {"no store yet", QByteArray()},
        {"no key yet", "[Other]\r\nX=\"1\"\r\n"},
        {"previous values", "[Software\\Zelto\\Test]\r\nAlpha=\"a0\"\r\nBeta=\"b0\"\r\nGamma=\"g0\"\r\nZeta=\"z0\"\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir dir;
        const QString store = c.before.isEmpty() ? dir.file(kStoreName) : dir.write(kStoreName, c.before);
        TFragile component;
        component.alpha = QStringLiteral("a1");
        component.beta = QStringLiteral("b1");
        component.gammaValue = QStringLiteral("g1");
        component.zeta = QStringLiteral("z1");
        component.throwOnGamma = true;
        TComponentSaver saver;
        saver.setStoreFile(store);
        saver.setComponent(&component);
        saver.setSaveComponentName(false);
        saver.setRegistryKey(key);

        // The exception from Gamma leaves SaveToRegistry; it is not turned into a false return.
        EXPECT_THROW(saver.SaveToRegistry(), std::runtime_error);
        EXPECT_EQ(QFile::exists(store), !c.before.isEmpty());
        EXPECT_EQ(readBytes(store), c.before);
        // Zero files when no store existed, otherwise only the store: the abandoned save leaves
        // nothing behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.before.isEmpty() ? 0 : 1);

        // The same saver, once the property reads again, stores everything.
        component.throwOnGamma = false;
        ASSERT_TRUE(saver.SaveToRegistry());
        EXPECT_EQ(storedValue(store, key, QStringLiteral("Alpha")), QStringLiteral("a1"));
        EXPECT_EQ(storedValue(store, key, QStringLiteral("Gamma")), QStringLiteral("g1"));
        EXPECT_EQ(storedValue(store, key, QStringLiteral("Zeta")), QStringLiteral("z1"));
    }
    // No message box was shown for the exception; it reached the caller only.
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

// A write failure caused by the size limit is reported by one error box while SaveToRegistry still
// returns true. The file keeps its old bytes and nothing is left beside it.
TEST(RegistryStore, ASaveThatCannotBeWrittenLeavesThePreviousFileWhole)
{
    const QString key = QStringLiteral("Software\\Zelto\\Test");
    TTestDir dir;
    const QByteArray before = "[Software\\Zelto\\Test]\r\nAlpha=\"a0\"\r\nBeta=\"b0\"\r\nZeta=\"z0\"\r\n";
    const QString store = dir.write(kStoreName, before);
    TFragile component;
    component.alpha = QStringLiteral("a1");
    component.beta = QStringLiteral("b1");
    component.gammaValue = QStringLiteral("g1");
    component.zeta = QString(4000, QLatin1Char('z')); // the last value cannot fit
    TComponentSaver saver;
    saver.setStoreFile(store);
    saver.setComponent(&component);
    saver.setSaveComponentName(false);
    saver.setRegistryKey(key);
    {
        // Room for the small values, not for the big one.
        TFileSizeLimit limit(rlim_t(before.size() + 200));
        ASSERT_TRUE(limit.ok());
        EXPECT_TRUE(saver.SaveToRegistry()); // the key opened: the failure is reported by a box
    }
    EXPECT_EQ(readBytes(store), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kStoreName});
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkError);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Write error!"));

    // The registry that failed shows the file as it is, not what it could not write.
    TRegistry reg(store);
    ASSERT_TRUE(reg.openKey(key, false));
    {
        TFileSizeLimit limit(rlim_t(before.size() + 200));
        ASSERT_TRUE(limit.ok());
        TRegistry::Batch batch(reg);
        reg.writeString(QStringLiteral("Alpha"), component.zeta);
        // Under the same limit, the batch's commit fails and returns false, and the registry's own
        // read below gives back a0 rather than the value it could not write.
        EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(reg.readString(QStringLiteral("Alpha")), QStringLiteral("a0"));
    EXPECT_EQ(readBytes(store), before);
}

// Under the size limit TIniFile::save returns false and leaves the old bytes. A later save, with
// room again, writes the in-memory changes that the failed save kept.
TEST(IniFile, AWriteCutShortKeepsThePreviousFile)
{
    TTestDir dir;
    const QByteArray before = "[Okno]\r\nLeft=10\r\n";
    const QString name = dir.write(QStringLiteral("zeltovarko.ini"), before);
    TIniFile ini(name);
    ASSERT_TRUE(ini.load());
    ini.writeString(QStringLiteral("Okno"), QStringLiteral("Left"), QStringLiteral("20"));
    ini.writeString(QStringLiteral("Okno"), QStringLiteral("Notatka"), QString(4000, QLatin1Char('x')));
    {
        TFileSizeLimit limit(rlim_t(before.size() + 100));
        ASSERT_TRUE(limit.ok());
        // 4000 characters against a limit of before.size()+100 bytes, so this save cannot
        // complete.
        EXPECT_FALSE(ini.save());
    }
    EXPECT_EQ(readBytes(name), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zeltovarko.ini")});
    // The failed save did not discard the pending changes, so this save writes both of them.
    EXPECT_TRUE(ini.save()); // with room again
    EXPECT_TRUE(readBytes(name).startsWith("[Okno]\r\nLeft=20\r\nNotatka=xxx"));
}

// An exception that leaves an inner batch's scope drops only the inner changes. The outer write
// A=1 stays, while the inner B=1 and the deletion of A are undone.
TEST(RegistryStore, AnInnerBatchLeftByAnExceptionDropsOnlyItsOwnChanges)
{
    TTestDir dir;
    const QString store = dir.write(kStoreName, "[K]\r\nA=\"0\"\r\nB=\"0\"\r\n");
    TRegistry reg(store);
    ASSERT_TRUE(reg.openKey(QStringLiteral("K"), false));
    {
        TRegistry::Batch outer(reg);
        reg.writeString(QStringLiteral("A"), QStringLiteral("1"));
        try {
            TRegistry::Batch inner(reg);
            reg.writeString(QStringLiteral("B"), QStringLiteral("1"));
            reg.deleteValue(QStringLiteral("A"));
            throw std::runtime_error("stopped");
        } catch (const std::runtime_error &) {
        }
        // The view of the store is back to what the outer batch alone changed.
        EXPECT_EQ(reg.readString(QStringLiteral("A")), QStringLiteral("1"));
        EXPECT_EQ(reg.readString(QStringLiteral("B")), QStringLiteral("0"));
        EXPECT_TRUE(outer.commit());
    }
    // Only A=1 reaches the file; B keeps its original 0.
    EXPECT_EQ(storedValue(store, QStringLiteral("K"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(storedValue(store, QStringLiteral("K"), QStringLiteral("B")), QStringLiteral("0"));
}

#include "test_registry.moc"
