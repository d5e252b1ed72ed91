#include "ask_year_months_dialog.h"

#include "import/import_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

TfrmAskYearMonths::TfrmAskYearMonths(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskYearMonths"));
    setWindowTitle(ImportDialogs::DefaultYearMonthsCaption());
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Rok:"), this), 0, 0);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cbYear"));
    m_year->setEditable(true);
    // Enter in the year box confirms the window; it does not add the typed year to the list.
    m_year->setInsertPolicy(QComboBox::NoInsert);
    m_year->addItems(ImportDialogs::OfferedYears());
    layout->addWidget(m_year, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Miesiące:"), this), 1, 0, Qt::AlignTop);
    m_months = new QListWidget(this);
    m_months->setObjectName(QStringLiteral("clbMonths"));
    // The program's texts are Polish whatever the system's locale.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    for (int m = 1; m <= 12; ++m) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 %2").arg(m).arg(polish.standaloneMonthName(m)), m_months);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(m_months, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("Pobierz"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Porzuć"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The combo box keeps Enter to itself; its line's Enter presses the default button.
    connect(m_year->lineEdit(), &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAskYearMonths::setValues(int year, int months)
{
    m_year->setEditText(QString::number(year));
    for (int m = 0; m < 12; ++m)
        m_months->item(m)->setCheckState(months & (1 << m) ? Qt::Checked : Qt::Unchecked);
}

int TfrmAskYearMonths::year() const
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9-]+$"));
    const QString text = m_year->currentText().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return wholeNumber.match(text).hasMatch() && ok ? value : 0;
}

int TfrmAskYearMonths::months() const
{
    int bits = 0;
    for (int m = 0; m < 12; ++m)
        if (m_months->item(m)->checkState() == Qt::Checked)
            bits |= 1 << m;
    return bits;
}

bool AskYearMonths(int &year, int &months, const QString &caption, QWidget *parent)
{
    TfrmAskYearMonths window(parent);
    if (!caption.isEmpty())
        window.setWindowTitle(caption);
    window.setValues(year, months);
    if (window.exec() != QDialog::Accepted)
        return false;
    year = window.year();
    months = window.months();
    return true;
}
