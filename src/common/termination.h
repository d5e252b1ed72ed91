#pragma once
// Requests from outside to end the program (SIGTERM, SIGINT, SIGHUP: a logout, a shutdown,
// kill) reach the main thread as a Qt signal, so the program can end in order: documents
// being edited abandoned, the configuration written, the database closed.
//
// While the orderly end runs, a second request ends the process at once, and so does the
// grace period running out (the main thread may be blocked, say in a database open that
// waits for another process): nothing committed is lost either way.

#include <QObject>

class QSocketNotifier;

class TTerminationRequests : public QObject
{
    Q_OBJECT
public:
    // One object at a time; it gives the signals their default handling back when destroyed.
    explicit TTerminationRequests(int graceSeconds = 10, QObject *parent = nullptr);
    ~TTerminationRequests() override;

    // Puts the handlers in place, also over ones a library installed since (the database
    // client puts its own in at its first connection).
    void install();
    // Whether the handlers in place are this object's.
    bool installed() const;

signals:
    void requested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
