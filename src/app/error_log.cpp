/*
 * Keeps entries in arrival order and signals each new entry's index to listeners.
 */
#include "error_log.h"

#include "common/user_interface.h"

TErrorLog::TErrorLog(QObject *parent)
    : QObject(parent)
{
}

void TErrorLog::Add(const QString &message, int iconIndex)
{
    m_entries.append({Now(), message, iconIndex});
    emit EntryAdded(int(m_entries.size()) - 1);
}
