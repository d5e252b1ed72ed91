/*
 * Test helpers for the version checks. They build a temporary directory of fake library files and
 * version links, swap PATH and restore it on destruction, answer the modal problem window from a
 * polling timer, and record the URLs handed to the desktop for one scheme.
 */
#include "version_test_support.h"

#include <QFile>

TFakeLibDir::TFakeLibDir() = default;

QString TFakeLibDir::add(const QString &realName, const QString &linkName) const
{
    const QString real = m_dir.write(realName, "\x7f" "ELF fake");
    if (linkName.isEmpty())
        return real;
    const QString link = m_dir.file(linkName);
    // The link target is the bare file name, so it resolves inside this directory wherever the
    // directory sits.
    QFile::link(realName, link); // relative target, as the system's links are
    return link;
}

TPathGuard::TPathGuard(const QString &path)
    : m_old(qgetenv("PATH")), m_had(qEnvironmentVariableIsSet("PATH"))
{
    qputenv("PATH", path.toLocal8Bit());
}

TPathGuard::~TPathGuard()
{
    // m_had keeps an unset PATH apart from an empty one, so the variable is unset again rather
    // than left empty.
    if (m_had)
        qputenv("PATH", m_old);
    else
        qunsetenv("PATH");
}

#include "versioncheck/ui/version_problem_window.h"

#include <QApplication>
#include <QDesktopServices>

TProblemWindowDriver::TProblemWindowDriver(std::function<void(TfrmVersionProblem *)> action)
    : m_action(std::move(action))
{
    m_poll.setInterval(20);
    connect(&m_poll, &QTimer::timeout, this, &TProblemWindowDriver::poll);
    m_poll.start();
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &TProblemWindowDriver::giveUp);
    m_watchdog.start(10000);
}

void TProblemWindowDriver::poll()
{
    // Only the first visible problem window triggers the action, because m_seen and the stopped
    // timer keep it from running twice.
    auto *window = qobject_cast<TfrmVersionProblem *>(QApplication::activeModalWidget());
    if (!window || m_seen || !window->isVisible())
        return;
    m_seen = true;
    m_poll.stop();
    m_action(window);
}

void TProblemWindowDriver::giveUp()
{
    m_poll.stop();
    // Fires once after 10 seconds even when the action has already run. TimedOut becomes true only
    // if some modal dialog is still open then.
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        m_timedOut = true;
        dialog->reject();
    }
}

TUrlCatcher::TUrlCatcher(const QString &scheme)
    : m_scheme(scheme)
{
    // With this handler set, URLs opened with this scheme reach the openUrl slot instead of the
    // desktop.
    QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

TUrlCatcher::~TUrlCatcher()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}
