/*
 * Builds the window that lists each file of the version list with its location, required version
 * and installed version, plus the start-up go/no-go question. The constructor's order matters.
 * Controls come first, then the default contact address, then loadList, which may replace that
 * address and adds one row per entry. Last comes examineRows, which checks each row and sets its
 * texts and mark. Each row keeps the list's own file name and display text in item data, so
 * examination reads its input back from the rows. The report is built from the row texts as shown.
 */
#include "version_check_window.h"

#include "version_problem_window.h"

#include "versioncheck/version_list.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The support address shown until "version.ini" names another.
const QString defaultContactEmail()
{
    return QStringLiteral("pomoc@papyra.example");
}

// This is stored apart from the shown texts, which examineRows replaces with the name actually
// found.
constexpr int EntryNameRole = Qt::UserRole + 2; // the file as the list writes it

QString directoryPart(const QString &name)
{
    const QString p = ToLinuxPath(name);
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    // Everything up to and including the last slash, e.g. "lib/libx.so" gives "lib/"; a bare name
    // gives "".
    return slash < 0 ? QString() : p.left(slash + 1);
}

QString fileNamePart(const QString &name)
{
    const QString p = ToLinuxPath(name);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

bool StartupCheck(const QString &IniFileName)
{
    const QList<TVersionProblem> problems = StartupProblems(IniFileName);
    // With no problems, no window is shown at all.
    if (problems.isEmpty())
        return true;
    TfrmVersionProblem window;
    window.AddProblems(problems);
    // Only acceptance lets the program start; rejecting or closing the question gives false.
    return window.exec() == QDialog::Accepted;
}

TfrmVersionChecker::TfrmVersionChecker(QWidget *parent)
    : TfrmVersionChecker(AppDir() + QStringLiteral("version.ini"), parent)
{
}

TfrmVersionChecker::TfrmVersionChecker(const QString &listFileName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVersionChecker"));
    setWindowTitle(QStringLiteral("Badanie zgodności plików systemowych"));
    // The controls must exist first, because updateExitButton, setContactEmail and loadList all
    // use them.
    createControls();
    updateExitButton();
    // The default is set before loading, so a list without a contact address keeps it.
    setContactEmail(defaultContactEmail());
    loadList(listFileName);
    examineRows();
}

void TfrmVersionChecker::createControls()
{
    m_info = new QLabel(QStringLiteral("Poniższa lista przedstawia wykaz plików systemowych wymaganych do poprawnej "
                                       "pracy programu, oraz informację o wymaganej ich wersji. Jeżeli niektóre pliki "
                                       "są oznaczone jako niezgodne, powinieneś dokonać aktualizacji swojego systemu. "),
                        this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvFiles"));
    m_list->setHeaderLabels({QStringLiteral("Plik"), QStringLiteral("Lokalizacja"), QStringLiteral("Wymagana wersja"),
                             QStringLiteral("Aktualna wersja")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(colFile, 220);
    m_list->setColumnWidth(colLocation, 220);
    m_list->setColumnWidth(colRequired, 120);
    m_list->header()->setStretchLastSection(true);

    m_exit = new QPushButton(QStringLiteral("Wyjście"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    m_saveReport = new QPushButton(QStringLiteral("Zapisz raport"), this);
    m_saveReport->setObjectName(QStringLiteral("btnSaveReport"));
    m_contactText = new QLabel(QStringLiteral("W razie problemów lub wątpliwości prosimy o kontakt: "), this);
    m_contact = new QLabel(this);
    m_contact->setObjectName(QStringLiteral("lblEmail"));
    m_contact->setTextFormat(Qt::RichText);
    m_contact->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label does not open links itself: linkActivated goes to lblEmailClick, which builds the
    // mailto address from the unescaped m_contactEmail.
    m_contact->setOpenExternalLinks(false);
    m_contact->setCursor(Qt::PointingHandCursor);

    connect(m_exit, &QPushButton::clicked, this, &TfrmVersionChecker::actExitExecute);
    connect(m_saveReport, &QPushButton::clicked, this, &TfrmVersionChecker::actSaveReportExecute);
    connect(m_contact, &QLabel::linkActivated, this, &TfrmVersionChecker::lblEmailClick);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_exit);
    bar->addWidget(m_saveReport);
    bar->addSpacing(12);
    bar->addWidget(m_contactText);
    bar->addWidget(m_contact);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_info);
    layout->addWidget(m_list, 1);
    layout->addLayout(bar);
    resize(760, 420);
}

void TfrmVersionChecker::setContactEmail(const QString &email)
{
    m_contactEmail = email;
    // The address is HTML-escaped, both in the link text and in the href.
    m_contact->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(email.toHtmlEscaped()));
}

void TfrmVersionChecker::updateExitButton()
{
    // m_exit is null until createControls has run, and event() may call this earlier.
    if (m_exit)
        m_exit->setVisible(!Embedded());
}

bool TfrmVersionChecker::event(QEvent *event)
{
    // Embedding sets a parent (and drops the window frame) after the window is made, and a
    // window taken out again becomes one of its own; the button follows both.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        updateExitButton();
    return QWidget::event(event);
}

void TfrmVersionChecker::loadList(const QString &listFileName)
{
    // Rows are rebuilt from scratch. A list that does not exist leaves the window empty and keeps
    // the default address.
    m_list->clear();
    const TVersionList list = ReadVersionList(listFileName);
    if (!list.Exists)
        return;
    if (!list.ContactEmail.isEmpty())
        setContactEmail(list.ContactEmail);
    for (const TVersionListEntry &entry : list.Entries) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(colFile, fileNamePart(entry.FileName));
        item->setText(colLocation, directoryPart(entry.FileName));
        item->setText(colRequired, entry.RequiredVersion);
        item->setText(colCurrent, QString());
        // These are kept in item data because examineRows reads its input back from the row, not
        // from the list.
        item->setData(colFile, DisplayTextRole, entry.DisplayText);
        item->setData(colFile, EntryNameRole, entry.FileName);
        // Every row starts unmarked, with no icon, until it is examined.
        setMark(item, mkNone);
    }
}

void TfrmVersionChecker::examineRows()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        TVersionListEntry entry;
        // The name comes from item data, not the columns, so the list's own spelling is examined
        // even after the row's texts were replaced.
        entry.FileName = item->data(colFile, EntryNameRole).toString();
        entry.RequiredVersion = item->text(colRequired);
        entry.DisplayText = item->data(colFile, DisplayTextRole).toString();
        const TVersionReportLine line = ExamineEntry(entry);
        if (line.State == TVersionState::Missing) {
            const QString text = entry.DisplayText.trimmed();
            // A missing file shows the entry's display text if it has one, otherwise "Brak
            // pliku!"; either way the row is marked as an error.
            item->setText(colCurrent, text.isEmpty() ? QStringLiteral("Brak pliku!") : text);
            setMark(item, mkError);
        } else {
            // Names on this file system keep their case, so the row shows the name found.
            const QFileInfo found(line.LocatedFile);
            item->setText(colFile, found.fileName());
            item->setText(colLocation, IncludeTrailingBackslash(found.absolutePath()));
            // A found file without a version is marked as having no information, whatever state
            // ExamineEntry reported.
            if (line.CurrentVersion.trimmed().isEmpty()) {
                item->setText(colCurrent, QStringLiteral("Brak informacji"));
                setMark(item, mkNoInfo);
            } else {
                item->setText(colCurrent, line.CurrentVersion);
                setMark(item, line.State == TVersionState::Ok ? mkOk : mkError);
            }
        }
        // The window is not yet shown during construction, so this step is skipped there. Once
        // visible, each finished row is painted, and pending non-input events run while user input
        // waits until the scan ends.
        if (isVisible()) {
            m_list->viewport()->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

void TfrmVersionChecker::setMark(QTreeWidgetItem *item, TMark mark)
{
    // The mark is stored as a plain int, so it can be read back apart from the icon.
    item->setData(colFile, MarkRole, int(mark));
    QStyle::StandardPixmap pixmap;
    switch (mark) {
    case mkOk:
        pixmap = QStyle::SP_DialogApplyButton;
        break;
    case mkError:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case mkNoInfo:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        item->setIcon(colFile, QIcon());
        return;
    }
    item->setIcon(colFile, style()->standardIcon(pixmap));
}

QStringList TfrmVersionChecker::ReportLines(const QString &infoLine) const
{
    const QString rule(80, QLatin1Char('-'));
    QStringList lines{infoLine, rule};
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        lines << QStringLiteral("Plik: %1,  wymagana wersja: %2,  bieżąca wersja: %3")
                     .arg(item->text(colLocation) + item->text(colFile), item->text(colRequired),
                          item->text(colCurrent));
    }
    lines << rule;
    return lines;
}

void TfrmVersionChecker::actSaveReportExecute()
{
    // The program directory of an installation is not the user's to write: a first report
    // starts in the user's folders.
    const QString suggested = m_reportFileName.isEmpty() ? QStringLiteral("report.txt") : m_reportFileName;
    const QString fileName = AskSaveFileName(QStringLiteral("Zapisz raport do pliku ..."), suggested, QStringLiteral("txt"),
                                             QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie pliki (*)"));
    if (fileName.isEmpty())
        return;
    // The name is remembered as soon as it is chosen, even if the information question is then
    // cancelled.
    m_reportFileName = fileName;
    // The line starts with the date and a space for the user to add to; cancelling the question
    // writes nothing.
    QString infoLine = QStringLiteral("Data: ") + DateToText(Today()) + QStringLiteral(" ");
    if (!InputQuery(QStringLiteral("Dodatkowe informacje do zapisania w raporcie"), QStringLiteral("Informacje:"), infoLine))
        return;

    QFile file(ResolvePath(fileName));
    QByteArray bytes;
    // Each line is written as UTF-8 and ends with a newline, including the last one.
    for (const QString &line : ReportLines(infoLine))
        bytes += line.toUtf8() + '\n';
    // Failing to open, writing fewer bytes than were built, or failing to flush each counts as a
    // failure and shows an error box naming the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        ShowBox(bkError, QStringLiteral("Nie udało się zapisać raportu do pliku %1").arg(fileName));
        return;
    }
    file.close();
    ShowBox(bkInformation, QStringLiteral("Raport został zapisany do pliku %1").arg(fileName));
}

void TfrmVersionChecker::actExitExecute()
{
    close();
}

void TfrmVersionChecker::lblEmailClick()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_contactEmail));
}
