#include "data_importer.h"

#include "common/code_page.h"
#include "common/shared_routines.h"

#include <QMetaClassInfo>

TBaseDataImporter::TBaseDataImporter(QObject *owner) : QObject(owner) {}

bool TBaseDataImporter::Execute()
{
    m_results.clear();
    try {
        if (DoImport())
            return true;
        return false;
    } catch (...) {
        m_results.clear();
        return false;
    }
}

void TBaseDataImporter::setResultLine(const QString &number, const QString &value)
{
    const QString prefix = number + QLatin1Char('=');
    qsizetype found = -1;
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        if (m_results[i].startsWith(prefix)) {
            found = i;
            break;
        }
    }
    if (value.isEmpty()) {
        if (found >= 0)
            m_results.removeAt(found);
        return;
    }
    if (found >= 0)
        m_results[found] = prefix + value;
    else
        m_results.append(prefix + value);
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
    // Only the class's own caption counts: a caption is never inherited.
    const int index = meta->indexOfClassInfo("Description");
    if (index < meta->classInfoOffset())
        return QString();
    return QString::fromUtf8(meta->classInfo(index).value());
}
