// Starting other programs and opening files through the desktop: what starts, with which
// arguments and in which directory.

#include "fake_desktop.h"
#include "help_links.h"

#include "app/action_links.h"
#include "app/help_window.h"

#include "common/app_paths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString executable(const TTestDir &dir, const QString &name)
{
    const QString file = dir.write(name, "#!/bin/sh\n");
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
    return file;
}

QString url(const QString &file)
{
    return QUrl::fromLocalFile(file).toString();
}

} // namespace

TEST(ShellOpen, ProgramsDocumentsAndAddresses)
{
    TFakeDesktop desktop;
    desktop.associate(QStringLiteral("text/html"), QStringLiteral("przegladarka.desktop"),
                      "/usr/bin/przegladarka --nowe-okno %u");
    // No field code: the file goes last; an icon code names nothing here.
    desktop.associate(QStringLiteral("text/plain"), QStringLiteral("edytor.desktop"), "\"/opt/mój edytor\" %i --tryb=%%");
    TTestDir dir;
    const QString program = executable(dir, QStringLiteral("narzedzia/prog"));
    const QString page = dir.write(QStringLiteral("pomoc.html"), "<html></html>");
    const QString text = dir.write(QStringLiteral("notatka.txt"), "tekst");
    const QString unknown = dir.write(QStringLiteral("dane.nieznane"), QByteArray("\x01\x02\x03\x00", 4));
    const QString work = dir.path() + QStringLiteral("praca");

    const struct
    {
        QString file;
        QString parameters;
        QString workingDir;
        QString started; // "" when nothing starts
        QString url;     // "" when nothing goes to the desktop
    } cases[] = {
        {program, QStringLiteral("--a \"b c\""), QString(), program + QStringLiteral("|--a,b c|"), QString()},
        {program, QString(), work, program + QStringLiteral("||") + work, QString()},
        // Nothing to pass on: the desktop opens the file as it likes.
        {page, QString(), QString(), QString(), url(page)},
        // Parameters and working directory reach the application that opens the type.
        {page, QStringLiteral("--strona 2"), QString(),
         QStringLiteral("/usr/bin/przegladarka|--nowe-okno,") + url(page) + QStringLiteral(",--strona,2|"), QString()},
        {page, QString(), work, QStringLiteral("/usr/bin/przegladarka|--nowe-okno,") + url(page) + QStringLiteral("|") + work,
         QString()},
        {text, QStringLiteral("-x"), QString(),
         QStringLiteral("/opt/mój edytor|--tryb=%,") + text + QStringLiteral(",-x|"), QString()},
        // Nobody takes the parameters: the file is at least shown.
        {unknown, QStringLiteral("-x"), work, QString(), url(unknown)},
        {QStringLiteral(" https://example.org/a?b=1 "), QStringLiteral("-x"), QString(), QString(),
         QStringLiteral("https://example.org/a?b=1")},
        {QStringLiteral("mailto:serwis@example.com"), QString(), QString(), QString(),
         QStringLiteral("mailto:serwis@example.com")},
    };
    for (const auto &c : cases) {
        desktop.started.clear();
        desktop.urls.clear();
        EXPECT_TRUE(Shell::Open(c.file, c.parameters, c.workingDir));
        EXPECT_EQ(desktop.started, c.started.isEmpty() ? QStringList() : QStringList{c.started})
            << c.file.toStdString() << " " << c.parameters.toStdString() << ": "
            << desktop.started.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(desktop.urls, c.url.isEmpty() ? QStringList() : QStringList{c.url})
            << c.file.toStdString() << " " << c.parameters.toStdString();
    }
}

TEST(ShellOpen, ActRunKeepsTheParametersOfADocument)
{
    TFakeDesktop desktop;
    desktop.associate(QStringLiteral("text/html"), QStringLiteral("przegladarka.desktop"), "przegladarka %f");
    TTestDir dir;
    dir.write(QStringLiteral("help/empty.html"), "<html><body>pusta</body></html>");
    const QString page = dir.write(QStringLiteral("Strony/Pomoc.html"), "<html></html>");
    SetAppDirForTesting(dir.path());
    TActionLinkHandler links;
    TfrmHelp help(nullptr, &links);

    // Not a program: the page's application gets the page and the parameters.
    dir.write(QStringLiteral("help/linki.html"),
              "<html><body><a href=\"action:actRun,%apppath%\\strony\\pomoc.html, #rozdzial-2\">pomoc</a></body></html>");
    ASSERT_TRUE(ClickLink(help, QStringLiteral("help\\linki.html")));
    EXPECT_EQ(desktop.started, QStringList{QStringLiteral("przegladarka|") + page + QStringLiteral(",#rozdzial-2|")});
    EXPECT_TRUE(desktop.urls.isEmpty());
    SetAppDirForTesting(QString());
}
