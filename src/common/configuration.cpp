#include "configuration.h"

#include "app_paths.h"
#include "component_saver.h"
#include "password_store.h"
#include "private_files.h"
#include "registry.h"

#include <QFile>
#include <QFileInfo>

namespace {

TVarkoConfig *g_config = nullptr;

const QString kPasswordValue = QStringLiteral("DatabasePassword");

// The password as registry.ini holds it (older versions kept it there, and it stays there
// while no secret store answers); false when it is not there.
bool readFilePassword(const QString &storeFile, QString &password)
{
    TRegistry registry(storeFile);
    if (!registry.openKeyReadOnly(TVarkoConfig::registryKey()))
        return false;
    for (const QString &name : registry.valueNames()) {
        if (name.compare(kPasswordValue, Qt::CaseInsensitive) == 0)
            return registry.readString(name, password);
    }
    return false;
}

// Takes the password out of the settings file.
bool removeFilePassword(const QString &storeFile)
{
    TRegistry registry(storeFile);
    TRegistry::Batch batch(registry);
    if (!registry.openKey(TVarkoConfig::registryKey(), true))
        return false;
    for (const QString &name : registry.valueNames()) {
        if (name.compare(kPasswordValue, Qt::CaseInsensitive) == 0)
            registry.deleteValue(name);
    }
    registry.closeKey();
    return batch.commit();
}

// A password in the settings file is the user's alone: the file 0600 and the folder that
// holds it 0700, also when an older version left them open to others.
void keepFilePrivate(const QString &storeFile)
{
    const QFileInfo info(storeFile);
    if (!info.isFile())
        return;
    QFile::setPermissions(storeFile, kPrivateFileMode);
    RestrictDirectoryToOwner(info.absolutePath());
}

} // namespace

TVarkoConfig *VarkoConfig()
{
    return g_config;
}

void SetVarkoConfig(TVarkoConfig *config)
{
    g_config = config;
}

QString TVarkoConfig::defaultLDGPath()
{
    return HomeDir() + QStringLiteral("ldg_zx");
}

TVarkoConfig::TVarkoConfig(QObject *owner, const QString &storeFile)
    : QObject(owner), m_saver(new TComponentSaver(this))
{
    m_saver->setStoreFile(storeFile);
    m_saver->setComponent(this);
    m_saver->setSaveComponentName(false);
    m_saver->setRegistryKey(registryKey());
    m_databaseCommon = true;
    if (m_databaseUser.isEmpty())
        m_databaseUser = QStringLiteral("sysdba");
    if (m_databasePassword.isEmpty())
        m_databasePassword = QStringLiteral("bluecrane");
    Load();
}

void TVarkoConfig::applyEmptyDefaults()
{
    if (m_ldgPath.isEmpty())
        m_ldgPath = defaultLDGPath();
    if (m_databasePath.isEmpty())
        m_databasePath = DefaultDatabaseDir();
    if (m_ldgpl == 0)
        m_ldgpl = 1;
}

bool TVarkoConfig::Load()
{
    // The defaults stand for absent and empty stored values alike, on every load.
    const bool loaded = m_saver->LoadFromRegistry();
    if (loaded)
        loadPassword();
    applyEmptyDefaults();
    return loaded;
}

bool TVarkoConfig::Save()
{
    // The password goes to the secret store when it takes it, and then not into the file;
    // otherwise into the file with the rest, in the same replace.
    IPasswordStore *store = PasswordStore();
    // A store that did not answer at the start may hold the real password: the default
    // shown meanwhile must not be written over it, unless the user typed a new one.
    const bool unknown = !m_passwordKnown && m_databasePassword == m_passwordAsLoaded;
    const bool inStore = !unknown && store && store->write(passwordKey(), m_databasePassword);
    m_saver->setExcludedProperties(inStore || unknown ? QStringList{kPasswordValue} : QStringList());
    const bool saved = m_saver->SaveToRegistry();
    m_saver->setExcludedProperties({});
    const QString file = storeFile();
    if (inStore) {
        QString left;
        if (readFilePassword(file, left))
            removeFilePassword(file);
    } else {
        keepFilePrivate(file);
    }
    return saved;
}

QString TVarkoConfig::storeFile() const
{
    return m_saver->storeFile().isEmpty() ? TRegistry::defaultStoreFile() : m_saver->storeFile();
}

QString TVarkoConfig::passwordKey() const
{
    // One secret per configuration: a second configuration (another PAPYRA_CONFIG_DIR)
    // never reads this one's password.
    return QStringLiteral("DatabasePassword:") + QFileInfo(storeFile()).absoluteFilePath();
}

void TVarkoConfig::loadPassword()
{
    const QString file = storeFile();
    QString inFile;
    const bool fileHasIt = readFilePassword(file, inFile);
    IPasswordStore *store = PasswordStore();
    QString stored;
    const IPasswordStore::TReadResult result = store ? store->read(passwordKey(), stored) : IPasswordStore::Unavailable;
    m_passwordKnown = result != IPasswordStore::Unavailable || !store || fileHasIt;
    m_passwordAsLoaded = fileHasIt ? inFile : m_databasePassword;
    if (result == IPasswordStore::Found) {
        m_databasePassword = stored;
        // What an older version left in the file goes now that the store holds it.
        if (fileHasIt)
            removeFilePassword(file);
        return;
    }
    if (!fileHasIt)
        return;
    m_databasePassword = inFile;
    if (result == IPasswordStore::NotFound && store->write(passwordKey(), inFile))
        removeFilePassword(file);
    else
        keepFilePrivate(file);
}

void TVarkoConfig::SelectCompanyDirectory(const QString &directory)
{
    m_companyDirectory = directory;
    if (OnSelectDirectory)
        OnSelectDirectory();
}
