#include "cabinet_progress_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmCabinetProgress::TfrmCabinetProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_directory(new QLabel(this))
    , m_files(new QLabel(this))
    , m_cabinet(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("ZeltoCabinet"));
    setWindowTitle(QStringLiteral("Archiwizacja danych"));
    setModal(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Katalog:"), m_directory);
    form->addRow(QStringLiteral("Pliki:"), m_files);
    form->addRow(QStringLiteral("Plik wynikowy:"), m_cabinet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_bar);
    m_bar->setTextVisible(true);
    setMinimumWidth(420);
}

void TfrmCabinetProgress::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmCabinetProgress::setLabels(const QString &directory, const QString &files, const QString &cabinet)
{
    m_directory->setText(directory);
    m_files->setText(files);
    m_cabinet->setText(cabinet);
}

void TfrmCabinetProgress::setRange(int maximum)
{
    m_bar->setRange(0, qMax(1, maximum));
}

void TfrmCabinetProgress::setPosition(int position)
{
    m_bar->setValue(position);
}

void TfrmCabinetProgress::showProgress()
{
    show();
    raise();
    repaint();
}

void TfrmCabinetProgress::hideProgress()
{
    hide();
}

void TfrmCabinetProgress::processEvents()
{
    repaint();
    // Only painting and the like: a click elsewhere must not start a second run now.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
