#pragma once
// Directories the program works from. Computed once at start-up and read-only afterwards;
// each ends with "/".

#include <QString>

// The program directory: where the installation data lies. In a build tree that is the
// directory of the running executable (the build copies the data beside it); in an
// installed program (executable in <prefix>/bin, no data beside it) it is
// <prefix>/share/papyra. $PAPYRA_APPDIR overrides it, which the tests use to point at the
// build directory.
QString AppDir();
// True when AppDir() is the data directory of an installed program rather than the
// executable's own directory.
bool InstalledLayout();
// Where the document database lives unless the configuration names another directory:
// the program directory of a build tree, the user's data directory for an installed
// program, whose data directory the user may not write ($XDG_DATA_HOME/Zelto, else
// ~/.local/share/Zelto; created on first use, for the user alone).
QString DefaultDatabaseDir();
// Where the old system kept its settings files: "/etc/" here.
QString WindowsDir();
// The system library directory (where the C library lives).
QString SystemDir();
// The user's configuration directory: $PAPYRA_CONFIG_DIR, else $XDG_CONFIG_HOME/Zelto,
// else ~/.config/Zelto. Created on first use, for the user alone.
QString ConfigDir();
// The user's home directory, with "/".
QString HomeDir();
// The user's documents folder, with "/": $XDG_DOCUMENTS_DIR, else the one the desktop's
// user-dirs.dirs names, when it exists; else the home directory.
QString DocumentsDir();

// Computes the paths now (start-up calls this first); later calls to the getters reuse it.
void InitAppPaths();
// For tests: point AppDir somewhere else (empty: the real directory again), taken as the
// data directory of an installed program when installed is true.
void SetAppDirForTesting(const QString &dir, bool installed = false);
// The program directory an executable in exeDir uses (no environment override): exeDir
// itself when it holds the catalogue "forms.xml" or when exeDir/dataFromBin is no
// directory, else that directory. Answers installed = true for the latter.
QString ProgramDirFor(const QString &exeDir, const QString &dataFromBin, bool *installed = nullptr);
