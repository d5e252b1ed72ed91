#pragma once
// The errors of the running process that escaped their handlers, in the order they came.
// Start-up owns the one log of the program and hands it to the main window; the error
// report view shows it, however early an error came and whenever the view is made.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class TErrorLog : public QObject
{
    Q_OBJECT
public:
    struct TEntry
    {
        QDateTime time;
        QString message;
        int iconIndex = 0; // 0 error, 1 warning, 2 information
    };

    explicit TErrorLog(QObject *parent = nullptr);

    // Stamped with the program's clock.
    void Add(const QString &message, int iconIndex = 0);
    const QList<TEntry> &Entries() const { return m_entries; }

signals:
    void EntryAdded(int index);

private:
    QList<TEntry> m_entries;
};
