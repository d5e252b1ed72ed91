#include "earlier_forms_dialog.h"

#include "import/earlier_program_importer.h"

#include "widgets/window_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmFormsOktan2000::TfrmFormsOktan2000(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFormsOktan2000"));
    setWindowTitle(TFormularzOKTAN2000::Caption());
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvForms"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 350);
    m_list->setColumnWidth(1, 120);
    layout->addWidget(m_list, 1);
    AddChoiceButtons(this, layout, QStringLiteral("F2 Zatwierdź"));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(520, 360);
}

void TfrmFormsOktan2000::setRows(const QList<QStringList> &rows)
{
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &row : rows)
        items.append(new QTreeWidgetItem(QStringList{row.value(0), row.value(1)}));
    m_list->addTopLevelItems(items);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
}

int TfrmFormsOktan2000::choose()
{
    m_list->setFocus();
    if (exec() != QDialog::Accepted)
        return -1;
    QTreeWidgetItem *current = m_list->currentItem();
    return current && current->isSelected() ? m_list->indexOfTopLevelItem(current) : -1;
}

void TfrmFormsOktan2000::keyPressEvent(QKeyEvent *event)
{
    // F2, and Enter like in every other pick window of the importers.
    if (IsChoiceConfirmKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
