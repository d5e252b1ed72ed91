#pragma once
// What the main window knows of the view that makes a ledger company current: the event
// it raises after every change. The company selection view derives from it, so the main
// window attaches to the event by type, whichever library brings the view.

#include <QWidget>

class TCompanySelectionView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void OnCompanyChanged(const QString &companyName, const QString &companyCode, const QString &companyDir);
};
