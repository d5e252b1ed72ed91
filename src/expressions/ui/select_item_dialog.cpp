/*
 * Builds the pick window of ASK: a toolbar with a select and a cancel action above a list of the
 * given texts, sized to its longest text and centred on the primary screen. Enter, F2, the select
 * action or a double click go through actSelectExecute, which stores the 1-based row and accepts;
 * Esc or the cancel action reject and leave 0. TStringListMenu runs one window modally per
 * question, TConditionDialogsUi passes ASK's lists to it, and ProgramConditionDialogs hands out
 * one function-local instance of that class.
 */
#include "select_item_dialog.h"

#include "common/user_interface.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

TfrmSelectItem::TfrmSelectItem(const QStringList &items, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectItem"));
    setWindowTitle(QStringLiteral("Wybierz..."));

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *actSelect = m_toolBar->addAction(QStringLiteral("F2 Wybierz"));
    actSelect->setObjectName(QStringLiteral("actSelect"));
    QAction *actCancel = m_toolBar->addAction(QStringLiteral("ESC Porzuć"));
    actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(actSelect, &QAction::triggered, this, &TfrmSelectItem::actSelectExecute);
    connect(actCancel, &QAction::triggered, this, &QDialog::reject);

    m_list = new QListWidget(this);
    m_list->addItems(items);
    // An empty list keeps currentRow at -1, so confirming it rejects.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The clicked item is made current first, so the stored position is the clicked row and
        // not an earlier current one.
        m_list->setCurrentItem(item);
        actSelectExecute();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list);
    fitToList();
}

void TfrmSelectItem::fitToList()
{
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (int i = 0; i < m_list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_list->item(i)->text()));
    // Without a primary screen a 1024x768 area is assumed.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // One "Mg" line height plus 2 pixels per item, plus 100, but never more than 100 below the
    // screen height; lines of 16 px and 10 items give 18*10+100 = 280.
    const int height = std::min((metrics.boundingRect(QStringLiteral("Mg")).height() + 2) * m_list->count() + 100,
                                screen.height() - 100);
    // Never narrower than kDesignedWidth (320); a widest text of 300 px gives 400.
    const int width = std::max(kDesignedWidth, widest + 100);
    resize(width, height);
    move(screen.left() + (screen.width() - width) / 2, screen.top() + (screen.height() - height) / 2);
}

void TfrmSelectItem::actSelectExecute()
{
    const int row = m_list->currentRow();
    // A current row that is not selected counts as nothing chosen and cancels, leaving the
    // position 0.
    if (row < 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected()) {
        reject();
        return;
    }
    // 1-based so that 0 can mean cancelled: row 0 gives 1.
    m_selected = row + 1;
    accept();
}

void TfrmSelectItem::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        actSelectExecute();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int TStringListMenu::Execute(const QStringList &items)
{
    // The window has no parent; exec blocks until accept or reject, and the position is read
    // afterwards.
    TfrmSelectItem window(items);
    window.exec();
    return window.SelectedPosition();
}

int TConditionDialogsUi::SelectItem(const QStringList &items)
{
    return TStringListMenu::Execute(items);
}

void TConditionDialogsUi::ShowInformation(const QString &text)
{
    ShowBox(bkInformation, text, QStringLiteral("Informacje"));
}

TConditionDialogs *ProgramConditionDialogs()
{
    static TConditionDialogsUi dialogs;
    return &dialogs;
}
