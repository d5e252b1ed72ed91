/*
 * Shows error log entries in a two-column tree, newest on top. Each row has a date and time, the
 * message on a single line, and an icon chosen by severity. SetLog first replays what a log
 * already holds, then follows its EntryAdded signal, so old and new entries end up in the same
 * order. With no log set, AddEntry puts entries straight into the view.
 */
#include "error_log_window.h"

#include "error_log.h"

#include "common/user_interface.h"
#include "common/shared_routines.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The view's image list: error, warning, information.
QIcon logIcon(const QStyle *style, int index)
{
    // 1 gives the warning icon and 2 the information icon; 0 and any out-of-range value give the
    // error icon.
    switch (index) {
    case 1:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 2:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    }
}
} // namespace

TfrmErrorLog::TfrmErrorLog(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmErrorLog"));
    setWindowTitle(QStringLiteral("Raport o błędach"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral(
        "Poniższy raport zawiera informacje o błędach w pracy programu, jakie nastąpiły od ostatniego uruchomienia. "
        "Raport ten może być pomocny w rozwiązywaniu problemów z użytkowaniem programu, jak kłopoty z bazą danych czy "
        "niewłaściwymi wersjami bibliotek systemowych."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvErrors"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Opis problemu")});
    m_list->setColumnWidth(0, 120);
    m_list->setRootIsDecorated(false);
    m_list->setIconSize(QSize(20, 20));
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);
}

TfrmErrorLog::~TfrmErrorLog() = default;

void TfrmErrorLog::SetLog(TErrorLog *log)
{
    // Setting the same log again does nothing; otherwise its rows would be shown twice and the
    // signal connected twice.
    if (m_log == log)
        return;
    // m_log is a QPointer, so a log that has been destroyed reads as null and no disconnect is
    // tried.
    if (m_log)
        disconnect(m_log, nullptr, this, nullptr);
    m_log = log;
    m_list->clear();
    if (!log)
        return;
    // Entries replay oldest first; since each one is inserted on top, the newest ends up first.
    for (int i = 0; i < log->Entries().size(); ++i)
        showLogEntry(i);
    // The connection is made after the replay, so no entry is shown twice.
    connect(log, &TErrorLog::EntryAdded, this, &TfrmErrorLog::showLogEntry);
}

TErrorLog *TfrmErrorLog::Log() const
{
    return m_log;
}

void TfrmErrorLog::AddEntry(const QString &message, int iconIndex)
{
    if (m_log)
        m_log->Add(message, iconIndex);
    else
        showEntry(Now(), message, iconIndex);
}

void TfrmErrorLog::showLogEntry(int index)
{
    const TErrorLog::TEntry &entry = m_log->Entries().at(index);
    showEntry(entry.time, entry.message, entry.iconIndex);
}

void TfrmErrorLog::showEntry(const QDateTime &time, const QString &message, int iconIndex)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, DateToText(time.date()) + QStringLiteral("  ") + TimeToText(time.time()));
    QString line = message;
    // The "\r\n" pair is replaced first, so a Windows line break becomes two blanks rather than
    // four.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    // Messages made here break lines with a bare line feed; they get the same two blanks.
    line.replace(QLatin1Char('\n'), QStringLiteral("  ")).replace(QLatin1Char('\r'), QStringLiteral("  "));
    item->setText(1, line);
    item->setIcon(0, logIcon(style(), iconIndex));
    m_list->insertTopLevelItem(0, item);
    // The date column shows the whole date and time, whatever the font.
    const int width = m_list->columnWidth(0);
    m_list->resizeColumnToContents(0);
    // The max keeps the column from narrowing: if the contents need 110 pixels, the 120 stays.
    m_list->setColumnWidth(0, std::max(width, m_list->columnWidth(0)));
}
