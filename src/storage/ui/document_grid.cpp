/*
 * Implements the shared document grid in three layers. TFormsGridModel pulls the row count and
 * single rows from the callbacks given to setSource, TFormsGridDelegate draws each cell itself,
 * and TFormsGrid wires both into a read-only, single-row-selection QTableView. The model keeps
 * only the count and one cached row, so only the rows a view asks for are ever read. reload() must
 * be called after the source changes, because nothing else updates m_rows. The grid turns list
 * keys and double clicks into request signals for the window that holds it.
 */
#include "document_grid.h"

#include "common/shared_routines.h"
#include "widgets/window_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

TFormsGridModel::TFormsGridModel(std::vector<TGridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

// Installs the callbacks and reloads at once, so the views see the new row count; null callbacks
// leave an empty grid.
void TFormsGridModel::setSource(TCounter count, TReader read, int descriptionLength)
{
    m_count = std::move(count);
    m_read = std::move(read);
    m_descriptionLength = descriptionLength;
    reload();
}

void TFormsGridModel::reload()
{
    beginResetModel();
    // The cache is dropped together with the count, because row numbers from the old source may
    // now name different documents.
    m_cachedIndex = -1;
    m_cached = TFormRow();
    // With no counter installed the model reports zero rows.
    m_rows = m_count ? m_count() : 0;
    endResetModel();
}

int TFormsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TFormsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString TFormsGridModel::cellText(int row, int column) const
{
    // Also catches a model with no reader, so a cleared source yields empty text instead of
    // calling an empty std::function.
    if (row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()) || !m_read)
        return QString();
    // Painting a row asks for its four cells in turn; only the first of them calls the reader, and
    // the others reuse m_cached.
    if (m_cachedIndex != row) {
        m_cached = m_read(row);
        m_cachedIndex = row;
    }
    switch (m_columns[size_t(column)].Kind) {
    case gcDescription:
        return m_cached.Description(m_descriptionLength);
    case gcTitle:
        return m_cached.Title;
    case gcEditDate:
        // An invalid edit date shows as an empty cell rather than a formatted null date.
        return m_cached.EditDate.isValid() ? DateToText(m_cached.EditDate) : QString();
    case gcShortComment:
        return m_cached.ShortComment;
    }
    return QString();
}

QVariant TFormsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The tooltip carries the full cell text, which the delegate may have cut with " ...".
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cellText(index.row(), index.column());
    // Vertical centring is always added to the column's alignment; the delegate reads this role
    // for its horizontal placement.
    if (role == Qt::TextAlignmentRole)
        return int(m_columns[size_t(index.column())].Alignment | Qt::AlignVCenter);
    return QVariant();
}

QVariant TFormsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].Title;
    if (role == Qt::TextAlignmentRole)
        return int(m_columns[size_t(section)].TitleAlignment | Qt::AlignVCenter);
    return QVariant();
}

// ---- drawing ----

QString FitCellText(const QString &text, const QFontMetrics &metrics, int cellWidth)
{
    QString fitted = text;
    const int room = cellWidth - 8;
    int width = metrics.horizontalAdvance(fitted);
    bool cut = false;
    // Room is the cell width less 8 pixels, and after the first cut the width is measured with "
    // ..." appended. In a 100-pixel cell, for example, characters go until text plus " ..." is at
    // most 92 pixels. If even " ..." alone is too wide, the text empties and " ..." alone is
    // returned.
    while (width > room && !fitted.isEmpty()) {
        fitted.chop(1);
        cut = true;
        width = metrics.horizontalAdvance(fitted + QStringLiteral(" ..."));
    }
    return cut ? fitted + QStringLiteral(" ...") : fitted;
}

int CellTextLeft(const QRect &cell, int textWidth, Qt::Alignment alignment)
{
    // Right-aligned text ends 2 pixels inside the right edge: for a cell at x 0 of width 80 and
    // 30-pixel text, right() is 79 and the start is 80 - 30 - 2 = 48.
    if (alignment & Qt::AlignRight)
        return cell.right() + 1 - textWidth - 2;
    // Centred text sits in the interior padded 4 pixels on each side: width 80 and text 30 give
    // left + (80 - 8 - 30) / 2 + 4 = left + 25.
    if (alignment & Qt::AlignHCenter)
        return cell.left() + (cell.width() - 8 - textWidth) / 2 + 4;
    return cell.left() + 4;
}

void TFormsGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A cell with focus is painted as selected even when it is not in the selection.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell, selected ? TFormsGrid::selectedColor() : TFormsGrid::backgroundColor());
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::WindowText));
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    // The text is cut before measuring, so the left position comes from the cut text, including
    // its " ...".
    const QString text = FitCellText(index.data(Qt::DisplayRole).toString(), metrics, cell.width());
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const int left = CellTextLeft(cell, metrics.horizontalAdvance(text), alignment);
    // Clipping keeps text that is still too wide, such as a lone " ..." in a very narrow column,
    // from spilling into the neighbouring cells.
    painter->setClipRect(cell);
    painter->drawText(QPoint(left, cell.top() + 2 + metrics.ascent()), text);
    painter->restore();
}

// ---- grid ----

QColor TFormsGrid::backgroundColor()
{
    return QColor(0xEC, 0xF5, 0xFF); // $FFF5EC
}

QColor TFormsGrid::titleColor()
{
    return QColor(0xA4, 0xC9, 0xEE); // $EEC9A4
}

QColor TFormsGrid::selectedColor()
{
    return QColor(0x00, 0x00, 0x80); // $800000, navy
}

TFormsGrid::TFormsGrid(TFormsGridModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
{
    // setModel must come before the selectionModel() connection below, because the view creates
    // its selection model when a model is set.
    setModel(model);
    setItemDelegate(new TFormsGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    // Every row has the same height, so a list of any length is laid out without reading it.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The style sheet gives the table the same colour the delegate fills cells with, so the area
    // below the last row matches the rows.
    setStyleSheet(QStringLiteral("QTableView { background-color: %1; gridline-color: #c0c0c0; }"
                                 "QHeaderView::section { background-color: %2; padding: 2px 4px;"
                                 " border: 0px; border-right: 1px solid #8fa9c4; border-bottom: 1px solid #8fa9c4; }")
                      .arg(backgroundColor().name(), titleColor().name()));
    // Column widths come from the model's column descriptions, in model order.
    const auto &columns = model->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        setColumnWidth(i, columns[size_t(i)].Width);
    // A double click on any cell emits the same editRequested as Enter.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { emit editRequested(); });
    // The row is -1 when the current index is cleared, as setCurrentRow does for an out-of-range
    // row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { emit currentRowChanged(current.row()); });
}

int TFormsGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TFormsGrid::setCurrentRow(int row)
{
    // An out-of-range row, including -1, clears both the current index and the selection.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    // The current column is kept, so moving to another row does not send the keyboard position
    // back to the first column.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = m_model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TFormsGrid::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked off, so the keypad Enter, Insert and Delete keys act like the main
    // ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit editRequested();
            return;
        case Qt::Key_Insert:
            emit newRequested();
            return;
        case Qt::Key_Delete:
            emit deleteRequested();
            return;
        default:
            break;
        }
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_N) {
        // Ctrl+N is taken only with Control alone; any other combination goes on to the table's
        // own handling.
        emit noteRequested();
        return;
    }
    // Keys not taken above keep the table's normal navigation, such as the arrows and Page
    // Up/Down.
    QTableView::keyPressEvent(event);
}

void TFormsGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Emitted after the base handler has run; the list window shows or hides its key hints from
    // this signal.
    emit focusChanged(true);
}

void TFormsGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    emit focusChanged(false);
}

void TFormsGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // After each resize, once the base class has laid out the viewport, the last column's index is
    // passed to StretchDBGridColumn.
    StretchDBGridColumn(this, m_model->columnCount() - 1);
}

QToolButton *ListCommandButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // NoFocus keeps a click on the tool strip from taking focus from the grid, which would hide
    // the key hints.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
