#pragma once
// The year-and-months question of the ledger totals import.

#include <QDialog>

class QComboBox;
class QListWidget;

class TfrmAskYearMonths : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAskYearMonths(QWidget *parent = nullptr);

    // Year in the box, months ticked by bit (bit 0 January).
    void setValues(int year, int months);
    // The year box read as a whole number (0 when it is none) and the ticked months.
    int year() const;
    int months() const;

    QComboBox *yearBox() const { return m_year; }
    QListWidget *monthList() const { return m_months; }

private:
    QComboBox *m_year;
    QListWidget *m_months;
};

// Asks; true with year and months when confirmed with "Pobierz".
bool AskYearMonths(int &year, int &months, const QString &caption, QWidget *parent = nullptr);
