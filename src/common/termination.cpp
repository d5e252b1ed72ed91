/*
 * Turns SIGTERM, SIGINT and SIGHUP into the Qt signal `requested` on the main thread. The handler
 * writes the signal number as one byte into a socket pair, and a socket notifier on the other end
 * reads it inside the event loop. The file-scope pair, grace period and request counter are shared
 * by the handler and the object, which is why only one object may exist. The constructor makes the
 * pair, install puts the handlers in place and can be called again after a library has replaced
 * them, and the destructor hands the signals back to their default handling.
 */
#include "termination.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
unsigned g_graceSeconds = 10;
std::atomic<int> g_requests{0};

// Async-signal-safe only: a byte into the pipe, an alarm, or _exit.
void onSignal(int signalNumber)
{
    // The first request sees 0 and carries on; any later one ends the process at once, SIGTERM
    // (15) for example with status 143.
    if (g_requests.fetch_add(1) > 0)
        _exit(128 + signalNumber);
    // Each later request exits before reaching this line, so the grace timer is armed once, by the
    // first request.
    alarm(g_graceSeconds); // SIGALRM's default action ends a blocked process
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TTerminationRequests::TTerminationRequests(int graceSeconds, QObject *parent)
    : QObject(parent)
{
    g_graceSeconds = graceSeconds > 0 ? unsigned(graceSeconds) : 1u;
    g_requests = 0;
    // If the pair cannot be made, both descriptors stay -1, install does nothing and no signal is
    // caught.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationRequests::readPipe);
}

TTerminationRequests::~TTerminationRequests()
{
    // The defaults are put back only when all three handlers are still this object's; a handler a
    // library installed since is left in place.
    if (installed()) {
        for (int s : kSignals)
            ::signal(s, SIG_DFL);
    }
    alarm(0);
    delete m_notifier;
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TTerminationRequests::install()
{
    if (g_pipe[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

bool TTerminationRequests::installed() const
{
    for (int s : kSignals) {
        struct sigaction current = {};
        if (::sigaction(s, nullptr, &current) != 0 || current.sa_handler != onSignal)
            return false;
    }
    return true;
}

void TTerminationRequests::readPipe()
{
    unsigned char byte = 0;
    if (::read(g_pipe[0], &byte, 1) == 1)
        emit requested(int(byte));
}
