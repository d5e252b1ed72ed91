/*
 * Checks the error log window, TfrmErrorLog, on its own and bound to a shared TErrorLog, and
 * checks that an exception escaping DeliverGuarded lands in the log rather than in a message box.
 * SetNowForTesting fixes the clock, so each entry's date column can be compared as text. Entries
 * appear newest first, with line breaks flattened. A TErrorLog can receive entries before a view
 * is attached, after it, and through the view's own AddEntry, and every view attached to it shows
 * them all.
 */
#include "app/error_log.h"
#include "app/error_log_window.h"

#include "common/user_interface.h"
#include "widgets/message_windows.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorLog, NewestFirstWithTimeStampAndOneLine)
{
    // The date column is formatted day.month.year, two spaces, hours:minutes; this clock gives
    // "05.03.2007  09:07".
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(9, 7)));
    {
        TfrmErrorLog log;
        EXPECT_EQ(log.windowTitle(), QStringLiteral("Raport o błędach"));
        EXPECT_EQ(log.list()->headerItem()->text(0), QStringLiteral("Data"));
        EXPECT_EQ(log.list()->headerItem()->text(1), QStringLiteral("Opis problemu"));
        EXPECT_EQ(log.list()->columnWidth(0), 120);
        log.AddEntry(QStringLiteral("pierwszy"), 0);
        SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(10, 15)));
        // Both "\r\n" and a lone "\n" become two spaces, so the entry shows as one line: "Błąd
        // bazy  linia druga  linia trzecia".
        log.AddEntry(QStringLiteral("Błąd bazy\r\nlinia druga\nlinia trzecia"), 1);
        ASSERT_EQ(log.list()->topLevelItemCount(), 2);
        EXPECT_EQ(log.list()->topLevelItem(0)->text(0), QStringLiteral("05.03.2007  10:15"));
        EXPECT_EQ(log.list()->topLevelItem(0)->text(1), QStringLiteral("Błąd bazy  linia druga  linia trzecia"));
        EXPECT_EQ(log.list()->topLevelItem(1)->text(0), QStringLiteral("05.03.2007  09:07"));
        EXPECT_EQ(log.list()->topLevelItem(1)->text(1), QStringLiteral("pierwszy"));
        EXPECT_FALSE(log.list()->topLevelItem(0)->icon(0).isNull());
        // The date column holds the picture and the whole date and time.
        const QFontMetrics metrics(log.list()->font());
        // The column must fit the icon, the full date text and at least 8 more pixels.
        EXPECT_GE(log.list()->columnWidth(0),
                  log.list()->iconSize().width() + metrics.horizontalAdvance(QStringLiteral("05.03.2007  10:15")) + 8);
    }
}

TEST(ErrorLog, TheViewShowsTheProgramsLogWhateverCameBeforeIt)
{
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(8, 0)));
    TErrorLog errors;
    errors.Add(QStringLiteral("przed oknem"));
    TfrmErrorLog view;
    view.SetLog(&errors);
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(8, 30)));
    // Entries added to the log after SetLog reach the view too, and AddEntry on the view writes
    // into the same log.
    errors.Add(QStringLiteral("po oknie"), 2);
    view.AddEntry(QStringLiteral("z widoku"), 1);
    SetNowForTesting(QDateTime());
    // The view's own entry is appended last in the log but listed first in the view, and the entry
    // made before the view existed is listed last.
    ASSERT_EQ(errors.Entries().size(), 3);
    EXPECT_EQ(errors.Entries()[2].message, QStringLiteral("z widoku"));
    ASSERT_EQ(view.list()->topLevelItemCount(), 3);
    EXPECT_EQ(view.list()->topLevelItem(0)->text(1), QStringLiteral("z widoku"));
    EXPECT_EQ(view.list()->topLevelItem(2)->text(0), QStringLiteral("05.03.2007  08:00"));
    EXPECT_EQ(view.list()->topLevelItem(2)->text(1), QStringLiteral("przed oknem"));
    // A second view of the same log shows the same entries.
    TfrmErrorLog second;
    second.SetLog(&errors);
    EXPECT_EQ(second.list()->topLevelItemCount(), 3);
}

TEST(ErrorLog, AnErrorEscapingAHandlerIsLoggedNotShown)
{
    // The error sink sends every delivered error message into the log that the view is bound to.
    TWidgetUserInterface ui;
    TErrorLog errors;
    TfrmErrorLog log;
    log.SetLog(&errors);
    ui.setErrorSink([&](const QString &message) {
        errors.Add(message);
        return true;
    });
    SetUserInterface(&ui);
    // The throwing handler's message goes to the sink, and DeliverGuarded reports false; a handler
    // that returns true is reported as delivered.
    const bool delivered = DeliverGuarded([]() -> bool { throw std::runtime_error("Nie można otworzyć pliku"); });
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    SetUserInterface(nullptr);
    EXPECT_FALSE(delivered);
    ASSERT_EQ(log.list()->topLevelItemCount(), 1);
    EXPECT_EQ(log.list()->topLevelItem(0)->text(1), QStringLiteral("Nie można otworzyć pliku"));
    // Because the sink took the error, no message box was shown.
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}
