#pragma once
// Following a link of a help page as the user does: the page is shown in the help view and
// the link clicked where the page draws it, so the view sees the link exactly as written.

#include "app/help_window.h"

#include <QPoint>
#include <QTest>
#include <QTextBrowser>

// Where the browser shows a link to href (the first link at all when href is empty); a
// null point when none is in view.
inline QPoint LinkPosition(QTextBrowser *browser, const QString &href = QString())
{
    const QSize area = browser->viewport()->size();
    for (int y = 2; y < area.height(); y += 2) {
        for (int x = 2; x < area.width(); x += 2) {
            const QString at = browser->anchorAt(QPoint(x, y));
            if (!at.isEmpty() && (href.isEmpty() || at == href))
                return QPoint(x, y);
        }
    }
    return QPoint();
}

// Shows the page (a name as FileName takes it) and clicks the link; false when the page
// shows no such link.
inline bool ClickLink(TfrmHelp &help, const QString &page, const QString &href = QString())
{
    help.resize(800, 600);
    help.setFileName(page);
    help.show();
    if (!QTest::qWaitForWindowExposed(&help))
        return false;
    const QPoint at = LinkPosition(help.browser(), href);
    if (at.isNull())
        return false;
    QTest::mouseClick(help.browser()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}
