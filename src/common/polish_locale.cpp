#include "polish_locale.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <clocale>

void InstallPolishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // QCoreApplication takes the C library's locale from the environment; a Polish system
    // would then give printf and strtod a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
}

bool InstallQtPolishTranslations(QCoreApplication &app)
{
    // qtbase holds the texts of every widget and dialog the program uses.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void SetUpPolishApplication(QCoreApplication &app)
{
    InstallPolishLocale();
    InstallQtPolishTranslations(app);
}

void SortTexts(QStringList &texts)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(texts.begin(), texts.end(), collator);
}
