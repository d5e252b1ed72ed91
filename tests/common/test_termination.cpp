// Requests from outside to end the program arrive on the main thread, also after a library
// put its own signal handlers in place.

#include "common/termination.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <gtest/gtest.h>

namespace {

void foreignHandler(int) {}

QList<int> requestsAfterRaising(TTerminationRequests &requests, int signalNumber)
{
    QList<int> seen;
    QObject::connect(&requests, &TTerminationRequests::requested, &requests, [&seen](int s) { seen << s; });
    ::raise(signalNumber);
    QElapsedTimer timer;
    timer.start();
    while (seen.isEmpty() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return seen;
}

} // namespace

TEST(TerminationRequests, EachSignalArrivesAsARequestOnTheMainThread)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        TTerminationRequests requests;
        requests.install();
        EXPECT_TRUE(requests.installed());
        EXPECT_EQ(requestsAfterRaising(requests, signalNumber), QList<int>{signalNumber});
    }
    // Gone with the object: the signals have their default handling again.
    struct sigaction current = {};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(TerminationRequests, InstallingAgainWinsOverAForeignHandler)
{
    TTerminationRequests requests;
    requests.install();
    ::signal(SIGTERM, foreignHandler);
    EXPECT_FALSE(requests.installed());
    requests.install();
    EXPECT_TRUE(requests.installed());
    EXPECT_EQ(requestsAfterRaising(requests, SIGTERM), QList<int>{SIGTERM});
}
