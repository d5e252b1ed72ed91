#include "select_employee_dialog.h"

#include "import/person_file.h"

#include "widgets/window_helpers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The rows live in the model as they came, so a long list shows without an item per cell.
class TPersonListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<QStringList> &rows)
    {
        beginResetModel();
        m_rows = rows;
        m_upper.clear();
        m_upper.reserve(rows.size());
        for (const QStringList &row : rows)
            m_upper.append(row.value(0).toUpper());
        endResetModel();
    }
    // The first row whose upper-cased name holds the upper-cased text; -1 when none.
    int find(const QString &text) const
    {
        const QString upper = text.toUpper();
        for (int r = 0; r < m_upper.size(); ++r)
            if (m_upper[r].contains(upper))
                return r;
        return -1;
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return m_rows[index.row()].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
            return QStringLiteral("Nazwisko i imię");
        return {};
    }

private:
    QList<QStringList> m_rows;
    QStringList m_upper;
};

namespace {
QPointer<TfrmSelectEmployee> &programWindowPointer()
{
    static QPointer<TfrmSelectEmployee> window;
    return window;
}
} // namespace

TfrmSelectEmployee::TfrmSelectEmployee(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectEmployee"));
    setWindowTitle(PersonFile::DefaultCaption());
    auto *layout = new QVBoxLayout(this);
    m_model = new TPersonListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdPersons"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    // Fixed row heights: a long list is laid out without measuring every row.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(1, 0);
    m_grid->setColumnHidden(1, true);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtSearch"));
    m_search->installEventFilter(this);
    layout->addWidget(m_search);
    AddChoiceButtons(this, layout, QStringLiteral("F2 Wybierz"));
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(m_search, &QLineEdit::textChanged, this, &TfrmSelectEmployee::searchChanged);
    connect(this, &TfrmSelectEmployee::questionSound, this, [] { QApplication::beep(); });
    resize(360, 420);
}

TfrmSelectEmployee::~TfrmSelectEmployee() = default;

TfrmSelectEmployee *TfrmSelectEmployee::programWindow()
{
    return programWindowPointer();
}

void TfrmSelectEmployee::setProgramWindow(TfrmSelectEmployee *window)
{
    programWindowPointer() = window;
}

void TfrmSelectEmployee::setRows(const QString &caption, const QList<QStringList> &rows)
{
    setWindowTitle(caption.isEmpty() ? PersonFile::DefaultCaption() : caption);
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    m_model->setRows(rows);
    m_grid->setColumnHidden(1, true);
    selectRow(rows.isEmpty() ? -1 : 0);
}

int TfrmSelectEmployee::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TfrmSelectEmployee::choose()
{
    if (m_model->rowCount() == 0)
        return -1;
    m_grid->setFocus();
    return exec() == QDialog::Accepted ? currentRow() : -1;
}

void TfrmSelectEmployee::selectRow(int row)
{
    if (row < 0) {
        m_grid->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TfrmSelectEmployee::searchChanged(const QString &text)
{
    const int row = m_model->find(text);
    if (row >= 0) {
        selectRow(row);
        return;
    }
    // Nobody matches: the last letter typed is refused, unless the text came from elsewhere.
    if (m_search->hasFocus() && !text.isEmpty()) {
        m_search->setText(text.left(text.size() - 1));
        m_search->setCursorPosition(int(m_search->text().size()));
        emit questionSound();
    }
}

bool TfrmSelectEmployee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const QString text = key->text();
        // A letter typed in the list starts (or goes on with) the search.
        if (mods == Qt::NoModifier && !text.isEmpty() && text[0].isPrint()) {
            m_search->setFocus();
            m_search->setText(m_search->text() + text);
            m_search->setCursorPosition(int(m_search->text().size()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSelectEmployee::keyPressEvent(QKeyEvent *event)
{
    if (IsChoiceConfirmKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
