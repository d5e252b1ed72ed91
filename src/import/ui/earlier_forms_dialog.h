#pragma once
// The earlier forms program's declarations to take over: description and form type.

#include <QDialog>
#include <QList>
#include <QStringList>

class QTreeWidget;

class TfrmFormsOktan2000 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFormsOktan2000(QWidget *parent = nullptr);

    // Rows of description and form type, in the order shown.
    void setRows(const QList<QStringList> &rows);
    // The chosen row, -1 when cancelled or nothing is selected.
    int choose();
    QTreeWidget *list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidget *m_list;
};
