#pragma once
// Helpers shared by the tests: a fresh temporary directory per test, file writing, and the
// path of the checked-in fixtures.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A test that needs something a Debian package of scripts/packages brings (a tool, a
// plugin, a generated locale) skips when the machine lacks it, with the reason; where every
// package must be there (CI sets PAPYRA_REQUIRE_PACKAGES=1 after scripts/install-deps) it
// fails instead, so a check that never runs cannot pass unseen.
//     if (tool.isEmpty())
//         SKIP_FOR_MISSING_PACKAGE() << "cabextract is not installed";
bool PackagesRequired();
#define SKIP_FOR_MISSING_PACKAGE()                                                                                   \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, PackagesRequired() ? "a package scripts/install-deps installs is missing" : "", \
                             PackagesRequired() ? ::testing::TestPartResult::kFatalFailure                          \
                                                : ::testing::TestPartResult::kSkip)

class TTestDir
{
public:
    TTestDir();
    QString path() const; // ends with "/"
    QString file(const QString &name) const { return path() + name; }
    // Writes bytes to a file below the directory (creating folders); returns the full name.
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QString FixturePath(const QString &relative);

// The permission bits of a file or folder as chmod writes them (0600); -1 when there is
// none.
int FileMode(const QString &path);

// A FIFO for code that must not wait on one. Should the code under test open it and wait
// for a writer, a writer comes after a few seconds and goes again, so the test fails on
// what the code then does instead of hanging.
class TFifo
{
public:
    explicit TFifo(const QString &path);
    ~TFifo();
    TFifo(const TFifo &) = delete;
    TFifo &operator=(const TFifo &) = delete;
    QString path() const { return m_path; }

private:
    struct TWatch;
    QString m_path;
    std::unique_ptr<TWatch> m_watch;
};

// One run of build/papyra-cli: exit status (-1 when it crashed or ran past a minute),
// stdout and stderr (UTF-8).
struct TCliRun
{
    int status;
    QString out;
    QString err;
};
TCliRun RunPapyraCli(const QStringList &args);

class QWidget;

// When PAPYRA_SCREENSHOT_DIR is set, saves a picture of the window there as NAME.png, so
// that a run under xvfb-run (or offscreen, with QT_SCALE_FACTOR) can be looked at.
void SaveScreenshot(QWidget *window, const QString &name);

// The controls the Tab key visits in a shown window, starting at the one with the focus
// and ending before it comes back there (at most 200 steps). A control that gives its focus
// to an inner editor (an editable combo box, a spin box) counts as itself.
QList<QWidget *> TabWalk(QWidget *window);
// What breaks reading order in a walk: a step back up within the same column, or back to
// the left within the same row ("A -> B"); a step up into a new column to the right is
// reading order.
QStringList ReadingOrderBreaks(const QList<QWidget *> &walk);
// A shown, active window walked with Tab: every control that takes the Tab focus is
// reached, in reading order. Failures name the window.
void ExpectTabWalkInReadingOrder(QWidget *window, const char *name);
// Object names of the controls (class names where unnamed), for messages.
QStringList ControlNames(const QList<QWidget *> &controls);
// The visible, enabled controls of a window that take focus from the Tab key.
QList<QWidget *> TabControls(QWidget *window);

// Texts in assertion messages as readable UTF-8 rather than bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
