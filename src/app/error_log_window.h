#pragma once
// The error report view: the program's error log, newest first.

#include <QPointer>
#include <QWidget>

class QTreeWidget;
class TErrorLog;

class TfrmErrorLog : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmErrorLog(QWidget *parent = nullptr);
    ~TfrmErrorLog() override;

    // Shows log (what it holds and what comes later); none: the view's own entries only.
    void SetLog(TErrorLog *log);
    TErrorLog *Log() const;

    // Adds an entry to the log shown (to the view alone when it shows none).
    void AddEntry(const QString &message, int iconIndex);

    QTreeWidget *list() const { return m_list; }

private:
    // On top: "dd.mm.yyyy  hh:mm", the message on one line, the icon.
    void showEntry(const QDateTime &time, const QString &message, int iconIndex);
    void showLogEntry(int index);

    QTreeWidget *m_list = nullptr;
    QPointer<TErrorLog> m_log;
};
