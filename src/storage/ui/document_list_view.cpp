/*
 * Builds the document list window and keeps its grid in step with a TFormsDatabase.
 * TDocumentListBinding feeds the grid model from the database's data set and moves the data set's
 * record when the grid's row changes. Through a TDocumentChangeWatch, it also refreshes the list
 * when stored documents change, keeping the current document and the scroll offsets. TfrmForms
 * lays out the toolbar, heading, grid, status line and key hints, and routes buttons and grid keys
 * to TDocumentCommands. It recomputes the enabled commands and the status text after list changes,
 * and rebuilds the type and category filters from scratch whenever either one changes.
 */
#include "document_list_view.h"

#include "storage/ui/document_commands.h"
#include "storage/ui/document_grid.h"

#include "storage/document_change_watch.h"

#include "common/user_interface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the grid's binding to the module ----

TDocumentListBinding::TDocumentListBinding(TFormsGrid *grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{
    // m_reloading blocks the echo: when reload() moves the grid to the data set's record, that
    // move must not be written back as a new record number.
    connect(grid, &TFormsGrid::currentRowChanged, this, [this](int row) {
        if (!m_reloading && m_database && row >= 0)
            m_database->DataSet().setRecNo(row);
    });
}

void TDocumentListBinding::setDatabase(TFormsDatabase *database)
{
    // Binding the same database again does nothing, so its connections are never made twice.
    if (database == m_database)
        return;
    // Drops every connection from the old database to this binding, including the DataSetChanged
    // lambda below.
    if (m_database)
        disconnect(m_database, nullptr, this, nullptr);
    m_database = database;
    // The change watch belongs to one database, so it is replaced on every switch; deleting a null
    // pointer does nothing.
    delete m_watch;
    m_watch = nullptr;
    if (!database) {
        // With no database the grid gets null callbacks and so shows zero rows.
        m_grid->gridModel()->setSource(nullptr, nullptr, 120);
        return;
    }
    m_watch = new TDocumentChangeWatch(database, this);
    connect(m_watch, &TDocumentChangeWatch::documentsChanged, this, &TDocumentListBinding::followChanges);
    // The callbacks read m_database on each call instead of capturing database, so they follow
    // later switches; a closed database counts as empty.
    m_grid->gridModel()->setSource([this] { return m_database && m_database->IsOpen() ? m_database->DataSet().recordCount() : 0; },
                                   [this](int row) { return m_database ? m_database->DataSet().row(row) : TFormRow(); }, 120);
    // Any change to the data set re-reads the count and the current row, then tells the window
    // through listChanged.
    connect(database, &TFormsDatabase::DataSetChanged, this, [this] {
        reload();
        emit listChanged();
    });
}

void TDocumentListBinding::followChanges()
{
    // Changes are ignored while the grid is hidden; showing the window reloads it through
    // FormShow.
    if (!m_database || !m_database->IsOpen() || !m_grid->isVisible())
        return;
    // While a command runs, the refresh is postponed by kQuietMs and tried again, repeating until
    // the command has finished.
    if (m_busy && m_busy()) {
        QTimer::singleShot(TDocumentChangeWatch::kQuietMs, this, &TDocumentListBinding::followChanges);
        return;
    }
    TFormsDataSet &rows = m_database->DataSet();
    const int row = rows.recNo();
    const int id = rows.currentID();
    const int scroll = m_grid->verticalScrollBar()->value();
    const int scrollLeft = m_grid->horizontalScrollBar()->value();
    // The current document's ID is handed to the database before Refresh; an ID of 0 is not
    // passed, and the check after the refresh tells whether the data set is back on that document.
    if (id != 0)
        m_database->setCurrentID(id);
    try {
        // Tells the views through DataSetChanged, which reloads the grid.
        m_database->Refresh();
    } catch (const EDatabaseError &) {
        // The next command or refresh reports what is wrong with the connection.
        reload();
        emit listChanged();
        return;
    }
    // If the refreshed data set is not on the same document, the old row number is restored
    // instead, provided the list has at least one row; reload() then moves the grid there.
    if (id != 0 && rows.currentID() != id && row >= 0 && rows.hasRow(0)) {
        rows.setRecNo(row);
        reload();
    }
    // Scroll positions are restored last, after any reload has scrolled the grid to the current
    // row, so the view does not jump.
    m_grid->verticalScrollBar()->setValue(scroll);
    m_grid->horizontalScrollBar()->setValue(scrollLeft);
}

void TDocumentListBinding::reload()
{
    // Set during the reset and reselection, so that the grid's currentRowChanged does not write
    // back to the data set.
    m_reloading = true;
    m_grid->gridModel()->reload();
    // A model reset leaves the view with no current index, so the data set's record number is
    // selected again; a closed or missing database leaves none.
    if (m_database && m_database->IsOpen())
        m_grid->setCurrentRow(m_database->DataSet().recNo());
    m_reloading = false;
}

// ---- information line ----

QString DocumentCountText(int count)
{
    // Zero or a negative count gives the empty-folder message.
    if (count <= 0)
        return QStringLiteral("W tym folderze nie ma żadnych dokumentów!");
    if (count == 1)
        return QStringLiteral("W tym folderze znajduje się tylko jeden dokument.");
    // Counts whose last digit is 2, 3 or 4 take the first plural form (22 gives "dokumenty"); all
    // others, such as 5 or 25, take the second.
    const int last = count % 10;
    if (last >= 2 && last <= 4)
        return QStringLiteral("Ten folder zawiera %1 dokumenty").arg(count);
    return QStringLiteral("Ten folder zawiera %1 dokumentów").arg(count);
}

// ---- the view ----

namespace {

QWidget *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel *keyHint(QWidget *parent, const QString &key, const QString &text)
{
    // The key name is shown in bold with its description after it, as rich text.
    auto *label = new QLabel(QStringLiteral("<b>%1</b> %2").arg(key, text), parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

TfrmForms::TfrmForms(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmForms"));
    setWindowTitle(QStringLiteral("Dokumenty"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    // m_buttons holds New, Edit, Note, Copy and Delete in this order; button(index) exposes them
    // 1-based, and UpdateCommands treats index 0 as New.
    m_buttons[0] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton1"), QStringLiteral("Nowy dokument"), QStyle::SP_FileIcon);
    m_buttons[1] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton2"), QStringLiteral("Edycja"), QStyle::SP_FileDialogDetailedView);
    m_buttons[2] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton3"), QStringLiteral("Notatka"), QStyle::SP_FileDialogInfoView);
    m_buttons[3] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton4"), QStringLiteral("Utwórz kopię"), QStyle::SP_FileDialogNewFolder);
    m_buttons[4] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton5"), QStringLiteral("Usuń dokument"), QStyle::SP_TrashIcon);
    bar->addWidget(m_buttons[0]);
    bar->addWidget(m_buttons[1]);
    bar->addWidget(m_buttons[2]);
    bar->addWidget(separator(m_toolbar));
    bar->addWidget(m_buttons[3]);
    bar->addWidget(separator(m_toolbar));
    bar->addWidget(m_buttons[4]);
    bar->addStretch(1);
    layout->addWidget(m_toolbar);

    auto *heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("pnlHeading"));
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(6, 4, 6, 4);
    auto *picture = new QLabel(heading);
    picture->setObjectName(QStringLiteral("imgHeading"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    m_heading = new QLabel(heading);
    m_heading->setObjectName(QStringLiteral("lblDescription"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_heading->setFont(headingFont);
    m_heading->setWordWrap(true);
    headingLayout->addWidget(picture);
    headingLayout->addWidget(m_heading, 1);
    layout->addWidget(heading);

    // Columns in display order: description 360 pixels, document type 200, date 80 right-aligned,
    // and notes 150, the last of which the grid stretches on every resize.
    m_model = new TFormsGridModel({{QStringLiteral("Dane dokumentu"), gcDescription, Qt::AlignLeft, Qt::AlignLeft, 360},
                                   {QStringLiteral("Typ dokumentu"), gcTitle, Qt::AlignLeft, Qt::AlignLeft, 200},
                                   {QStringLiteral("Data"), gcEditDate, Qt::AlignRight, Qt::AlignRight, 80},
                                   {QStringLiteral("Uwagi"), gcShortComment, Qt::AlignLeft, Qt::AlignLeft, 150}},
                                  this);
    m_grid = new TFormsGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("grdForms"));
    layout->addWidget(m_grid, 1);

    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("pnlInformation"));
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(6, 3, 6, 3);
    m_statusIcon = new QLabel(status);
    m_statusIcon->setObjectName(QStringLiteral("imgStatus"));
    m_information = new QLabel(status);
    m_information->setObjectName(QStringLiteral("lblInformation"));
    statusLayout->addWidget(m_statusIcon);
    statusLayout->addWidget(m_information, 1);
    layout->addWidget(status);

    m_keyHints = new QWidget(this);
    m_keyHints->setObjectName(QStringLiteral("pnlKeys"));
    auto *keys = new QHBoxLayout(m_keyHints);
    keys->setContentsMargins(6, 2, 6, 2);
    keys->setSpacing(16);
    keys->addWidget(keyHint(m_keyHints, QStringLiteral("INSERT"), QStringLiteral("Nowy")));
    keys->addWidget(keyHint(m_keyHints, QStringLiteral("ENTER"), QStringLiteral("Edycja")));
    keys->addWidget(keyHint(m_keyHints, QStringLiteral("DELETE"), QStringLiteral("Usuń")));
    keys->addWidget(keyHint(m_keyHints, QStringLiteral("CTRL+N"), QStringLiteral("Notatka")));
    keys->addStretch(1);
    // Hidden until the grid gets focus; TFormsGrid::focusChanged switches it on and off.
    m_keyHints->setVisible(false);
    layout->addWidget(m_keyHints);

    m_binding = new TDocumentListBinding(m_grid, this);
    // The lambda given to TDocumentCommands updates the status line and the button states.
    m_commands = std::make_unique<TDocumentCommands>(this, m_binding, [this] {
        UpdateInformation();
        UpdateCommands();
    });
    // The binding asks the commands object, so change-watch refreshes wait while a command runs.
    m_binding->setBusy([this] { return m_commands->running(); });
    connect(m_binding, &TDocumentListBinding::listChanged, this, [this] {
        // While a command runs, the list's own updates leave the status and buttons to the
        // command's callback.
        if (m_commands->running())
            return;
        UpdateCommands();
        // A list read again after a save shows its error with the command that saved.
        UpdateInformation();
    });
    connect(m_buttons[0], &QToolButton::clicked, this, &TfrmForms::actNewExecute);
    connect(m_buttons[1], &QToolButton::clicked, this, &TfrmForms::actEditExecute);
    connect(m_buttons[2], &QToolButton::clicked, this, &TfrmForms::actNoteExecute);
    connect(m_buttons[3], &QToolButton::clicked, this, &TfrmForms::actCopyExecute);
    connect(m_buttons[4], &QToolButton::clicked, this, &TfrmForms::actDeleteExecute);
    connect(m_grid, &TFormsGrid::editRequested, this, &TfrmForms::actEditExecute);
    connect(m_grid, &TFormsGrid::newRequested, this, &TfrmForms::actNewExecute);
    connect(m_grid, &TFormsGrid::deleteRequested, this, &TfrmForms::actDeleteExecute);
    connect(m_grid, &TFormsGrid::noteRequested, this, &TfrmForms::actNoteExecute);
    // The key hints are visible exactly while the grid has focus.
    connect(m_grid, &TFormsGrid::focusChanged, m_keyHints, &QWidget::setVisible);
    UpdateCommands();
}

TfrmForms::~TfrmForms() = default;

void TfrmForms::setDatabase(TFormsDatabase *database)
{
    // The same check as in the binding, but here it also skips UpdateCommands.
    if (database == m_binding->database())
        return;
    m_binding->setDatabase(database);
    UpdateCommands();
}

TFormsDatabase *TfrmForms::database() const
{
    return m_binding->database();
}

QToolButton *TfrmForms::button(int index) const
{
    return index >= 1 && index <= 5 ? m_buttons[index - 1] : nullptr;
}

void TfrmForms::setDocumentType(const QString &type)
{
    m_documentType = type;
    if (TFormsDatabase *db = database()) {
        // Both filters are cleared and set again, so the category survives a type change; the
        // values are stored even with no database, and setDatabase does not apply them.
        db->ClearFilters();
        db->SetCategoryFilter(m_documentCategory);
        db->SetFormIDFilter(type);
    }
    refreshList();
}

void TfrmForms::setDocumentCategory(const QString &category)
{
    m_documentCategory = category;
    if (TFormsDatabase *db = database()) {
        db->ClearFilters();
        db->SetFormIDFilter(m_documentType);
        db->SetCategoryFilter(category);
    }
    refreshList();
}

void TfrmForms::refreshList()
{
    if (TFormsDatabase *db = database()) {
        try {
            // A refresh failure is reported to the user, but the grid is still reloaded and the
            // buttons are recomputed from whatever the data set holds.
            db->Refresh();
        } catch (const EDatabaseError &error) {
            ReportUnhandledError(error.message());
        }
    }
    m_binding->reload();
    UpdateCommands();
}

QString TfrmForms::Description() const
{
    return m_heading->text();
}

void TfrmForms::setDescription(const QString &text)
{
    m_heading->setText(text);
}

QString TfrmForms::Information() const
{
    return m_information->text();
}

void TfrmForms::setInformation(const QString &text)
{
    m_information->setText(text);
}

bool TfrmForms::ToolbarVisible() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the window itself
    // is shown yet.
    return !m_toolbar->isHidden();
}

void TfrmForms::setToolbarVisible(bool visible)
{
    m_toolbar->setVisible(visible);
}

void TfrmForms::setDontFilterByCompany(bool value)
{
    m_dontFilterByCompany = value;
    // The flag is stored even with no database; setDatabase does not pass it on.
    if (TFormsDatabase *db = database())
        db->setDontFilterByCompany(value);
}

void TfrmForms::UpdateCommands()
{
    TFormsDatabase *db = database();
    const bool open = db && db->IsOpen();
    // New is enabled by a non-empty type filter alone, even on a closed database; actNewExecute
    // still refuses when the database is closed.
    m_buttons[0]->setEnabled(db && !db->FormIDFilter().isEmpty());
    const bool edit = open && !db->DataSet().isEmpty();
    // Edit, Note, Copy and Delete need an open database with at least one row.
    for (int i = 1; i < 5; ++i)
        m_buttons[i]->setEnabled(edit);
}

void TfrmForms::UpdateInformation()
{
    TFormsDatabase *db = database();
    // An error from TakeError comes first, and its message replaces the document count on the
    // status line.
    if (db && db->TakeError()) {
        m_errorShown = true;
        m_statusIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
        setInformation(db->ErrorMessage());
        return;
    }
    m_errorShown = false;
    m_statusIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    // A closed or missing database shows the empty-folder message, since the count is then 0.
    setInformation(DocumentCountText(db && db->IsOpen() ? db->DataSet().recordCount() : 0));
}

void TfrmForms::FormShow()
{
    // Showing the window reloads the grid, because change-watch refreshes are skipped while it is
    // hidden.
    m_binding->reload();
    UpdateInformation();
    UpdateCommands();
}

void TfrmForms::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmForms::actNewExecute()
{
    TFormsDatabase *db = database();
    if (!db || !db->IsOpen() || db->FormIDFilter().isEmpty())
        return;
    // The failure message appears only when NewDocument returns false; the call runs through
    // m_commands, which also drives the binding's busy check.
    m_commands->run([db] {
        if (!db->NewDocument())
            TDocumentCommands::ShowFailure(db, QStringLiteral("Nie można utworzyć nowego dokumentu tego typu!"));
    });
}

void TfrmForms::actCopyExecute()
{
    TFormsDatabase *db = database();
    if (!db || !db->IsOpen())
        return;
    m_commands->run([db] {
        // Copy shows the same failure text as New.
        if (!db->CopyDocument())
            TDocumentCommands::ShowFailure(db, QStringLiteral("Nie można utworzyć nowego dokumentu tego typu!"));
    });
}

void TfrmForms::actEditExecute()
{
    // Edit, Delete and Note do no database checks here before handing over to TDocumentCommands.
    m_commands->edit();
}

void TfrmForms::actDeleteExecute()
{
    m_commands->remove();
}

void TfrmForms::actNoteExecute()
{
    m_commands->note(TDocumentCommands::nfNone);
}
