#pragma once
// The column totals of the revenue and expense book over chosen months of a year.

#include "ledger_importer.h"

class TLDGTotal : public TLDGZXDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Podsumowanie kolumn księgi przychodów i rozchodów")
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(int Months READ Months WRITE setMonths)
    Q_PROPERTY(bool Ask READ Ask WRITE setAsk)

public:
    Q_INVOKABLE explicit TLDGTotal(QObject *owner = nullptr);

    int Year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    // Bit 0 January .. bit 11 December.
    int Months() const { return m_months; }
    void setMonths(int months) { m_months = months; }
    bool Ask() const { return m_ask; }
    void setAsk(bool ask) { m_ask = ask; }

    // Sums the columns 0 to 20 over the chosen months and writes them as the values 0 to 20.
    // Not done when none of the chosen months has a file. Throws ELedgerReadError for a
    // damaged month file or entry.
    virtual bool ComputeTotals();
    // The year-and-months question, starting from last year and every month.
    virtual bool AskPeriod();
    virtual void SelectAllMonths();

    static constexpr int kColumns = 21;

protected:
    bool DoImport() override;

private:
    // False when the month has no file.
    bool addMonth(int month, double (&sums)[kColumns]);
    int m_year = 0;
    int m_months = 0;
    bool m_ask = false;
};
