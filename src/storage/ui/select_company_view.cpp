#include "select_company_view.h"

#include "import/ledger_files.h"

#include "common/configuration.h"
#include "common/shared_routines.h"
#include "common/user_interface.h"
#include "forms/field_controls.h"
#include "forms/layout_vocabulary.h"
#include "forms/plain_controls.h"
#include "widgets/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameColumn = 0;
constexpr int kDirectoryColumn = 1;
} // namespace

TfrmSelectLDG::TfrmSelectLDG(QWidget *parent, TVarkoConfig *config)
    : TCompanySelectionView(parent)
    , m_config(config)
{
    setObjectName(QStringLiteral("frmSelectLDG"));
    setWindowTitle(QStringLiteral("Wybierz firmę..."));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Aktualna firma:"), this));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("lblCompany"));
    QFont bold = m_current->font();
    bold.setBold(true);
    m_current->setFont(bold);
    top->addWidget(m_current, 1);
    m_disconnect = new QToolButton(this);
    m_disconnect->setObjectName(QStringLiteral("btnDisconnect"));
    m_disconnect->setAutoRaise(true);
    m_disconnect->setText(QStringLiteral("&Odłącz się od bazy firm LDG_ZX"));
    m_disconnect->setToolTip(QStringLiteral("Odłącz się od bazy firm LDG_ZX"));
    top->addWidget(m_disconnect);
    layout->addLayout(top);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("Lista"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Firma"), QStringLiteral("Katalog")});
    m_grid->setColumnWidth(kNameColumn, 185);
    m_grid->setColumnWidth(kDirectoryColumn, 64);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addSpacing(50);
    m_search = new TZeltoEdit(this);
    m_search->setObjectName(QStringLiteral("ed_SeekCompanyName"));
    m_search->setEditLabel(QStringLiteral("Szukaj"));
    m_search->setEditLabelAlign(Vcl::elLeft);
    m_search->setEditLabelClActive(Vcl::clMaroon);
    m_search->setColorOnEnter(Vcl::clYellow);
    m_search->installEventFilter(this);
    bottom->addWidget(m_search, 1);
    layout->addLayout(bottom);

    connect(m_disconnect, &QToolButton::clicked, this, &TfrmSelectLDG::Disconnect);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow)
                    rowSelected(row);
            });
    // A click on the row that is already selected makes it current again after a disconnect.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { rowSelected(row); });
    connect(m_search, &QLineEdit::textChanged, this, &TfrmSelectLDG::searchChanged);

    if (TVarkoConfig *c = this->config()) {
        setLDGPath(c->LDGPath());
        m_pl = c->LDGPL();
    } else {
        setLDGPath(LedgerFiles::DefaultLedgerRoot());
    }
    m_ldgFile = QStringLiteral("spisfirm.dat");
    LoadList();
}

TVarkoConfig *TfrmSelectLDG::config() const
{
    return m_config ? m_config.data() : VarkoConfig();
}

void TfrmSelectLDG::setLDGPath(const QString &path)
{
    m_ldgPath = IncludeTrailingBackslash(path);
}

void TfrmSelectLDG::LoadList()
{
    m_loading = true;
    m_grid->setRowCount(0);
    m_companyDirectory.clear();
    m_companyName.clear();
    m_current->clear();
    m_count = 0;
    QList<TLedgerCompany> companies;
    QList<qint64> damaged;
    const bool whole = ReadCompanyList(m_ldgPath, m_ldgFile, m_pl, companies, &damaged);
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(companies.size());
    for (int r = 0; r < companies.size(); ++r) {
        m_grid->setItem(r, kNameColumn, new QTableWidgetItem(companies[r].name));
        m_grid->setItem(r, kDirectoryColumn, new QTableWidgetItem(companies[r].directory));
    }
    m_grid->setUpdatesEnabled(true);
    m_count = int(companies.size());
    // The first row stands selected, as in any list, without becoming current: merely
    // entering the list must not switch the company (nor ask for its database).
    if (m_count > 0)
        m_grid->setCurrentCell(0, kNameColumn);
    m_loading = false;
    if (!whole && damaged.isEmpty())
        ReportUnhandledError(QStringLiteral("Błąd odczytu listy firm LDG_ZX: ") + m_ldgPath + m_ldgFile);
    // A damaged record costs its own company only; the log says which one was passed over.
    for (const QString &line : CompanyListDamageReport(m_ldgPath, m_ldgFile, damaged))
        ReportUnhandledError(line);
}

void TfrmSelectLDG::rowSelected(int row)
{
    if (m_loading || row < 0 || row >= m_grid->rowCount())
        return;
    try {
        const QTableWidgetItem *name = m_grid->item(row, kNameColumn);
        const QTableWidgetItem *directory = m_grid->item(row, kDirectoryColumn);
        const QString code = directory ? directory->text() : QString();
        const QString companyDirectory = IncludeTrailingBackslash(m_ldgPath + code);
        if (companyDirectory == m_companyDirectory)
            return;
        m_companyDirectory = companyDirectory;
        m_companyName = name ? name->text() : QString();
        m_current->setText(m_companyName);
        if (TVarkoConfig *c = config()) {
            c->setCompanyName(m_companyName);
            c->SelectCompanyDirectory(m_companyDirectory);
        }
        emit OnCompanyChanged(m_companyName, code, m_companyDirectory);
    } catch (...) {
        // Making a company current never stops the view.
    }
}

void TfrmSelectLDG::Disconnect()
{
    try {
        m_companyDirectory.clear();
        m_companyName.clear();
        m_current->clear();
        if (TVarkoConfig *c = config()) {
            c->setCompanyName(QString());
            c->SelectCompanyDirectory(QString());
        }
        emit OnCompanyChanged(QString(), QString(), QString());
    } catch (...) {
    }
}

void TfrmSelectLDG::searchChanged(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString wanted = text.toUpper();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *item = m_grid->item(r, kNameColumn);
        if (item && item->text().toUpper().contains(wanted)) {
            if (m_grid->currentRow() != r)
                m_grid->setCurrentCell(r, kNameColumn);
            else
                rowSelected(r);
            return;
        }
    }
    if (m_search->hasFocus()) {
        // The letter that matches no company is taken back.
        m_search->setText(text.left(text.size() - 1));
        m_search->setCursorPosition(m_search->text().size());
        QTimer::singleShot(0, qApp, [] { QApplication::beep(); });
    }
}

bool TfrmSelectLDG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods == Qt::NoModifier && text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) {
            m_search->setFocus(Qt::OtherFocusReason);
            m_search->setText(m_search->text() + text);
            m_search->setCursorPosition(m_search->text().size());
            return true;
        }
    }
    if (watched == m_search && event->type() == QEvent::FocusOut) {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    return TCompanySelectionView::eventFilter(watched, event);
}

void TfrmSelectLDG::resizeEvent(QResizeEvent *event)
{
    TCompanySelectionView::resizeEvent(event);
    StretchGridColumn(m_grid, kNameColumn);
}
