/*
 * Finds installed files and reads the version they report. Setting a new name on TfwVersionInfo
 * clears all its texts, then tries each source in turn and stops at the first that answers: a
 * version note beside the given name or the real file, then a version in the real or given name,
 * then Qt plugin metadata. TFileVersionChecker owns one TfwVersionInfo. Its setFileName resolves
 * or locates the file, the required version is set next, and Check then fills Missing,
 * CurrentVersion and VersionOk. CheckFile runs that sequence once on a temporary checker and turns
 * the outcome into a problem text.
 */
#include "file_version.h"

#include "common/app_paths.h"
#include "common/ini_file.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QRegularExpression>

namespace {

// Either separator counts, so a name written with backslashes is taken as a path rather than
// searched for.
bool hasDirectoryPart(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

QString bareName(const QString &name)
{
    // Only the text after the last slash is kept; with no slash lastIndexOf gives -1, so the whole
    // name stays, e.g. "lib/libz.so.1" gives "libz.so.1".
    const QString p = ToLinuxPath(name);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isExistingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// One dotted part as a whole number; anything else counts as 0.
qlonglong versionPart(const QStringList &parts, int index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    // Surrounding spaces are ignored, but any other character makes the part 0, e.g. " 4 " gives 4
    // and "4rc1" gives 0.
    const qlonglong value = parts[index].trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// ---- TfwVersionInfo ----

TfwVersionInfo::TfwVersionInfo(QObject *owner)
    : QObject(owner)
{
}

void TfwVersionInfo::setFileName(const QString &fileName)
{
    // Because the same name is ignored, a replaced file is not reread here; Check works around
    // this.
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    load();
}

void TfwVersionInfo::clear()
{
    m_companyName.clear();
    m_fileDescription.clear();
    m_fileVersion.clear();
    m_internalName.clear();
    m_legalCopyright.clear();
    m_legalTrademarks.clear();
    m_originalFileName.clear();
    m_productName.clear();
    m_productVersion.clear();
    m_comments.clear();
    m_hasVersionInfo = false;
}

void TfwVersionInfo::load()
{
    // Clearing first means a file that yields nothing leaves HasVersionInfo false and every text
    // empty, not values left from the previous file.
    clear();
    if (m_fileName.trimmed().isEmpty())
        return;
    const QString path = ResolvePath(m_fileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    // Links are followed so that the name carrying the full version is the one read; the
    // note may sit beside the link or beside the real file.
    const QString real = info.canonicalFilePath();
    // The note beside the name as given is tried before the one beside the real file. A note that
    // has the section ends the search, even if its FileVersion is empty.
    if (loadVersionNote(path + QStringLiteral(".version")) || loadVersionNote(real + QStringLiteral(".version")))
        return;

    // The resolved name is tried first; the given name is used only when the real file's own name
    // carries no version.
    QString version = VersionFromFileName(real);
    if (version.isEmpty())
        version = VersionFromFileName(path);
    if (version.isEmpty()) {
        // Its result is ignored: on failure the object stays cleared, with HasVersionInfo false.
        loadPluginNote(real);
        return;
    }
    // A version taken from a name fills only the two version texts and the two names; company,
    // description and the rest stay empty.
    m_fileVersion = version;
    m_productVersion = version;
    m_internalName = info.fileName();
    m_originalFileName = QFileInfo(real).fileName();
    m_hasVersionInfo = true;
}

bool TfwVersionInfo::loadVersionNote(const QString &noteFile)
{
    if (!QFileInfo(noteFile).isFile())
        return false;
    TIniFile note(noteFile);
    const QString section = QStringLiteral("StringFileInfo");
    // A note that cannot be loaded or lacks the section is treated as absent, so load moves on to
    // the next source.
    if (!note.load() || !note.sectionExists(section))
        return false;
    const auto read = [&](const char *key) { return note.readString(section, QString::fromLatin1(key)); };
    m_companyName = read("CompanyName");
    m_fileDescription = read("FileDescription");
    m_fileVersion = read("FileVersion");
    m_internalName = read("InternalName");
    m_legalCopyright = read("LegalCopyright");
    m_legalTrademarks = read("LegalTrademarks");
    m_originalFileName = read("OriginalFileName");
    m_productName = read("ProductName");
    m_productVersion = read("ProductVersion");
    m_comments = read("Comments");
    m_hasVersionInfo = true;
    return true;
}

bool TfwVersionInfo::loadPluginNote(const QString &file)
{
    // Qt plugins carry no version in their names but say which Qt they were built for;
    // the note is read from the file without loading it.
    if (!QLibrary::isLibrary(file))
        return false;
    const QJsonObject meta = QPluginLoader(file).metaData();
    const QJsonValue version = meta.value(QStringLiteral("version"));
    if (!version.isDouble())
        return false;
    const int v = version.toInt();
    // The packed number holds major, minor and patch in successive bytes, e.g. 0x060402 gives
    // "6.4.2".
    m_fileVersion = QStringLiteral("%1.%2.%3").arg((v >> 16) & 0xff).arg((v >> 8) & 0xff).arg(v & 0xff);
    m_productVersion = m_fileVersion;
    // The plugin's class name becomes the description, which FileVersionStr puts in front of the
    // version.
    m_fileDescription = meta.value(QStringLiteral("className")).toString();
    m_internalName = QFileInfo(m_fileName).fileName();
    m_originalFileName = QFileInfo(file).fileName();
    m_productName = QStringLiteral("Qt");
    m_hasVersionInfo = true;
    return true;
}

QString TfwVersionInfo::VersionFromFileName(const QString &fileName)
{
    // Only digits and dots directly after ".so." at the end of the name match, e.g.
    // "libfoo.so.1.2.3" gives "1.2.3", while "libfoo.so" and "libfoo.so.1a" give "".
    static const QRegularExpression soVersion(QStringLiteral("\\.so\\.([0-9]+(?:\\.[0-9]+)*)$"));
    const QRegularExpressionMatch m = soVersion.match(bareName(fileName));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TfwVersionInfo::FileMajorMinorRelease() const
{
    // Everything before the last dot, e.g. "6.4.2" gives "6.4"; a version with no dot is returned
    // whole.
    const int dot = m_fileVersion.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? m_fileVersion : m_fileVersion.left(dot);
}

QString TfwVersionInfo::FileBuildNumber() const
{
    const int dot = m_fileVersion.lastIndexOf(QLatin1Char('.'));
    // The part after the last dot, e.g. "6.4.2" gives "2"; a version with no dot has no build
    // number.
    return dot < 0 ? QString() : m_fileVersion.mid(dot + 1);
}

QString TfwVersionInfo::FileVersionStr() const
{
    return m_fileDescription + QStringLiteral(" ") + FileMajorMinorRelease();
}

QString TfwVersionInfo::FileVersionBuildStr() const
{
    return FileVersionStr() + QStringLiteral(" (Build ") + FileBuildNumber() + QStringLiteral(")");
}

// ---- TFileVersionChecker ----

TFileVersionChecker::TFileVersionChecker(QObject *owner)
    : QObject(owner), m_versionInfo(new TfwVersionInfo(this))
{
}

void TFileVersionChecker::setFileName(const QString &fileName)
{
    const QString name = fileName.trimmed();
    // A blank name becomes empty. A name with a directory is resolved as given. A bare name goes
    // through LocateFile, which returns "" when nothing is found, so Check reports the file
    // missing.
    if (name.isEmpty() || hasDirectoryPart(name))
        m_fileName = name.isEmpty() ? QString() : ResolvePath(name);
    else
        m_fileName = LocateFile(name);
}

QStringList TFileVersionChecker::SplitPathList(const QString &pathList)
{
    static const QRegularExpression separators(QStringLiteral("[:;]"));
    QStringList dirs;
    for (const QString &piece : pathList.split(separators, Qt::SkipEmptyParts)) {
        const QString dir = piece.trimmed();
        if (!dir.isEmpty())
            dirs.append(dir);
    }
    return dirs;
}

QStringList TFileVersionChecker::SearchDirectories()
{
    // The order decides which copy LocateFile returns: both fixed directories come before any PATH
    // entry.
    QStringList dirs{WindowsDir(), SystemDir()};
    dirs += SplitPathList(qEnvironmentVariable("PATH"));
    return dirs;
}

QString TFileVersionChecker::LocateFile(const QString &name)
{
    // Any directory in the name is dropped, so only the search directories are looked in.
    const QString bare = bareName(name.trimmed());
    if (bare.isEmpty())
        return QString();
    for (const QString &dir : SearchDirectories()) {
        const QString candidate = ResolvePathIn(IncludeTrailingBackslash(dir), bare);
        if (isExistingFile(candidate))
            return candidate;
    }
    return QString();
}

bool TFileVersionChecker::VersionAtLeast(const QString &current, const QString &required)
{
    // A blank requirement accepts any current version, even an empty one.
    if (required.trimmed().isEmpty())
        return true;
    // Only as many parts as required has are compared. Current "6.4" against "6.4.2" is false:
    // 6=6, 4=4, then the absent part counts as 0, which is less than 2. "6.10" against "6.9" is
    // true, because parts compare as numbers.
    const QStringList want = required.split(QLatin1Char('.'));
    const QStringList have = current.split(QLatin1Char('.'));
    for (int i = 0; i < want.size(); ++i) {
        const qlonglong c = versionPart(have, i);
        const qlonglong r = versionPart(want, i);
        if (c != r)
            return c > r;
    }
    return true;
}

void TFileVersionChecker::Check()
{
    // Resetting first means a missing file reports an empty CurrentVersion and VersionOk false.
    m_currentVersion.clear();
    m_versionOk = false;
    m_missing = !isExistingFile(m_fileName);
    if (m_missing)
        return;
    // Reload even when the name is unchanged: the file may have been replaced meanwhile.
    m_versionInfo->setFileName(QString());
    // setFileName ignores an unchanged name, so the empty name just before this one makes it
    // differ and forces load to run.
    m_versionInfo->setFileName(m_fileName);
    m_currentVersion = m_versionInfo->FileVersion();
    // With no required version, any existing file passes, even one without version information.
    if (m_requiredVersion.isEmpty())
        m_versionOk = true;
    else
        // A file that says nothing about its version cannot prove it is new enough.
        m_versionOk = m_versionInfo->HasVersionInfo() && !m_currentVersion.trimmed().isEmpty()
            && VersionAtLeast(m_currentVersion, m_requiredVersion);
}

bool CheckFile(const QString &fileName, const QString &requiredVersion, QString &problem, QString &currentVersion)
{
    TFileVersionChecker checker;
    checker.setFileName(fileName);
    checker.setRequiredVersion(requiredVersion);
    checker.Check();
    problem.clear();
    // This is copied before the outcome is judged, so it is empty for a missing file and holds the
    // found version when the version is wrong.
    currentVersion = checker.CurrentVersion();
    if (checker.Missing()) {
        problem = QStringLiteral("Nie znaleziono");
        return false;
    }
    if (!checker.VersionOk()) {
        problem = QStringLiteral("Niewłaściwa wersja: ") + checker.CurrentVersion();
        return false;
    }
    return true;
}
