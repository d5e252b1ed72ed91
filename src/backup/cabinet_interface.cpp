#include "cabinet_interface.h"

#include "backup/cabinet_errors.h"

#include <algorithm>

namespace CabinetDosTime {

void FromDateTime(const QDateTime &moment, quint16 &date, quint16 &time)
{
    QDateTime local = moment.toLocalTime();
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    if (!local.isValid() || local < first)
        local = first;
    else if (local > last)
        local = last;
    const QDate d = local.date();
    const QTime t = local.time();
    date = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

QDateTime ToDateTime(quint16 date, quint16 time)
{
    const QDate d(1980 + (date >> 9), (date >> 5) & 0x0f, date & 0x1f);
    const QTime t(time >> 11, (time >> 5) & 0x3f, (time & 0x1f) * 2);
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

} // namespace CabinetDosTime

TCabinetFileHandler *TCabinetInterface::handler() const
{
    if (!m_fileHandler)
        throw ECabinetError(ECabinetError::opNone, 0, QStringLiteral("no file handler"));
    return m_fileHandler;
}

void TCabinetInterface::fail(int operation, int type, const QString &detail)
{
    m_error.erfOper = operation;
    m_error.erfType = type;
    m_error.fError = true;
    throw ECabinetError(operation, type, detail);
}
