#pragma once
// The program speaks Polish whatever the system is set to: dates, month and day names and
// the order of sorted texts ("Ą" after "A", "Ł" after "L") follow the Polish locale, and
// the windows Qt draws for us (file, print, colour and font dialogs, standard buttons, the
// context menus of edit fields) carry Qt's Polish translations. Numbers the program writes
// to files, the database or the registry keep "." whatever the locale: they go through the
// C conversions of shared_routines, never through the default locale.

#include <QStringList>

class QCoreApplication;

// Makes Polish the default locale of the process and keeps the C library's number
// conversions (LC_NUMERIC) at "C", which the database client and other libraries use.
void InstallPolishLocale();

// Loads Qt's Polish translations (Debian: qt6-translations-l10n) into the application;
// false when they are not installed (the windows Qt draws then stay English).
bool InstallQtPolishTranslations(QCoreApplication &app);

// Both of the above; every program of the package calls it right after making its
// application object.
void SetUpPolishApplication(QCoreApplication &app);

// Sorts texts as the user reads them: by the default locale's collation ("Ą" after "A"),
// upper and lower case alike.
void SortTexts(QStringList &texts);
