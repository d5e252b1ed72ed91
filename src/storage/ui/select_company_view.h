#pragma once
// The company selection view of ledger mode: the ledger's companies, one of which the
// user makes current by selecting its row (or by typing part of its name).

#include "storage/ui/company_selection_view.h"

#include <QPointer>
#include <QString>

class QLabel;
class QTableWidget;
class QToolButton;
class TVarkoConfig;
class TZeltoEdit;

class TfrmSelectLDG : public TCompanySelectionView
{
    Q_OBJECT
    Q_PROPERTY(QString LDGPath READ LDGPath WRITE setLDGPath)
    Q_PROPERTY(QString LDGFile READ LDGFile WRITE setLDGFile)
    Q_PROPERTY(int PL READ PL WRITE setPL)

public:
    // config: where the company goes (none: the program's configuration).
    Q_INVOKABLE explicit TfrmSelectLDG(QWidget *parent = nullptr, TVarkoConfig *config = nullptr);

    QString LDGPath() const { return m_ldgPath; }
    // A trailing separator is added.
    void setLDGPath(const QString &path);
    QString LDGFile() const { return m_ldgFile; }
    void setLDGFile(const QString &file) { m_ldgFile = file; }
    int PL() const { return m_pl; }
    void setPL(int pl) { m_pl = pl; }

    // Reads the company list again (the view does so once, when it is made).
    void LoadList();
    // "Odłącz się od bazy firm LDG_ZX".
    void Disconnect();

    QString CompanyDirectory() const { return m_companyDirectory; }
    QString CompanyName() const { return m_companyName; }
    int CompanyCount() const { return m_count; }
    QTableWidget *grid() const { return m_grid; }
    TZeltoEdit *searchField() const { return m_search; }
    QLabel *currentCompanyLabel() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rowSelected(int row);
    void searchChanged(const QString &text);
    TVarkoConfig *config() const;

    QPointer<TVarkoConfig> m_config;
    QString m_ldgPath;
    QString m_ldgFile;
    int m_pl = 1;
    QString m_companyDirectory;
    QString m_companyName;
    bool m_loading = false;
    int m_count = 0;
    QLabel *m_current;
    QToolButton *m_disconnect;
    QTableWidget *m_grid;
    TZeltoEdit *m_search;
};
