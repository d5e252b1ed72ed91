#include "select_ledger_directory_dialog.h"

#include "import/ledger_directory_picker.h"
#include "widgets/form_placement.h"
#include "widgets/window_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
TFormPlacement placement()
{
    return TFormPlacement(TFormPlacement::SettingsFile, QStringLiteral("varko.ini"), QStringLiteral("getfirmaldg"));
}
} // namespace

TfrmSelectLDGDirectory::TfrmSelectLDGDirectory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectLDGDirectory"));
    setWindowTitle(TSelectLDGDirectory::Caption());
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("grdFirmy"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Firma"), QStringLiteral("Katalog")});
    m_grid->setColumnWidth(0, 185);
    m_grid->setColumnWidth(1, 64);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons instead of walking its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    AddChoiceButtons(this, layout, QStringLiteral("F2 Wybierz"));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(300, 360);
    placement().restore(this);
}

void TfrmSelectLDGDirectory::setRows(const QList<QStringList> &rows)
{
    m_grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

int TfrmSelectLDGDirectory::choose()
{
    m_grid->setFocus();
    return exec() == QDialog::Accepted ? m_grid->currentRow() : -1;
}

bool TfrmSelectLDGDirectory::jumpToLetter(const QString &text)
{
    if (text.size() != 1 || !text[0].isLetter())
        return false;
    const QString letter = text.toUpper();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *item = m_grid->item(r, 0);
        if (item && item->text().toUpper().startsWith(letter)) {
            m_grid->setCurrentCell(r, 0);
            break;
        }
    }
    return true;
}

bool TfrmSelectLDGDirectory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (mods == Qt::NoModifier && jumpToLetter(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSelectLDGDirectory::keyPressEvent(QKeyEvent *event)
{
    if (IsChoiceConfirmKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSelectLDGDirectory::done(int result)
{
    placement().save(this);
    QDialog::done(result);
}
