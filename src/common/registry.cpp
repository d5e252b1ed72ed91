#include "registry.h"

#include "app_paths.h"
#include "private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <exception>
#include <utility>

namespace {

QString escapeValue(const QString &value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString unescapeValue(const QString &stored)
{
    if (stored.size() < 2 || !stored.startsWith(QLatin1Char('"')) || !stored.endsWith(QLatin1Char('"')))
        return stored;
    QString out;
    const QString inner = stored.mid(1, stored.size() - 2);
    for (int i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c != QLatin1Char('\\') || i + 1 >= inner.size()) {
            out += c;
            continue;
        }
        const QChar n = inner[++i];
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += n;
    }
    return out;
}

} // namespace

TRegistry::TRegistry(const QString &storeFile)
    : m_storeFile(storeFile.isEmpty() ? defaultStoreFile() : storeFile), m_ini(m_storeFile, TIniFile::Utf8)
{
    // The store holds the database user, password and server.
    m_ini.setPrivate(true);
}

QString TRegistry::defaultStoreFile()
{
    return ConfigDir() + QStringLiteral("registry.ini");
}

QString TRegistry::sectionName(const QString &keyPath)
{
    QString s = keyPath.trimmed();
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (s.startsWith(QLatin1Char('\\')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    return s;
}

bool TRegistry::openKeyReadOnly(const QString &keyPath)
{
    closeKey();
    const QFileInfo info(m_storeFile);
    if (!info.exists() || !info.isReadable())
        return false;
    if (!m_ini.load())
        return false;
    for (const Change &c : std::as_const(m_pending))
        apply(m_ini, c);
    const QString section = sectionName(keyPath);
    if (section.isEmpty() || !m_ini.sectionExists(section))
        return false;
    m_section = section;
    m_open = true;
    m_writable = false;
    return true;
}

bool TRegistry::openKey(const QString &keyPath, bool canCreate)
{
    closeKey();
    const QString section = sectionName(keyPath);
    if (section.isEmpty())
        return false;
    const QFileInfo info(m_storeFile);
    if (info.exists()) {
        if (!info.isReadable() || !info.isWritable() || !m_ini.load())
            return false;
    } else {
        if (!MakePrivateDirectory(info.absolutePath()) || !QFileInfo(info.absolutePath()).isWritable())
            return false;
        m_ini.parse(QString());
    }
    // Within a batch the view of the store shows what the batch has changed so far.
    for (const Change &c : std::as_const(m_pending))
        apply(m_ini, c);
    if (!m_ini.sectionExists(section)) {
        if (!canCreate || !change({Change::CreateSection, section, QString(), QString()}))
            return false;
    }
    m_section = section;
    m_open = true;
    m_writable = true;
    return true;
}

void TRegistry::closeKey()
{
    m_open = false;
    m_writable = false;
    m_section.clear();
}

bool TRegistry::keyExists(const QString &keyPath)
{
    TIniFile ini(m_storeFile, TIniFile::Utf8);
    const bool loaded = ini.load();
    for (const Change &c : std::as_const(m_pending))
        apply(ini, c);
    return (loaded || !m_pending.isEmpty()) && ini.sectionExists(sectionName(keyPath));
}

QStringList TRegistry::valueNames() const
{
    return m_open ? m_ini.keys(m_section) : QStringList();
}

bool TRegistry::valueExists(const QString &name) const
{
    return m_open && m_ini.valueExists(m_section, name);
}

bool TRegistry::readString(const QString &name, QString &value) const
{
    if (!valueExists(name))
        return false;
    value = unescapeValue(m_ini.readString(m_section, name));
    return true;
}

QString TRegistry::readString(const QString &name) const
{
    QString v;
    readString(name, v);
    return v;
}

bool TRegistry::writeString(const QString &name, const QString &value)
{
    if (!m_open || !m_writable || name.trimmed().isEmpty())
        return false;
    return change({Change::Set, m_section, name, escapeValue(value)});
}

bool TRegistry::deleteValue(const QString &name)
{
    if (!m_open || !m_writable)
        return false;
    return change({Change::Delete, m_section, name, QString()});
}

void TRegistry::apply(TIniFile &ini, const Change &change)
{
    switch (change.kind) {
    case Change::CreateSection:
        // An empty section: TIniFile makes a section only by writing into it.
        if (!ini.sectionExists(change.section)) {
            ini.writeString(change.section, QStringLiteral("@"), QString());
            ini.deleteKey(change.section, QStringLiteral("@"));
        }
        break;
    case Change::Set:
        ini.writeString(change.section, change.name, change.value);
        break;
    case Change::Delete:
        ini.deleteKey(change.section, change.name);
        break;
    }
}

bool TRegistry::change(const Change &change)
{
    m_pending.append(change);
    apply(m_ini, change);
    return inBatch() || store();
}

bool TRegistry::store()
{
    if (m_pending.isEmpty())
        return true;
    // Instances of the program sharing the configuration directory take turns between
    // reading the store and replacing it. One that holds the lock too long (hung) is not
    // waited for: the user's settings are written anyway rather than lost.
    QLockFile lock(m_storeFile + QStringLiteral(".lock"));
    lock.tryLock(2000);

    // Read again and change only what this object changed, so values another instance
    // wrote since this one read the store are kept. A store that exists but cannot be read
    // is never written over: that would lose every value this object did not set.
    TIniFile fresh(m_storeFile, TIniFile::Utf8);
    fresh.setPrivate(true);
    bool ok = !QFileInfo::exists(m_storeFile) || fresh.load();
    if (ok) {
        for (const Change &c : std::as_const(m_pending))
            apply(fresh, c);
        ok = fresh.save();
    }
    m_pending.clear();
    if (ok)
        m_ini = fresh;
    else
        discard(0);
    return ok;
}

void TRegistry::discard(qsizetype from)
{
    m_pending.resize(from);
    if (!QFileInfo::exists(m_storeFile) || !m_ini.load())
        m_ini.parse(QString());
    for (const Change &c : std::as_const(m_pending))
        apply(m_ini, c);
}

TRegistry::Batch::Batch(TRegistry &registry)
    : m_registry(registry), m_firstChange(registry.m_pending.size()), m_exceptionsAtStart(std::uncaught_exceptions())
{
    ++m_registry.m_batchDepth;
}

TRegistry::Batch::~Batch()
{
    if (m_ended)
        return;
    if (std::uncaught_exceptions() > m_exceptionsAtStart) {
        // Left by an exception: the work it belongs to was not finished, so none of its
        // changes may reach the file.
        m_ended = true;
        --m_registry.m_batchDepth;
        m_registry.discard(m_firstChange);
        return;
    }
    commit();
}

bool TRegistry::Batch::commit()
{
    if (m_ended)
        return true;
    m_ended = true;
    if (--m_registry.m_batchDepth > 0)
        return true;
    return m_registry.store();
}
