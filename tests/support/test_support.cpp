/*
 * Shared test helpers: temporary directories and fixture paths, file permission bits, running
 * papyra-cli as a child process, a fifo that frees a blocked reader, optional screenshots, and
 * checks of keyboard focus order. TabWalk presses Tab from the window's first focused control and
 * records each control reached. TabControls lists every control Tab should reach.
 * ReadingOrderBreaks compares the on-screen rectangles of neighbouring steps.
 * ExpectTabWalkInReadingOrder combines them and fails when a control is never reached or when the
 * walk jumps backwards more than once.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TTestDir::TTestDir()
    : m_dir(std::make_unique<QTemporaryDir>())
{
}

QString TTestDir::path() const
{
    // The trailing slash lets callers append a bare file name.
    return m_dir->path() + QLatin1Char('/');
}

QString TTestDir::write(const QString &name, const QByteArray &bytes) const
{
    const QString full = path() + name;
    // Creates any subdirectories named in the file name, such as "a/b.txt".
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return full;
}

bool PackagesRequired()
{
    // Only the exact value "1" turns this on.
    return qEnvironmentVariable("PAPYRA_REQUIRE_PACKAGES") == QLatin1String("1");
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(PAPYRA_FIXTURES_DIR "/") + relative;
}

int FileMode(const QString &path)
{
    struct stat st{};
    // Keeps permission, setuid, setgid and sticky bits: st_mode 0100644 gives 0644. Gives -1 when
    // stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TCliRun RunPapyraCli(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/papyra-cli"), args);
    // A run that has not finished after 60 s is killed and reported as status -1 with empty
    // output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), QString()};
    }
    // A crash also reports -1, so any status of 0 or more is a real exit code.
    const int status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {status, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct TFifo::TWatch
{
    std::atomic<bool> done{false};
    std::thread thread;
};

TFifo::TFifo(const QString &path) : m_path(path), m_watch(std::make_unique<TWatch>())
{
    const QByteArray name = QFile::encodeName(path);
    ::mkfifo(name.constData(), 0600);
    // The thread sleeps up to 50 × 100 ms first, stopping early if the destructor sets done.
    m_watch->thread = std::thread([watch = m_watch.get(), name] {
        for (int i = 0; i < 50 && !watch->done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A reader that waits is let go: the writer opens without waiting when none does.
        while (!watch->done) {
            // With O_NONBLOCK, a write-only open fails while there is no reader. It succeeds once
            // a reader is blocked in its own open, which lets that reader go. The reader then sees
            // end of file after the close.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

TFifo::~TFifo()
{
    // The thread checks done every 100 ms, so join waits at most about one step.
    m_watch->done = true;
    m_watch->thread.join();
}

void SaveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("PAPYRA_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

namespace {

// The control a focused inner editor belongs to.
QWidget *focusOwner(QWidget *w)
{
    // Starts at the parent, so a combo box or spin box owns its inner editor. The search stops at
    // the window boundary.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
        if (p->isWindow())
            break;
    }
    return w;
}

} // namespace

QList<QWidget *> TabWalk(QWidget *window)
{
    // Makes this window active, so focusWidget below refers to it.
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QList<QWidget *> walk;
    QWidget *first = QApplication::focusWidget();
    // When the focus is in another window, the walk is empty.
    if (!first || first->window() != window->window())
        return walk;
    walk << focusOwner(first);
    // The 200-press limit ends a cycle that never returns to the start.
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        // The walk stops when Tab comes back to the first control or its owner.
        if (!now || now == first || focusOwner(now) == walk.constFirst())
            break;
        // Skips consecutive repeats, such as two inner parts of the same spin box.
        if (focusOwner(now) != walk.constLast())
            walk << focusOwner(now);
    }
    return walk;
}

QStringList ControlNames(const QList<QWidget *> &controls)
{
    QStringList names;
    for (const QWidget *w : controls)
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names;
}

QStringList ReadingOrderBreaks(const QList<QWidget *> &walk)
{
    QStringList breaks;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QWidget *a = walk.at(i - 1);
        const QWidget *b = walk.at(i);
        const QRect ra(a->mapTo(a->window(), QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(b->window(), QPoint(0, 0)), b->size());
        const bool sameColumn = rb.left() < ra.right() && ra.left() < rb.right();
        const bool sameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
        const bool up = rb.bottom() <= ra.top();
        const bool left = rb.right() <= ra.left();
        // Flags a step that moves wholly above within an overlapping column, or wholly left within
        // an overlapping row. Example: a at y=100 and b at y=40, both 20 high, give rb.bottom()=59
        // <= 100, so the step is a break.
        if ((up && sameColumn) || (left && sameRow))
            breaks << ControlNames({const_cast<QWidget *>(a)}).constFirst() + QStringLiteral(" -> ")
                          + ControlNames({const_cast<QWidget *>(b)}).constFirst();
    }
    return breaks;
}

QList<QWidget *> TabControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Counts only enabled, visible controls that take Tab focus, have no focus proxy, live in
        // this window and own themselves.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy()
            && w->window() == window && focusOwner(w) == w)
            controls << w;
    }
    return controls;
}

void ExpectTabWalkInReadingOrder(QWidget *window, const char *name)
{
    const QList<QWidget *> walk = TabWalk(window);
    ASSERT_FALSE(walk.isEmpty()) << name << ": no control has the focus";
    QList<QWidget *> missed;
    for (QWidget *w : TabControls(window))
        if (!walk.contains(w))
            missed << w;
    EXPECT_TRUE(missed.isEmpty()) << name << ": Tab never reaches " << ControlNames(missed).join(QStringLiteral(", ")).toStdString()
                                  << "; the walk: " << ControlNames(walk).join(QStringLiteral(", ")).toStdString();
    // Tab goes round: the one step back to the top is where the walk wraps, wherever the
    // window put the focus first.
    QList<QWidget *> round = walk;
    // Appending the first control makes the step back from the last control count as one break,
    // which is allowed.
    round << walk.constFirst();
    const QStringList breaks = ReadingOrderBreaks(round);
    EXPECT_LE(breaks.size(), 1) << name << ": " << breaks.join(QStringLiteral("; ")).toStdString()
                                << "; the walk: " << ControlNames(walk).join(QStringLiteral(", ")).toStdString();
}
