#include "data_importer.h"

#include "ledger_files.h"

#include "common/code_page.h"
#include "common/shared_routines.h"

#include <QMetaClassInfo>

#include <cmath>
#include <utility>

TBaseDataImporter::TBaseDataImporter(QObject *owner) : QObject(owner) {}

bool TBaseDataImporter::Execute()
{
    m_results.clear();
    m_messages.clear();
    m_scriptErrors.clear();
    try {
        if (DoImport())
            return true;
        return false;
    } catch (const ELedgerReadError &e) {
        addMessage(e.message());
    } catch (const EBadAmount &) {
        addMessage(QStringLiteral("Dane do pobrania zawierają uszkodzoną kwotę; nie pobrano ich."));
    } catch (...) {
    }
    m_results.clear();
    return false;
}

void TBaseDataImporter::addMessage(const QString &message)
{
    if (!message.isEmpty() && !m_messages.contains(message))
        m_messages.append(message);
}

void TBaseDataImporter::addScriptError(const QString &error)
{
    if (!error.isEmpty())
        m_scriptErrors.append(error);
}

bool TBaseDataImporter::fail(const QString &message)
{
    addMessage(message);
    return false;
}

void TBaseDataImporter::noteResults()
{
    m_indexedData = m_results.constData();
    m_indexedSize = m_results.size();
}

qsizetype TBaseDataImporter::rowOf(const QString &number)
{
    if (m_results.constData() != m_indexedData || m_results.size() != m_indexedSize) {
        m_rows.clear();
        for (qsizetype i = 0; i < m_results.size(); ++i) {
            const QString &line = std::as_const(m_results)[i];
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // The first line of a number is the one that counts.
            const QString key = line.left(eq);
            if (!m_rows.contains(key))
                m_rows.insert(key, i);
        }
        noteResults();
    }
    return m_rows.value(number, -1);
}

void TBaseDataImporter::setResultLine(const QString &number, const QString &value)
{
    const qsizetype found = rowOf(number);
    if (value.isEmpty()) {
        if (found >= 0) {
            m_results.removeAt(found);
            // The rows after it move up by one.
            m_rows.remove(number);
            for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
                if (*it > found)
                    --*it;
            // A later line of the same number, if any, now counts.
            for (qsizetype i = found; i < m_results.size(); ++i) {
                if (m_results.at(i).startsWith(number + QLatin1Char('='))) {
                    m_rows.insert(number, i);
                    break;
                }
            }
            noteResults();
        }
        return;
    }
    const QString line = number + QLatin1Char('=') + value;
    if (found >= 0) {
        m_results[found] = line;
    } else {
        m_rows.insert(number, m_results.size());
        m_results.append(line);
    }
    noteResults();
}

void TBaseDataImporter::SetString(int index, const QByteArray &text)
{
    const QString value = m_pl == LedgerCodePage::kWindows1250 ? Cp1250::decode(text) : LedgerText(m_pl, text);
    setResultLine(QString::number(qint64(index) + m_fieldShift), value);
}

void TBaseDataImporter::SetText(int index, const QString &text)
{
    setResultLine(QString::number(qint64(index) + m_fieldShift), text);
}

void TBaseDataImporter::SetFloat(int index, double value)
{
    if (!std::isfinite(value))
        throw EBadAmount();
    SetString(index, FormatAmount(value).toLatin1());
}

void TBaseDataImporter::SetInteger(int index, qint64 value)
{
    SetString(index, QByteArray::number(value));
}

void TBaseDataImporter::SetBoolean(int index, quint8 value)
{
    SetString(index, value == 1 ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

QString TBaseDataImporter::Description(const QMetaObject *meta)
{
    if (!meta)
        return QString();
    // A class without a caption of its own has its base class's, as a partnership's lump
    // sums have the lump sums' caption; a class whose bases have none has none.
    const int index = meta->indexOfClassInfo("Description");
    if (index < 0)
        return QString();
    return QString::fromUtf8(meta->classInfo(index).value());
}
