#pragma once
// The ledger company picker's window: the ledger's companies with their directories.

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

class TfrmSelectLDGDirectory : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectLDGDirectory(QWidget *parent = nullptr);

    // Rows of company name and directory, in list order; the first is selected.
    void setRows(const QList<QStringList> &rows);
    // The chosen row, -1 when cancelled.
    int choose();
    QTableWidget *grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    bool jumpToLetter(const QString &text);
    QTableWidget *m_grid;
};
