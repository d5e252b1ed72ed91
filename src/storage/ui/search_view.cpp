#include "search_view.h"

#include "storage/document_database.h"
#include "storage/ui/document_commands.h"
#include "storage/ui/document_grid.h"
#include "storage/ui/document_list_view.h"

#include "common/user_interface.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *dateField(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Two digits, point, two digits, point, four digits; the points stay in the text and
    // a blank shows as "_".
    edit->setInputMask(QStringLiteral("99.99.9999;_"));
    edit->setMaxLength(10);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    return edit;
}

// The text of a masked field with its blanks as they show.
QString fieldText(const QLineEdit *edit)
{
    return edit->displayText();
}

} // namespace

TfrmSearchForms::TfrmSearchForms(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSearchForms"));
    setWindowTitle(QStringLiteral("Wyszukiwanie dokumentów"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    m_buttons[0] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton2"), QStringLiteral("Edycja"), QStyle::SP_FileDialogDetailedView);
    m_buttons[1] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton3"), QStringLiteral("Notatka"), QStyle::SP_FileDialogInfoView);
    m_buttons[2] = ListCommandButton(m_toolbar, QStringLiteral("SpeedButton5"), QStringLiteral("Usuń dokument"), QStyle::SP_TrashIcon);
    for (QToolButton *b : m_buttons)
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addWidget(m_toolbar);

    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("pnlSearch"));
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(8, 8, 8, 4);
    grid->setHorizontalSpacing(8);
    m_description = new QLineEdit(fields);
    m_description->setObjectName(QStringLiteral("edDescription"));
    m_from = dateField(fields, QStringLiteral("edFromDay"));
    m_to = dateField(fields, QStringLiteral("edToDay"));
    m_search = new QPushButton(QStringLiteral("Szukaj"), fields);
    m_search->setObjectName(QStringLiteral("btnSearch"));
    auto *descriptionLabel = new QLabel(QStringLiteral("Opis dokumentu:"), fields);
    descriptionLabel->setBuddy(m_description);
    auto *fromLabel = new QLabel(QStringLiteral("Od dnia:"), fields);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("Do dnia:"), fields);
    toLabel->setBuddy(m_to);
    grid->addWidget(descriptionLabel, 0, 0);
    grid->addWidget(m_description, 0, 1, 1, 4);
    grid->addWidget(fromLabel, 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(toLabel, 1, 2, Qt::AlignRight);
    grid->addWidget(m_to, 1, 3);
    grid->addWidget(m_search, 1, 4, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    layout->addWidget(fields);

    auto *results = new QLabel(QStringLiteral("Wyniki wyszukiwania:"), this);
    results->setObjectName(QStringLiteral("lblResults"));
    results->setContentsMargins(8, 6, 8, 4);
    layout->addWidget(results);

    m_model = new TFormsGridModel({{QStringLiteral("Opis dokumentu"), gcDescription, Qt::AlignLeft, Qt::AlignLeft, 360},
                                   {QStringLiteral("Typ dokumentu"), gcTitle, Qt::AlignLeft, Qt::AlignLeft, 200},
                                   {QStringLiteral("Data"), gcEditDate, Qt::AlignRight, Qt::AlignRight, 80},
                                   {QStringLiteral("Uwagi"), gcShortComment, Qt::AlignLeft, Qt::AlignLeft, 150}},
                                  this);
    m_grid = new TFormsGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("grdSearchForms"));
    layout->addWidget(m_grid, 1);
    m_binding = new TDocumentListBinding(m_grid, this);
    m_commands = std::make_unique<TDocumentCommands>(this, m_binding, [this] { UpdateCommands(); });
    m_binding->setBusy([this] { return m_commands->running(); });
    connect(m_binding, &TDocumentListBinding::listChanged, this, [this] {
        if (!m_commands->running())
            UpdateCommands();
    });

    setTabOrder(m_description, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_search);
    setTabOrder(m_search, m_grid);
    for (QLineEdit *edit : {m_description, m_from, m_to})
        edit->installEventFilter(this);
    connect(m_search, &QPushButton::clicked, this, &TfrmSearchForms::actSearchExecute);
    connect(m_buttons[0], &QToolButton::clicked, this, &TfrmSearchForms::actEditExecute);
    connect(m_buttons[1], &QToolButton::clicked, this, &TfrmSearchForms::actNoteExecute);
    connect(m_buttons[2], &QToolButton::clicked, this, &TfrmSearchForms::actDeleteExecute);
    connect(m_grid, &TFormsGrid::editRequested, this, &TfrmSearchForms::actEditExecute);
    connect(m_grid, &TFormsGrid::deleteRequested, this, &TfrmSearchForms::actDeleteExecute);
    connect(m_grid, &TFormsGrid::noteRequested, this, &TfrmSearchForms::actNoteExecute);
    for (QToolButton *b : m_buttons)
        b->setEnabled(false);
}

TfrmSearchForms::~TfrmSearchForms() = default;

void TfrmSearchForms::setDatabase(TFormsDatabase *database)
{
    m_binding->setDatabase(database);
}

TFormsDatabase *TfrmSearchForms::database() const
{
    return m_binding->database();
}

QToolButton *TfrmSearchForms::button(int index) const
{
    return index >= 1 && index <= 3 ? m_buttons[index - 1] : nullptr;
}

bool TfrmSearchForms::ToolbarVisible() const
{
    return !m_toolbar->isHidden();
}

void TfrmSearchForms::setToolbarVisible(bool visible)
{
    m_toolbar->setVisible(visible);
}

QString TfrmSearchForms::Description() const
{
    return m_description->text();
}

QDate TfrmSearchForms::DateOfField(const QString &text)
{
    auto part = [&text](int from, int length) {
        bool ok = false;
        const int value = text.mid(from, length).toInt(&ok);
        return ok ? value : 0;
    };
    const QDate date(part(6, 4), part(3, 2), part(0, 2));
    return date.isValid() ? date : QDate();
}

QDate TfrmSearchForms::FromDay() const
{
    return DateOfField(fieldText(m_from));
}

QDate TfrmSearchForms::ToDay() const
{
    return DateOfField(fieldText(m_to));
}

void TfrmSearchForms::setRecall(bool)
{
    actSearchExecute();
}

bool TfrmSearchForms::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            actSearchExecute();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSearchForms::UpdateCommands()
{
    TFormsDatabase *db = database();
    if (!db || !db->IsOpen())
        return;
    const bool edit = !db->DataSet().isEmpty();
    for (QToolButton *b : m_buttons)
        b->setEnabled(edit);
}

void TfrmSearchForms::actSearchExecute()
{
    TFormsDatabase *db = database();
    if (!db)
        return;
    m_commands->run([this, db] {
        db->ClearFilters();
        db->setDateFrom(FromDay());
        db->setDateTo(ToDay());
        db->setSearchText(Description());
        db->Refresh();
    });
}

void TfrmSearchForms::actEditExecute()
{
    m_commands->edit();
}

void TfrmSearchForms::actDeleteExecute()
{
    m_commands->remove();
}

void TfrmSearchForms::actNoteExecute()
{
    m_commands->note(TDocumentCommands::nfRefresh);
}
