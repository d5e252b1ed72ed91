#pragma once
// The import engine's selection window: one row per importer the script offers (or, with
// column captions, any pick list that has no window of its own yet).

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

class TfrmSelectImporter : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectImporter(QWidget *parent = nullptr);

    // Rows of one caption each (headers empty) or of several columns.
    void setRows(const QStringList &headers, const QList<QStringList> &rows);
    // The chosen row, -1 when cancelled.
    int choose();

    QTableWidget *list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitToContent();
    QTableWidget *m_list;
};
