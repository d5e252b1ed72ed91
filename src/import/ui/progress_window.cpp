#include "progress_window.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
QPointer<TfrmProgress> &shared()
{
    static QPointer<TfrmProgress> window;
    return window;
}
} // namespace

TfrmProgress::TfrmProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    auto *layout = new QVBoxLayout(this);
    m_info = new QLabel(this);
    m_bar = new QProgressBar(this);
    layout->addWidget(m_info);
    layout->addWidget(m_bar);
    resize(360, 90);
}

TfrmProgress *TfrmProgress::instance()
{
    return shared();
}

void TfrmProgress::ShowProgress(const QString &caption, const QString &info, int max)
{
    try {
        if (!shared())
            shared() = new TfrmProgress;
    } catch (...) {
        return;
    }
    TfrmProgress *w = shared();
    if (w->isVisible())
        w->hide();
    w->setWindowTitle(caption);
    w->m_info->setText(info);
    w->m_bar->setRange(0, qMax(0, max));
    w->m_bar->setValue(0);
    w->show();
    w->repaint();
}

void TfrmProgress::SetProgressText(const QString &caption, const QString &info)
{
    TfrmProgress *w = shared();
    if (!w || !w->isVisible())
        return;
    w->setWindowTitle(caption);
    w->m_info->setText(info);
    w->repaint();
}

void TfrmProgress::StepProgress()
{
    if (TfrmProgress *w = shared()) {
        w->m_bar->setValue(qMin(w->m_bar->value() + 1, w->m_bar->maximum()));
        w->repaint();
    }
}

void TfrmProgress::HideProgress()
{
    delete shared().data();
}
