#pragma once
// The person window of the person and lump-sum importers: owners and employees of the
// ledger by name, found by typing part of the name. The program creates one at start-up
// and reuses it for every pick.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QTableView;
class TPersonListModel;

class TfrmSelectEmployee : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectEmployee(QWidget *parent = nullptr);
    ~TfrmSelectEmployee() override;

    // Rows of name and record number, in the order shown; the first is selected and the
    // search box emptied. An empty caption shows "Wybierz...".
    void setRows(const QString &caption, const QList<QStringList> &rows);
    // The chosen row, -1 when cancelled.
    int choose();
    int currentRow() const;

    QTableView *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }

    // The window start-up made, used for every pick while it lives; none: a window per pick.
    static TfrmSelectEmployee *programWindow();
    static void setProgramWindow(TfrmSelectEmployee *window);

signals:
    // A search text that matches nobody was refused ("SystemQuestion" sound).
    void questionSound();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchChanged(const QString &text);
    void selectRow(int row);
    TPersonListModel *m_model;
    QTableView *m_grid;
    QLineEdit *m_search;
};
