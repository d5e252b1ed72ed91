#pragma once
// The grid the document windows share: a read-only table of stored documents that draws
// its own cells (navy for the current row, long texts cut with " ..."), asks its source
// only for the rows on screen, and turns the list keys into commands.

#include "storage/document_dataset.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTableView>

#include <functional>
#include <vector>

// What a column shows of a stored document.
enum TGridColumnKind { gcDescription, gcTitle, gcEditDate, gcShortComment };

struct TGridColumn
{
    QString Title;
    TGridColumnKind Kind;
    Qt::Alignment Alignment = Qt::AlignLeft; // of the cells
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    int Width = 100;
};

// Rows of documents, read as they are asked for.
class TFormsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using TCounter = std::function<int()>;
    using TReader = std::function<TFormRow(int)>;

    TFormsGridModel(std::vector<TGridColumn> columns, QObject *parent = nullptr);

    // Where the rows come from; descriptionLength cuts the computed description.
    void setSource(TCounter count, TReader read, int descriptionLength);
    // Reads the row count again (after the source changed) and tells the views.
    void reload();

    const std::vector<TGridColumn> &columns() const { return m_columns; }
    // The display text of a cell.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TGridColumn> m_columns;
    TCounter m_count;
    TReader m_read;
    int m_descriptionLength = 120;
    int m_rows = 0;
    // The last row read (a paint asks for each of its cells in turn).
    mutable int m_cachedIndex = -1;
    mutable TFormRow m_cached;
};

// Cut a text to a cell: while it is wider than the cell less 8 pixels its last character
// goes, measured with " ..." behind it; " ..." is added when anything went.
QString FitCellText(const QString &text, const QFontMetrics &metrics, int cellWidth);
// Where the text starts in a cell of this width and alignment.
int CellTextLeft(const QRect &cell, int textWidth, Qt::Alignment alignment);

class TFormsGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class QToolButton;

// A flat button of a list window's tool strip, icon and caption side by side.
QToolButton *ListCommandButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon);

class TFormsGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TFormsGrid(TFormsGridModel *model, QWidget *parent = nullptr);

    // The grid colours: background $FFF5EC and titles $EEC9A4 (toolkit values).
    static QColor backgroundColor();
    static QColor titleColor();
    static QColor selectedColor();

    TFormsGridModel *gridModel() const { return m_model; }
    // The current row, -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void editRequested();   // Enter, double click
    void newRequested();    // Insert
    void deleteRequested(); // Delete
    void noteRequested();   // Ctrl+N
    void focusChanged(bool focused);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TFormsGridModel *m_model;
};
