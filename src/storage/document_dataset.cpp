/*
 * Implements the lazy document list. open rewrites the list statement into a keys-only query,
 * which it runs on a forward-only cursor, and into a COUNT(*) query with the ordering removed,
 * which it keeps for later. ensureKeys pulls keys from that cursor only as far as hasRow,
 * setRecNo, locate, row or removeCurrent need them. row then reads the list columns for a whole
 * page of keys in one IN query and caches them by ID. m_count stays -1 until recordCount asks the
 * engine or the cursor runs out, and the cursor is closed once the keys reach the count.
 */
#include "document_dataset.h"

#include "engine_messages.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

namespace {

// fetchPage reads these columns by position 0 to 10, so reordering them means changing those
// indexes too.
const QString kListColumns = QStringLiteral(
    "ID, COMPANYCODE, EDITDATE, CATEGORY, TITLE, SHORTTITLE, DESCRIPTION1, DESCRIPTION2, DESCRIPTION3, FORMID, "
    "SHORTCOMMENT");

// The connection decodes text blobs as UTF-8 bytes.
QString blobText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Byte-array values are decoded as UTF-8; any other type goes through toString.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

QString TFormRow::Description(int maxLength) const
{
    // Empty parts keep their blanks: "a", "", "c" gives "a  c" before the cut to maxLength.
    return (Description1 + u' ' + Description2 + u' ' + Description3).left(maxLength);
}

TFormsDataSet::TFormsDataSet(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

TFormsDataSet::~TFormsDataSet() = default;

void TFormsDataSet::open(const QStringList &statementLines)
{
    close();
    // Both rewrites only take effect when the statement starts with "SELECT *" (any case, leading
    // blanks allowed). "SELECT * FROM FORMS ORDER BY TITLE" gives "SELECT ID FROM FORMS ORDER BY
    // TITLE" and "SELECT COUNT(*) FROM FORMS".
    static const QRegularExpression selectAll(QStringLiteral("^\\s*select\\s+\\*"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Everything from the first "order by" to the end is removed, across the joined lines, because
    // ordering means nothing to a count.
    static const QRegularExpression orderBy(QStringLiteral("\\s+order\\s+by\\s.*$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const QString statement = statementLines.join(u'\n');
    QString keys = statement;
    keys.replace(selectAll, QStringLiteral("SELECT ID"));
    QString count = statement;
    count.replace(selectAll, QStringLiteral("SELECT COUNT(*)"));
    count.remove(orderBy);
    m_keyStatement = keys;

    m_countStatement = count;

    // Counting a long list costs as much as reading it: the rows are counted only when
    // someone asks how many there are (recordCount), never to open the list.
    auto cursor = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
    cursor->setForwardOnly(true);
    // The cursor is stored only after a successful exec, so a failure leaves the data set as
    // close() left it.
    if (!cursor->exec(keys))
        throw EDatabaseError(DescribeStatementError(QStringLiteral("Błąd zapytania o listę dokumentów:"), cursor->lastError()));
    m_cursor = std::move(cursor);
    m_count = -1;
    m_open = true;
    // Taking one key decides the current row: 0 when any row exists. An empty result ends the
    // cursor, setting the count to 0 and the current row to -1.
    ensureKeys(0);
    m_current = m_keys.isEmpty() ? -1 : 0;
}

int TFormsDataSet::recordCount()
{
    if (!m_open)
        return 0;
    if (m_count < 0 && m_cursor) {
        QSqlQuery counter(QSqlDatabase::database(m_connectionName, false));
        counter.setForwardOnly(true);
        // If counting fails, all keys are read instead, and reaching the end of the cursor fixes
        // m_count.
        if (counter.exec(m_countStatement) && counter.next()) {
            // Never fewer than the keys already taken: rows added since are counted too.
            m_count = qMax(counter.value(0).toInt(), int(m_keys.size()));
            counter.finish();
            if (int(m_keys.size()) >= m_count)
                closeCursor();
        } else {
            // The keys themselves tell, read to the end.
            ensureKeys(std::numeric_limits<int>::max() - 1);
        }
    }
    if (m_count < 0)
        m_count = int(m_keys.size());
    return m_count;
}

bool TFormsDataSet::isEmpty()
{
    ensureKeys(0);
    return m_keys.isEmpty();
}

bool TFormsDataSet::hasRow(int index)
{
    if (index < 0)
        return false;
    if (m_count >= 0)
        return index < m_count;
    ensureKeys(index);
    return index < m_keys.size();
}

void TFormsDataSet::closeCursor()
{
    if (m_cursor) {
        m_cursor->finish();
        m_cursor.reset();
    }
}

void TFormsDataSet::close()
{
    closeCursor();
    m_open = false;
    m_keys.clear();
    m_rows.clear();
    m_count = 0;
    m_countStatement.clear();
    m_current = -1;
}

void TFormsDataSet::ensureKeys(int index)
{
    // Each pass takes one key. The loop stops when the index is covered or the cursor has ended.
    while (m_keys.size() <= index && m_cursor) {
        if (m_cursor->next()) {
            m_keys.append(m_cursor->value(0).toInt());
        } else {
            // The end of the list: now its length is known (another process may have
            // deleted rows since they were counted).
            closeCursor();
            m_count = int(m_keys.size());
        }
    }
    // When the count is 250 and 250 keys are taken, the cursor closes even if rows were added
    // since.
    if (m_cursor && m_count >= 0 && m_keys.size() >= m_count) {
        // Rows added since counting are left for the next refresh.
        closeCursor();
    }
}

void TFormsDataSet::setRecNo(int index)
{
    if (!hasRow(0)) {
        m_current = -1;
        return;
    }
    // With 50 rows counted, index 80 becomes 49. While the count is unknown, an index past the end
    // lands on the last key taken.
    index = qMax(0, index);
    if (m_count >= 0)
        index = qMin(index, m_count - 1);
    ensureKeys(index);
    m_current = qMin(index, int(m_keys.size()) - 1);
}

bool TFormsDataSet::locate(int id)
{
    qsizetype index = m_keys.indexOf(id);
    // Keys are pulled a page at a time, and only the newly taken keys are searched. The search
    // gives up when the cursor closes.
    while (index < 0 && m_cursor) {
        const qsizetype before = m_keys.size();
        ensureKeys(int(before) + kPageSize - 1);
        for (qsizetype i = before; i < m_keys.size(); ++i) {
            if (m_keys.at(i) == id) {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
        return false;
    m_current = int(index);
    return true;
}

int TFormsDataSet::currentID() const
{
    return m_current >= 0 && m_current < m_keys.size() ? m_keys.at(m_current) : 0;
}

TFormRow TFormsDataSet::row(int index)
{
    if (!hasRow(index))
        return TFormRow();
    // Index 234 gives a page end of 300. Keys up to 299, or up to count-1, are taken so fetchPage
    // can fill all of rows 200 to 299.
    const int pageEnd = index - index % kPageSize + kPageSize;
    ensureKeys((m_count >= 0 ? qMin(pageEnd, m_count) : pageEnd) - 1);
    if (index >= m_keys.size())
        return TFormRow();
    const int id = m_keys.at(index);
    auto it = m_rows.constFind(id);
    if (it == m_rows.constEnd()) {
        fetchPage(index);
        it = m_rows.constFind(id);
    }
    return it == m_rows.constEnd() ? TFormRow() : *it;
}

void TFormsDataSet::fetchPage(int index)
{
    const int first = index - index % kPageSize;
    // Bounded by the keys taken, so a short last page is read as far as it goes.
    const int last = qMin(first + kPageSize, int(m_keys.size()));
    QStringList ids;
    for (int i = first; i < last; ++i) {
        // Only rows not yet cached are asked for.
        if (!m_rows.contains(m_keys.at(i)))
            ids.append(QString::number(m_keys.at(i)));
    }
    if (ids.isEmpty())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM FORMS WHERE ID IN (")
                   + ids.join(u',') + u')')) {
        while (query.next()) {
            TFormRow r;
            r.ID = query.value(0).toInt();
            r.CompanyCode = query.value(1).toString();
            r.EditDate = query.value(2).toDate();
            r.Category = query.value(3).toString();
            r.Title = query.value(4).toString();
            r.ShortTitle = query.value(5).toString();
            r.Description1 = query.value(6).toString();
            r.Description2 = query.value(7).toString();
            r.Description3 = query.value(8).toString();
            r.FormID = query.value(9).toString();
            r.ShortComment = query.value(10).toString();
            m_rows.insert(r.ID, r);
        }
    }
    // A row another process deleted meanwhile stays in the list as an empty row.
    for (const QString &id : std::as_const(ids)) {
        const int key = id.toInt();
        if (!m_rows.contains(key)) {
            // The placeholder holds only the ID, and caching it stops the page from being asked
            // for again.
            TFormRow gone;
            gone.ID = key;
            m_rows.insert(key, gone);
        }
    }
}

bool TFormsDataSet::readTexts(int id, TFormTexts &texts) const
{
    // Texts are not cached, so each call is its own query.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT FIELDVALUES, FIELDCOMMENTS, COMMENT FROM FORMS WHERE ID = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return false;
    texts.FieldValues = blobText(query.value(0));
    texts.FieldComments = blobText(query.value(1));
    texts.Comment = blobText(query.value(2));
    return true;
}

void TFormsDataSet::removeCurrent()
{
    if (m_current < 0 || m_current >= m_keys.size())
        return;
    m_rows.remove(m_keys.at(m_current));
    m_keys.removeAt(m_current);
    // The count is only lowered when it is known and positive; -1 stays "not counted".
    if (m_count > 0)
        --m_count;
    // Taking one more key lets the same index show the following row. After deleting the last row,
    // the previous row becomes current, or -1 when the list is empty.
    ensureKeys(m_current);
    if (m_current >= m_keys.size())
        m_current = int(m_keys.size()) - 1;
}
