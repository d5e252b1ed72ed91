#pragma once
// Opening a file "through the shell" as help pages and the main window ask for it: a program
// is started, any other file goes to the application the desktop associates with its type,
// with the parameters and working directory the caller gave. Tests replace the two seams at
// the bottom and so see what would start without starting anything.

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

namespace Shell {

// Opens a program, a document or a web or mail address. parameters are split as a command
// line; workingDir "" leaves the working directory to the started program.
bool Open(const QString &file, const QString &parameters = QString(), const QString &workingDir = QString());

// The command line (program first) of the application the desktop associates with the
// file's type, the file put where that application wants it; empty when none is known.
QStringList AssociatedCommand(const QString &file);

// Starts a program detached: (program, arguments, working directory).
extern std::function<bool(const QString &, const QStringList &, const QString &)> StartProgram;
// Hands an address to the desktop, which takes no parameters or working directory.
extern std::function<bool(const QUrl &)> OpenUrl;

} // namespace Shell
