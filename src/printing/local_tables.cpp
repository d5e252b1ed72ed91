#include "printing/local_tables.h"

#include "common/code_page.h"
#include "printing/dbase_table.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QUrl>

#include <utility>

namespace {

QString quoted(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Characters a bare file name in a table position may hold besides word characters.
bool isPathChar(QChar c)
{
    return isWordChar(c) || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('\\')
           || c == QLatin1Char('-') || c == QLatin1Char(':');
}

// Words after which a table name stands, and the words that start another clause.
const QStringList &clauseWords()
{
    static const QStringList words = {QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("JOIN"),
                                      QStringLiteral("WHERE"),  QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                      QStringLiteral("HAVING"), QStringLiteral("LIMIT"), QStringLiteral("UNION"),
                                      QStringLiteral("ON"),     QStringLiteral("SET"),   QStringLiteral("VALUES"),
                                      QStringLiteral("INTO"),   QStringLiteral("USING")};
    return words;
}

QString knownExtensionKind(const QString &name)
{
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("dbf"))
        return QStringLiteral("dbf");
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt") || ext == QLatin1String("tab"))
        return QStringLiteral("text");
    if (ext == QLatin1String("sqlite") || ext == QLatin1String("sqlite3") || ext == QLatin1String("db3")
        || ext == QLatin1String("s3db") || ext == QLatin1String("db"))
        return QStringLiteral("sqlite");
    return QString();
}

// Text tables come as UTF-8 from current programs and as Windows-1250 from older ones.
QString decodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1250::decode(bytes);
}

QChar separatorOf(const QString &headerLine)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool inQuotes = false;
    for (const QChar c : headerLine) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && c == QLatin1Char('\t'))
            ++tabs;
        else if (!inQuotes && c == QLatin1Char(';'))
            ++semicolons;
        else if (!inQuotes && c == QLatin1Char(','))
            ++commas;
    }
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return QLatin1Char('\t');
    if (semicolons >= commas && semicolons > 0)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

// Rows of a text table; quoted cells may hold separators, doubled quotes and line breaks.
QList<QStringList> splitRows(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            cell.clear();
            inQuotes = true;
            any = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !cell.isEmpty()) {
                row.append(cell);
                rows.append(row);
            }
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any || !cell.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

// Unique, non-empty column names.
QStringList columnNames(const QStringList &wanted)
{
    QStringList names;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        QString base = wanted[i].trimmed();
        if (base.isEmpty())
            base = QStringLiteral("POLE%1").arg(i + 1);
        QString name = base;
        for (int n = 2; names.contains(name, Qt::CaseInsensitive); ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        names.append(name);
    }
    return names;
}

bool execOrSay(QSqlQuery &q, const QString &sql, QString &problem)
{
    if (q.exec(sql))
        return true;
    problem = q.lastError().text();
    return false;
}

} // namespace

TLocalTables::TLocalTables(QString connection) : m_connection(std::move(connection)) {}

TLocalTables::TKind TLocalTables::kindOf(const QString &path)
{
    const QString kind = knownExtensionKind(path);
    if (kind == QLatin1String("dbf"))
        return TKind::DBase;
    if (kind == QLatin1String("text"))
        return TKind::Text;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16))
        return TKind::SQLite;
    return TKind::None;
}

QString TLocalTables::prepare(const QString &statement, const std::function<QString(const QString &)> &findFile,
                              QStringList &problems)
{
    QString out;
    out.reserve(statement.size() + 32);
    QString previous; // the last significant token, words upper-cased
    QString clause;   // the last clause word
    const qsizetype n = statement.size();
    qsizetype i = 0;

    // The replacement of a table file named in a table position; empty to keep the text.
    const auto replace = [&](const QString &written, qsizetype after) -> QString {
        QString path = findFile(written);
        if (path.isEmpty() && QFileInfo(written).suffix().isEmpty())
            path = findFile(written + QStringLiteral(".dbf"));
        if (path.isEmpty()) {
            if (!knownExtensionKind(written).isEmpty())
                problems.append(QStringLiteral("Nie znaleziono pliku tabeli: ") + written);
            return QString();
        }
        QString problem;
        const QString name = tableFor(path, problem);
        if (name.isEmpty()) {
            if (!problem.isEmpty())
                problems.append(written + QStringLiteral(": ") + problem);
            return QString();
        }
        if (m_loaded.value(path).kind != TKind::SQLite)
            return quoted(name);
        qsizetype k = after;
        while (k < n && statement[k].isSpace())
            ++k;
        if (k < n && statement[k] == QLatin1Char('.'))
            return quoted(name);
        const QString single = singleTableOf(name, problem);
        if (single.isEmpty()) {
            problems.append(written + QStringLiteral(": ") + problem);
            return quoted(name);
        }
        return quoted(name) + QLatin1Char('.') + quoted(single);
    };

    while (i < n) {
        const QChar c = statement[i];
        const QChar next = i + 1 < n ? statement[i + 1] : QChar();
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = statement.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(statement).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(statement).mid(i, stop - i);
            i = stop;
            continue;
        }
        const bool tablePosition = previous == QLatin1String("FROM") || previous == QLatin1String("JOIN")
                                   || (previous == QLatin1String(",") && clause == QLatin1String("FROM"));
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString content;
            qsizetype j = i + 1;
            while (j < n) {
                if (statement[j] == close) {
                    if (j + 1 < n && statement[j + 1] == close && close != QLatin1Char(']')) {
                        content += close;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                content += statement[j++];
            }
            const QString replacement = tablePosition ? replace(content, j) : QString();
            out += replacement.isEmpty() ? QStringView(statement).mid(i, j - i).toString() : replacement;
            previous = QStringLiteral("NAME");
            i = j;
            continue;
        }
        if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && (tablePosition ? isPathChar(statement[j]) : isWordChar(statement[j])))
                ++j;
            const QString word = statement.mid(i, j - i);
            const QString upper = word.toUpper();
            if (clauseWords().contains(upper)) {
                clause = upper;
                out += word;
                previous = upper;
            } else {
                QString replacement;
                if (tablePosition && (!knownExtensionKind(word).isEmpty() || !word.contains(QLatin1Char('.'))))
                    replacement = replace(word, j);
                out += replacement.isEmpty() ? word : replacement;
                previous = QStringLiteral("NAME");
            }
            i = j;
            continue;
        }
        out += c;
        previous = QString(c);
        ++i;
    }
    return out;
}

QString TLocalTables::uniqueName(const QString &path) const
{
    QString base = QFileInfo(path).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("tabela");
    const auto taken = [this](const QString &name) {
        for (const TLoaded &l : m_loaded) {
            if (l.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString name = base;
    for (int k = 2; taken(name) || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                    || name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
                    || name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0;
         ++k)
        name = base + QLatin1Char('_') + QString::number(k);
    return name;
}

QString TLocalTables::tableFor(const QString &path, QString &problem)
{
    const QFileInfo info(path);
    const auto found = m_loaded.constFind(path);
    if (found != m_loaded.constEnd()) {
        // An attached file is read live; a loaded copy only while the file is unchanged.
        if (found->kind == TKind::SQLite
            || (found->modified == info.lastModified() && found->size == info.size()))
            return found->name;
    }
    const TKind kind = kindOf(path);
    if (kind == TKind::None)
        return QString();
    const QString name = found != m_loaded.constEnd() ? found->name : uniqueName(path);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen()) {
        problem = QStringLiteral("baza zapytań nie jest otwarta");
        return QString();
    }
    {
        QSqlQuery drop(db);
        drop.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted(name));
    }
    bool ok = false;
    if (kind == TKind::SQLite) {
        ok = attach(path, name, problem);
    } else {
        db.transaction();
        ok = kind == TKind::DBase ? loadDBase(path, name, problem) : loadText(path, name, problem);
        if (ok)
            ok = db.commit();
        else
            db.rollback();
        if (ok) {
            QSqlQuery check(db);
            ok = check.exec(QStringLiteral("SELECT 1 FROM ") + quoted(name) + QStringLiteral(" LIMIT 1"));
            if (!ok)
                problem = check.lastError().text();
        }
    }
    if (!ok) {
        m_loaded.remove(path);
        return QString();
    }
    m_loaded.insert(path, TLoaded{name, info.lastModified(), info.size(), kind});
    return name;
}

bool TLocalTables::createTable(const QString &name, const QStringList &columns, QSqlQuery &insert,
                               QString &problem) const
{
    QSqlQuery create(QSqlDatabase::database(m_connection, false));
    if (!execOrSay(create, QStringLiteral("CREATE TABLE ") + quoted(name) + QStringLiteral(" (")
                               + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                   problem))
        return false;
    const QStringList marks(columns.size(), QStringLiteral("?"));
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + quoted(name) + QStringLiteral(" VALUES (")
                        + marks.join(QLatin1Char(',')) + QLatin1Char(')'))) {
        problem = insert.lastError().text();
        return false;
    }
    return true;
}

bool TLocalTables::loadDBase(const QString &path, const QString &name, QString &problem)
{
    TDBaseTable table;
    if (!table.open(path)) {
        problem = table.error();
        return false;
    }
    QStringList wanted;
    for (const TDBaseField &f : table.fields())
        wanted.append(f.name);
    const QStringList columns = columnNames(wanted);
    QStringList definitions;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const TDBaseField &f = table.fields()[k];
        QString type = QStringLiteral("TEXT");
        if ((f.type == 'N' || f.type == 'F'))
            type = f.decimals == 0 ? QStringLiteral("INTEGER") : QStringLiteral("REAL");
        else if (f.type == 'L')
            type = QStringLiteral("INTEGER");
        definitions.append(quoted(columns[k]) + QLatin1Char(' ') + type);
    }
    QSqlQuery insert(QSqlDatabase::database(m_connection, false));
    if (!createTable(name, definitions, insert, problem))
        return false;
    QVariantList values;
    while (table.next(values)) {
        for (qsizetype k = 0; k < values.size(); ++k)
            insert.bindValue(int(k), values[k]);
        if (!insert.exec()) {
            problem = insert.lastError().text();
            return false;
        }
    }
    return true;
}

bool TLocalTables::loadText(const QString &path, const QString &name, QString &problem)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        problem = f.errorString();
        return false;
    }
    const QString text = decodeTextFile(f.readAll());
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    const QChar separator = separatorOf(firstBreak < 0 ? text : text.left(firstBreak));
    const QList<QStringList> rows = splitRows(text, separator);
    if (rows.isEmpty()) {
        problem = QStringLiteral("plik nie ma wiersza nagłówka");
        return false;
    }
    const QStringList columns = columnNames(rows.front());
    // A column whose every filled cell is a plain number (no leading zeros, which keep
    // account numbers, postal codes and NIPs as text) is numeric; decimal commas count
    // where the comma does not separate cells.
    static const QRegularExpression whole(QStringLiteral("^-?(0|[1-9][0-9]*)$"));
    static const QRegularExpression point(QStringLiteral("^-?(0|[1-9][0-9]*)\\.[0-9]+$"));
    static const QRegularExpression comma(QStringLiteral("^-?(0|[1-9][0-9]*),[0-9]+$"));
    enum Type { Integer, Real, Text };
    QList<Type> types(columns.size(), Integer);
    QList<bool> filled(columns.size(), false);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        for (qsizetype k = 0; k < columns.size() && k < rows[r].size(); ++k) {
            const QString cell = rows[r][k].trimmed();
            if (cell.isEmpty() || types[k] == Text)
                continue;
            filled[k] = true;
            if (whole.match(cell).hasMatch())
                continue;
            if (point.match(cell).hasMatch() || (separator != QLatin1Char(',') && comma.match(cell).hasMatch()))
                types[k] = Real;
            else
                types[k] = Text;
        }
    }
    QStringList definitions;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        if (!filled[k])
            types[k] = Text;
        definitions.append(quoted(columns[k])
                           + (types[k] == Integer ? QStringLiteral(" INTEGER")
                                                  : types[k] == Real ? QStringLiteral(" REAL") : QStringLiteral(" TEXT")));
    }
    QSqlQuery insert(QSqlDatabase::database(m_connection, false));
    if (!createTable(name, definitions, insert, problem))
        return false;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            // Cells beyond a short row are empty; cells beyond the header are dropped.
            const QString cell = k < rows[r].size() ? rows[r][k] : QString();
            const QString t = cell.trimmed();
            if (types[k] == Text)
                insert.bindValue(int(k), cell);
            else if (t.isEmpty())
                insert.bindValue(int(k), QVariant());
            else if (types[k] == Integer)
                insert.bindValue(int(k), t.toLongLong());
            else
                insert.bindValue(int(k), QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        }
        if (!insert.exec()) {
            problem = insert.lastError().text();
            return false;
        }
    }
    return true;
}

bool TLocalTables::attach(const QString &path, const QString &name, QString &problem)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // Read-only: a print script never changes a database it reads.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + QStringLiteral("?mode=ro");
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoted(name))) {
        problem = q.lastError().text();
        return false;
    }
    q.addBindValue(uri);
    if (!q.exec()) {
        problem = q.lastError().text();
        return false;
    }
    return true;
}

QString TLocalTables::singleTableOf(const QString &schema, QString &problem) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QStringList tables;
    if (q.exec(QStringLiteral("SELECT name FROM ") + quoted(schema)
               + QStringLiteral(".sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        while (q.next())
            tables.append(q.value(0).toString());
    } else {
        problem = q.lastError().text();
        return QString();
    }
    if (tables.size() == 1)
        return tables.front();
    problem = tables.isEmpty() ? QStringLiteral("baza nie zawiera tabel")
                               : QStringLiteral("baza zawiera kilka tabel; wskaż jedną po kropce (")
                                     + tables.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QString();
}
