#include "select_importer_dialog.h"

#include "widgets/window_helpers.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kDesignedWidth = 320;
}

TfrmSelectImporter::TfrmSelectImporter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectImporter"));
    setWindowTitle(QStringLiteral("Wybierz..."));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("lbImporters"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons instead of walking its cells.
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setShowGrid(false);
    layout->addWidget(m_list, 1);
    AddChoiceButtons(this, layout, QStringLiteral("F2 Wybierz"));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

void TfrmSelectImporter::setRows(const QStringList &headers, const QList<QStringList> &rows)
{
    int columns = qMax<int>(1, headers.size());
    for (const QStringList &row : rows)
        columns = qMax<int>(columns, row.size());
    m_list->setColumnCount(columns);
    m_list->setRowCount(rows.size());
    m_list->horizontalHeader()->setVisible(!headers.isEmpty());
    if (!headers.isEmpty())
        m_list->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            m_list->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (!rows.isEmpty())
        m_list->setCurrentCell(0, 0);
    fitToContent();
}

void TfrmSelectImporter::fitToContent()
{
    // Height follows the rows, width the widest caption, within the screen.
    const QFontMetrics fm(m_list->font());
    const int rowHeight = fm.height() + 2;
    for (int r = 0; r < m_list->rowCount(); ++r)
        m_list->setRowHeight(r, rowHeight);
    int widest = 0;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        int width = 0;
        for (int c = 0; c < m_list->columnCount(); ++c)
            if (const QTableWidgetItem *item = m_list->item(r, c))
                width += fm.horizontalAdvance(item->text()) + 8;
        widest = qMax(widest, width);
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    const int height = qMin(rowHeight * m_list->rowCount() + 100, screenHeight - 100);
    resize(qMax(kDesignedWidth, widest + 100), qMax(height, 120));
}

int TfrmSelectImporter::choose()
{
    m_list->setFocus();
    if (exec() != QDialog::Accepted)
        return -1;
    return m_list->currentRow();
}

void TfrmSelectImporter::keyPressEvent(QKeyEvent *event)
{
    if (IsChoiceConfirmKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
