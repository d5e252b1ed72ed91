#include "earlier_program_importer.h"

#include "import_dialogs.h"
#include "ledger_files.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The "key=value" lines of a declaration file; none when it cannot be read.
bool readDeclaration(const QString &fileName, QStringList &lines)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > TFormularzOKTAN2000::kMaxFileSize)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    lines = Cp1250::decode(file.readAll()).split(lineBreak);
    return true;
}

// The first value of the key, the key compared without regard to case.
QString valueOf(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace

TFormularzOKTAN2000::TFormularzOKTAN2000(QObject *owner) : TBaseDataImporter(owner) {}

QString TFormularzOKTAN2000::DataDirectory(const QString &programDirectory)
{
    return ResolvePath(IncludeTrailingBackslash(ToLinuxPath(programDirectory)) + QStringLiteral("_dane/"));
}

QList<TEarlierDeclaration> TFormularzOKTAN2000::List(const QString &directory, const QString &filter)
{
    const QStringList types = filter.trimmed().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<TEarlierDeclaration> rows;
    const QDir dir(directory);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.pit")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        QStringList lines;
        // A file that cannot be read offers nothing to pick.
        if (!readDeclaration(info.absoluteFilePath(), lines))
            continue;
        const QString type = valueOf(lines, QStringLiteral("Formularz")).trimmed();
        if (!types.isEmpty() && !types.contains(type.toUpper()))
            continue;
        rows.append({valueOf(lines, QStringLiteral("Opis1")) + QLatin1Char(' ') + valueOf(lines, QStringLiteral("Opis2")),
                     type, info.absoluteFilePath()});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TEarlierDeclaration &a, const TEarlierDeclaration &b) {
        return a.description.localeAwareCompare(b.description) < 0;
    });
    return rows;
}

QStringList TFormularzOKTAN2000::FieldValues(const QString &fileName)
{
    QStringList lines;
    if (!readDeclaration(fileName, lines))
        throw ELedgerReadError(fileName);
    const QString values = valueOf(lines, QStringLiteral("Dane"));
    QStringList pieces;
    if (values.isEmpty())
        return pieces;
    for (const QString &piece : values.split(Separator()))
        pieces << piece.trimmed();
    return pieces;
}

bool TFormularzOKTAN2000::DoImport()
{
    const QList<TEarlierDeclaration> rows = List(DataDirectory(m_path), m_showTypes);
    TImportPickRequest request;
    request.kind = TImportPick::EarlierProgram;
    request.caption = Caption();
    for (const TEarlierDeclaration &row : rows)
        request.rows.append({row.description, row.formType});
    const int picked = ImportDialogs::Pick(request);
    if (picked < 0 || picked >= rows.size() || !QFileInfo(rows[picked].fileName).isFile())
        return false;
    results() = FieldValues(rows[picked].fileName);
    return true;
}
