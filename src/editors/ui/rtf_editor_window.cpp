#include "rtf_editor_window.h"

#include "rich_edit.h"
#include "rtf_editor_panel.h"

#include "common/user_interface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

TfrmRTFEditor::TfrmRTFEditor(QWidget *parent)
    : TForm(parent)
    , m_layout(new QVBoxLayout(this))
    , m_frame(new TframeRTFEditor(this))
{
    setObjectName(QStringLiteral("frmRTFEditor"));
    setWindowTitle(QStringLiteral("Notatka"));
    resize(696, 480);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_frame);
    // The window's own Save and Open run instead of the panel's.
    QAction *save = m_frame->action(QStringLiteral("actSave"));
    QAction *open = m_frame->action(QStringLiteral("actOpen"));
    disconnect(save, &QAction::triggered, m_frame, nullptr);
    disconnect(open, &QAction::triggered, m_frame, nullptr);
    connect(save, &QAction::triggered, this, &TfrmRTFEditor::actSaveExecute);
    connect(open, &QAction::triggered, this, &TfrmRTFEditor::actOpenExecute);
}

QString TfrmRTFEditor::RTFText() const
{
    return m_frame ? m_frame->Editor()->RTFText() : QString();
}

void TfrmRTFEditor::setRTFText(const QString &rtf)
{
    if (m_frame)
        m_frame->Editor()->setRTFText(rtf);
}

void TfrmRTFEditor::actSaveExecute()
{
    if (!m_fieldEditMode)
        m_frame->SaveExecute();
    if (!m_frame->Failed() && m_closeOnSave) {
        m_modalResult = mrOk;
        close();
    }
}

void TfrmRTFEditor::actOpenExecute()
{
    const QString file = m_frame->OpenExecute();
    if (!file.isEmpty())
        m_frame->setInitialDir(QFileInfo(file).absolutePath());
}

int TfrmRTFEditor::ShowModal()
{
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    if (isWindow()) {
        // Kept above the window it was opened from, like a dialog.
        QWidget *opener = QApplication::activeWindow();
        if (opener && opener != this && opener->windowHandle()) {
            winId();
            if (windowHandle() && !windowHandle()->transientParent())
                windowHandle()->setTransientParent(opener->windowHandle());
        }
    }
    m_modal = true;
    show();
    raise();
    activateWindow();
    m_frame->Editor()->setFocus();
    QEventLoop loop;
    const QMetaObject::Connection quit = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (isVisible() && m_modalResult == mrNone)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    disconnect(quit);
    m_modal = false;
    if (isVisible())
        hide();
    return m_modalResult == mrOk ? mrOk : mrCancel;
}

void TfrmRTFEditor::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels a free-standing editor; embedded in the main window it is a view and stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        m_modalResult = mrCancel;
        close();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfrmRTFEditor::closeEvent(QCloseEvent *event)
{
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    TForm::closeEvent(event);
}
