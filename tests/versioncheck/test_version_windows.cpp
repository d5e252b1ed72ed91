/*
 * Drives the two version-check windows with real widgets. StartupCheck shows TfrmVersionProblem
 * only when a start-up list has failing entries. A TProblemWindowDriver acts on that window when
 * it appears and records that it was seen, and StartupCheck's answer follows the way the window
 * was left. TfrmVersionChecker shows every entry of a version list with a mark, an icon and a
 * display text, plus a contact link and a report save. Its file and question dialogs are answered
 * in advance through DialogSeam, so those tests need no user.
 */
#include "version_test_support.h"

#include "versioncheck/ui/version_check_window.h"
#include "versioncheck/ui/version_problem_window.h"
#include "versioncheck/version_list.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Collects each column's header caption in column order, for comparison with the expected list.
QStringList headerTexts(QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->columnCount(); ++i)
        texts << list->headerItem()->text(i);
    return texts;
}

QStringList rowTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->columnCount(); ++i)
        texts << item->text(i);
    return texts;
}

// Returns a marker text instead of empty bytes when the file cannot be opened, so a missing report
// fails the comparison visibly.
QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Fake libraries in a PATH directory and a start-up list with two failing lines.
struct StartupFixture
{
    TFakeLibDir libs;
    TTestDir dir;
    QString passing;
    QString failing;

    // libvcold is at 2.9.1 against a requirement of 3.0, and libvcbrak is never created, so
    // fail.ini has two failing lines while pass.ini has only the good one. Both lists are encoded
    // in code page 1250, and the Polish display texts come back intact only if the reader decodes
    // that code page.
    StartupFixture()
    {
        libs.add(QStringLiteral("libvcgood.so.1.4.0"), QStringLiteral("libvcgood.so.1"));
        libs.add(QStringLiteral("libvcold.so.2.9.1"), QStringLiteral("libvcold.so.2"));
        passing = dir.write(QStringLiteral("pass.ini"),
                            Cp1250::encode(QStringLiteral("[VERSION]\r\nA=libvcgood.so.1,1.2,Biblioteka A\r\n")));
        failing = dir.write(QStringLiteral("fail.ini"),
                            Cp1250::encode(QStringLiteral("[VERSION]\r\nA=libvcgood.so.1,1.2,Biblioteka A\r\n"
                                                          "B=libvcold.so.2,3.0,Biblioteka przestarzała\r\n"
                                                          "C=libvcbrak.so.1,1.0,Biblioteka C\r\n")));
    }
};

} // namespace

// ---- start-up ----

TEST(StartupCheck, GoWithoutWindowWhenNothingFails)
{
    StartupFixture f;
    const TPathGuard path(f.libs.path());
    // The driver rejects any window that appears. The test only asks whether one appeared.
    TProblemWindowDriver driver([](TfrmVersionProblem *w) { w->reject(); });
    // A start-up list that does not exist means go, with no window.
    EXPECT_TRUE(StartupCheck(f.dir.file(QStringLiteral("no-such-startup.ini"))));
    EXPECT_TRUE(StartupCheck(f.passing));
    QTest::qWait(60); // give a stray window the chance to be seen
    EXPECT_FALSE(driver.Seen());
}

TEST(StartupCheck, ProblemWindowShowsTheFailingLines)
{
    StartupFixture f;
    const TPathGuard path(f.libs.path());
    QString caption;
    QString text;
    QStringList headers;
    QList<QStringList> rows;
    QStringList buttons;
    // Every text is copied while the window is still open, since it is gone once StartupCheck
    // returns. The Quit click is what ends the window.
    TProblemWindowDriver driver([&](TfrmVersionProblem *w) {
        caption = w->windowTitle();
        text = w->findChild<QLabel *>(QStringLiteral("lblInfo"))->text();
        headers = headerTexts(w->List());
        for (int i = 0; i < w->List()->topLevelItemCount(); ++i)
            rows << rowTexts(w->List()->topLevelItem(i));
        buttons << w->RunAnywayButton()->text() << w->QuitButton()->text();
        QTest::mouseClick(w->QuitButton(), Qt::LeftButton);
    });
    // Leaving through Quit makes StartupCheck answer false.
    EXPECT_FALSE(StartupCheck(f.failing));
    ASSERT_TRUE(driver.Seen());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(caption, QStringLiteral("Twój system operacyjny wymaga aktualizacji !"));
    EXPECT_EQ(text, QStringLiteral("Niektóre pliki w Twoim komputerze są przestarzałe i wymagają aktualizacji. Bez tego "
                                   "program może nie działać poprawnie lub w ogóle się nie uruchamiać. Skontaktuj się z "
                                   "naszą firmą w celu uzyskania dalszej pomocy."));
    EXPECT_EQ(headers, QStringList({QStringLiteral("Plik"), QStringLiteral("Opis problemu")}));
    // Only the two failing lines become rows. The passing library A is not listed.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("Biblioteka przestarzała"), QStringLiteral("Niewłaściwa wersja: 2.9.1")}));
    EXPECT_EQ(rows[1], QStringList({QStringLiteral("Biblioteka C"), QStringLiteral("Nie znaleziono")}));
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Mimo to uruchom program"), QStringLiteral("Zakończ pracę z programem")}));
    // The window is gone once the answer is given.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Only Run anyway answers true. Quit, closing the window and Escape all answer false. A new driver
// per case makes Seen and TimedOut apply to that case's window alone.
TEST(StartupCheck, EachWayOfLeavingTheWindowAnswers)
{
    StartupFixture f;
    const TPathGuard path(f.libs.path());
    const struct
    {
        const char *how;
        std::function<void(TfrmVersionProblem *)> action;
        bool answer;
    } cases[] = {
        {"run anyway", [](TfrmVersionProblem *w) { QTest::mouseClick(w->RunAnywayButton(), Qt::LeftButton); }, true},
        {"quit", [](TfrmVersionProblem *w) { QTest::mouseClick(w->QuitButton(), Qt::LeftButton); }, false},
        {"window closed", [](TfrmVersionProblem *w) { w->close(); }, false},
        {"Escape", [](TfrmVersionProblem *w) { QTest::keyClick(w, Qt::Key_Escape); }, false},
    };
    for (const auto &c : cases) {
        TProblemWindowDriver driver(c.action);
        EXPECT_EQ(StartupCheck(f.failing), c.answer) << c.how;
        EXPECT_TRUE(driver.Seen()) << c.how;
        EXPECT_FALSE(driver.TimedOut()) << c.how;
    }
}

// ---- the information window ----

namespace {

// Covers each row state: a good and an old library, a missing bare name, a missing file given with
// a directory and no display text, a file with no version, and a line whose file part is only a
// space. The %1 directory prefix makes B and D paths rather than bare names. The [CONTACT] group
// replaces the built-in address.
struct CheckerFixture
{
    TFakeLibDir libs;
    TTestDir dir;
    QString list;

    CheckerFixture()
    {
        libs.add(QStringLiteral("libvcok.so.1.4.0"), QStringLiteral("libvcok.so.1"));
        libs.add(QStringLiteral("libvcold.so.2.9.1"), QStringLiteral("libvcold.so.2"));
        libs.add(QStringLiteral("vcnoversion.dat"));
        list = dir.write(QStringLiteral("version.ini"),
                         Cp1250::encode(QStringLiteral("[CONTACT]\r\nEMAIL=serwis@example.com\r\n[VERSION]\r\n"
                                                       "A=libvcok.so.1,1.2,Brak biblioteki A\r\n"
                                                       "B=%1libvcold.so.2,3.0,Brak biblioteki B\r\n"
                                                       "C=libvcmissing.so.1,1.0,Zainstaluj pakiet ąść\r\n"
                                                       "D=%1libvcgone.so.1,1.0,\r\n"
                                                       "E=vcnoversion.dat,1.0,Plik E\r\n"
                                                       "F= ,1.0,Pusty\r\n")
                                            .arg(libs.path())));
    }
};

} // namespace

// With a list that does not exist, the window still sets its captions and columns, shows no rows
// and keeps its built-in support address.
TEST(TfrmVersionChecker, CaptionsAndColumns)
{
    TTestDir dir;
    TfrmVersionChecker window(dir.file(QStringLiteral("version.ini")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Badanie zgodności plików systemowych"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblInfo"))->text(),
              QStringLiteral("Poniższa lista przedstawia wykaz plików systemowych wymaganych do poprawnej pracy programu, "
                             "oraz informację o wymaganej ich wersji. Jeżeli niektóre pliki są oznaczone jako niezgodne, "
                             "powinieneś dokonać aktualizacji swojego systemu. "));
    EXPECT_EQ(headerTexts(window.List()), QStringList({QStringLiteral("Plik"), QStringLiteral("Lokalizacja"),
                                                       QStringLiteral("Wymagana wersja"), QStringLiteral("Aktualna wersja")}));
    EXPECT_EQ(window.ExitButton()->text(), QStringLiteral("Wyjście"));
    EXPECT_EQ(window.SaveReportButton()->text(), QStringLiteral("Zapisz raport"));
    QStringList labels;
    for (const QLabel *l : window.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("W razie problemów lub wątpliwości prosimy o kontakt: ")));
    // No list: no rows, and the designed support address stays.
    EXPECT_EQ(window.List()->topLevelItemCount(), 0);
    EXPECT_EQ(window.ContactEmail(), QStringLiteral("pomoc@papyra.example"));
    EXPECT_TRUE(window.ContactLabel()->text().contains(QStringLiteral("pomoc@papyra.example")));
}

// Six lines give five rows because the F line, naming only a space, is dropped. Lokalizacja is the
// directory of the file, empty for a bare name not found. The last column is the current version,
// or else the display text for a missing bare name, "Brak pliku!" for a missing path, or "Brak
// informacji" for a file without a version. MarkRole holds the mark constant and DisplayTextRole
// the list's own text.
TEST(TfrmVersionChecker, ExaminesEveryRow)
{
    CheckerFixture f;
    const TPathGuard path(f.libs.path());
    TfrmVersionChecker window(f.list);
    EXPECT_EQ(window.ContactEmail(), QStringLiteral("serwis@example.com"));
    QTreeWidget *list = window.List();
    ASSERT_EQ(list->topLevelItemCount(), 5);
    const QString at = f.libs.path();
    const struct
    {
        QStringList texts;
        int mark;
        QString displayText;
    } rows[] = {
        {{QStringLiteral("libvcok.so.1"), at, QStringLiteral("1.2"), QStringLiteral("1.4.0")},
         TfrmVersionChecker::mkOk, QStringLiteral("Brak biblioteki A")},
        {{QStringLiteral("libvcold.so.2"), at, QStringLiteral("3.0"), QStringLiteral("2.9.1")},
         TfrmVersionChecker::mkError, QStringLiteral("Brak biblioteki B")},
        {{QStringLiteral("libvcmissing.so.1"), QString(), QStringLiteral("1.0"), QStringLiteral("Zainstaluj pakiet ąść")},
         TfrmVersionChecker::mkError, QStringLiteral("Zainstaluj pakiet ąść")},
        {{QStringLiteral("libvcgone.so.1"), at, QStringLiteral("1.0"), QStringLiteral("Brak pliku!")},
         TfrmVersionChecker::mkError, QString()},
        {{QStringLiteral("vcnoversion.dat"), at, QStringLiteral("1.0"), QStringLiteral("Brak informacji")},
         TfrmVersionChecker::mkNoInfo, QStringLiteral("Plik E")},
    };
    // Every row carries an icon in the first column, whatever its mark.
    for (int i = 0; i < 5; ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        EXPECT_EQ(rowTexts(item), rows[i].texts) << i;
        EXPECT_EQ(item->data(0, TfrmVersionChecker::MarkRole).toInt(), rows[i].mark) << i;
        EXPECT_EQ(item->data(0, TfrmVersionChecker::DisplayTextRole).toString(), rows[i].displayText) << i;
        EXPECT_FALSE(item->icon(0).isNull()) << i;
    }
}

// Lines whose file part is empty, blank or only a directory are dropped both at start-up and in
// the information window. Only the good and the missing library remain each time.
TEST(VersionLists, LinesNamingNoFileArePassedOver)
{
    TFakeLibDir libs;
    libs.add(QStringLiteral("libvcok.so.1.4.0"), QStringLiteral("libvcok.so.1"));
    const TPathGuard path(libs.path());
    TTestDir dir;
    const char *lines[] = {
        "X=,1.0,Pusty",
        "X= \t ,1.0,Odstępy",
        "X=",
        "X=C:\\WINDOWS\\SYSTEM\\,1.0,Sam katalog",
        "X=/usr/lib/ ,1.0,Sam katalog",
        "X=\\,1.0,Korzeń",
    };
    for (const char *line : lines) {
        const QString text = QStringLiteral("[VERSION]\r\nA=libvcok.so.1,1.2,Biblioteka A\r\nB=libvcbrak.so.1,1.0,Brak\r\n")
                             + QString::fromUtf8(line) + QStringLiteral("\r\n");
        // Both file names are tried, since the same text must behave alike whichever list name it
        // is read under.
        for (const char *name : {"startup.ini", "version.ini"}) {
            const QString list = dir.write(QString::fromLatin1(name), Cp1250::encode(text));
            // Only the missing library is a problem at start-up...
            const QList<TVersionProblem> problems = StartupProblems(list);
            ASSERT_EQ(problems.size(), 1) << line << " " << name;
            EXPECT_EQ(problems[0].DisplayText, QStringLiteral("Brak")) << line << " " << name;
            // ...and the information window lists the two files named.
            const TfrmVersionChecker window(list);
            ASSERT_EQ(window.List()->topLevelItemCount(), 2) << line << " " << name;
            EXPECT_EQ(window.List()->topLevelItem(1)->text(TfrmVersionChecker::colFile), QStringLiteral("libvcbrak.so.1"))
                << line << " " << name;
        }
    }
}

// Built without a list, the window reads the list shipped in the program directory. Every row must
// carry mkOk on this machine.
TEST(TfrmVersionChecker, ShippedListFromTheProgramDirectory)
{
    TfrmVersionChecker window;
    EXPECT_GE(window.List()->topLevelItemCount(), 11);
    EXPECT_EQ(window.ContactEmail(), QStringLiteral("pomoc@papyra.example"));
    for (int i = 0; i < window.List()->topLevelItemCount(); ++i)
        EXPECT_EQ(window.List()->topLevelItem(i)->data(0, TfrmVersionChecker::MarkRole).toInt(), TfrmVersionChecker::mkOk)
            << window.List()->topLevelItem(i)->text(0).toStdString();
}

// Embedded follows where the window actually sits. It is true only while the window is a plain
// child of a container, whether the parent is given at construction or set later with Qt::Widget.
// A set Embedded property, the Qt::Window flag or removal from the parent each leave it false. The
// Exit button is hidden exactly when the window is embedded.
TEST(TfrmVersionChecker, ExitHiddenWhenEmbeddedAndClosesOtherwise)
{
    TTestDir dir;
    const QString list = dir.file(QStringLiteral("version.ini"));
    const struct
    {
        const char *how;
        std::function<void(TfrmVersionChecker *&, QWidget &)> place;
        bool embedded;
    } cases[] = {
        {"on its own", [&](TfrmVersionChecker *&w, QWidget &) { w = new TfrmVersionChecker(list); }, false},
        // A catalogue attribute does not make a window embedded.
        {"on its own, catalogue says embedded",
         [&](TfrmVersionChecker *&w, QWidget &) {
             w = new TfrmVersionChecker(list);
             w->setProperty("Embedded", true);
         },
         false},
        {"made inside the view container", [&](TfrmVersionChecker *&w, QWidget &c) { w = new TfrmVersionChecker(list, &c); },
         true},
        // As the main window embeds a view it opens.
        {"put into the view container after being made",
         [&](TfrmVersionChecker *&w, QWidget &c) {
             w = new TfrmVersionChecker(list);
             w->setParent(&c, Qt::Widget);
             w->show();
         },
         true},
        {"own window with an owner",
         [&](TfrmVersionChecker *&w, QWidget &c) {
             w = new TfrmVersionChecker(list, &c);
             w->setWindowFlags(Qt::Window);
         },
         false},
        {"taken out of the view container",
         [&](TfrmVersionChecker *&w, QWidget &c) {
             w = new TfrmVersionChecker(list, &c);
             w->setParent(nullptr);
         },
         false},
    };
    for (const auto &c : cases) {
        // A fresh container per case, destroyed at the end of each loop pass.
        QWidget container;
        TfrmVersionChecker *w = nullptr;
        c.place(w, container);
        // The container takes the windows still in it with it.
        const std::unique_ptr<TfrmVersionChecker> owned(w->parentWidget() ? nullptr : w);
        EXPECT_EQ(w->Embedded(), c.embedded) << c.how;
        EXPECT_EQ(w->ExitButton()->isHidden(), c.embedded) << c.how;
    }

    // On a free-standing window, Exit hides the window.
    TfrmVersionChecker window(list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(TfrmVersionChecker, ContactAddressOpensTheMailProgram)
{
    CheckerFixture f;
    TfrmVersionChecker window(f.list);
    TUrlCatcher mail(QStringLiteral("mailto"));
    // Emitting linkActivated stands in for a click on the address. Exactly one mailto URL must
    // reach the catcher.
    emit window.ContactLabel()->linkActivated(QStringLiteral("mailto:serwis@example.com"));
    ASSERT_EQ(mail.urls.size(), 1);
    EXPECT_EQ(mail.urls[0], QUrl(QStringLiteral("mailto:serwis@example.com")));
}

TEST(TfrmVersionChecker, ReportFile)
{
    CheckerFixture f;
    const TPathGuard path(f.libs.path());
    TfrmVersionChecker window(f.list);
    // The clock is fixed so the report's first line is known in advance.
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(10, 30)));
    const QString report = f.dir.file(QStringLiteral("raport.txt"));
    DialogSeam::presetFileName(report);
    DialogSeam::presetInput(true); // the preset line is confirmed unchanged
    QTest::mouseClick(window.SaveReportButton(), Qt::LeftButton);

    const QString at = f.libs.path();
    // The report frames its rows with two rules of 80 dashes. Each row shows the full path where
    // the file was found, or the bare name when it was not.
    const QString rule(80, QLatin1Char('-'));
    const QString expected = QStringLiteral("Data: 05.03.2007 \n") + rule + QStringLiteral("\n")
        + QStringLiteral("Plik: %1libvcok.so.1,  wymagana wersja: 1.2,  bieżąca wersja: 1.4.0\n"
                         "Plik: %1libvcold.so.2,  wymagana wersja: 3.0,  bieżąca wersja: 2.9.1\n"
                         "Plik: libvcmissing.so.1,  wymagana wersja: 1.0,  bieżąca wersja: Zainstaluj pakiet ąść\n"
                         "Plik: %1libvcgone.so.1,  wymagana wersja: 1.0,  bieżąca wersja: Brak pliku!\n"
                         "Plik: %1vcnoversion.dat,  wymagana wersja: 1.0,  bieżąca wersja: Brak informacji\n")
              .arg(at)
        + rule + QStringLiteral("\n");
    EXPECT_EQ(QString::fromUtf8(readAll(report)), expected);
    ASSERT_FALSE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(DialogSeam::shownBoxes().last().kind, bkInformation);
    // After saving, an information box names the file written.
    EXPECT_EQ(DialogSeam::shownBoxes().last().text, QStringLiteral("Raport został zapisany do pliku ") + report);

    // The user's own line replaces the preset one.
    DialogSeam::presetFileName(report);
    DialogSeam::presetInput(true, QStringLiteral("Firma Kowalski, stanowisko 2"));
    // Called directly, this runs the same save the button click did above. The new first line
    // replaces the preset date line.
    window.actSaveReportExecute();
    EXPECT_TRUE(QString::fromUtf8(readAll(report)).startsWith(QStringLiteral("Firma Kowalski, stanowisko 2\n") + rule));
}

// Cancelling either dialog writes no file. When the save dialog is cancelled, the question is
// never asked and no message box is shown.
TEST(TfrmVersionChecker, CancellingWritesNothing)
{
    CheckerFixture f;
    TfrmVersionChecker window(f.list);
    const QString report = f.dir.file(QStringLiteral("raport.txt"));
    // Cancelled question.
    DialogSeam::presetFileName(report);
    DialogSeam::presetInput(false);
    window.actSaveReportExecute();
    EXPECT_FALSE(QFile::exists(report));
    // Cancelled save dialog: no question, no file, no message (the preset answer stays unused).
    DialogSeam::presetFileName(QString());
    DialogSeam::presetInput(true);
    window.actSaveReportExecute();
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    QString value = QStringLiteral("x");
    // This InputQuery takes the answer preset above. Getting true shows the window never used it.
    EXPECT_TRUE(InputQuery(QStringLiteral("t"), QStringLiteral("p"), value)) << "the question was not asked";
}

// A report path inside a directory that does not exist gives exactly one error box and creates no
// file.
TEST(TfrmVersionChecker, UnwritableReportIsAnError)
{
    CheckerFixture f;
    TfrmVersionChecker window(f.list);
    const QString report = f.dir.file(QStringLiteral("no-such-dir/raport.txt"));
    DialogSeam::presetFileName(report);
    DialogSeam::presetInput(true);
    window.actSaveReportExecute();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkError);
    EXPECT_FALSE(QFile::exists(report));
}
