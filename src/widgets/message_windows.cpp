/*
 * Implements the program's user-interface calls with Qt dialogs. showBox maps a box kind to a
 * QMessageBox and maps the clicked button back to an mr result. At most one notice window exists
 * at a time: it is created on first use and destroyed by hideNotice or the destructor, and the
 * QPointer becomes null once it is gone. TGuardedApplication sends each event delivery through
 * DeliverGuarded, which turns an escaping exception into a ReportUnhandledError call.
 */
#include "message_windows.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <exception>

namespace {

// Kinds other than information, warning and error, such as the yes/no kinds, get the question
// icon.
QMessageBox::Icon iconOf(int kind)
{
    switch (kind) {
    case bkInformation:
        return QMessageBox::Information;
    case bkWarning:
        return QMessageBox::Warning;
    case bkError:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Question;
    }
}

} // namespace

TNoticeWindow::TNoticeWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmNotice"));
    setFixedSize(260, 41);
    setFrameStyle();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    m_icon = new QLabel(this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
}

void TNoticeWindow::setMessage(const QString &text)
{
    m_text->setText(text);
}

QString TNoticeWindow::message() const
{
    return m_text->text();
}

void TNoticeWindow::setFrameStyle()
{
    // The type selector matches the class name that Q_OBJECT registers, so only the notice window
    // itself gets the border.
    setStyleSheet(QStringLiteral("TNoticeWindow { border: 1px solid palette(dark); background: palette(window); }"));
}

TWidgetUserInterface::~TWidgetUserInterface()
{
    // Deleting is harmless when the notice is already gone, because the pointer is then null.
    delete m_notice.data();
}

int TWidgetUserInterface::showBox(int kind, const QString &text, const QString &caption, int defaultButton)
{
    // Parented to the active window, which may be null, so the box appears over it.
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    if (kind == bkYesNo || kind == bkYesNoCancel) {
        box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
        box.addButton(QMessageBox::No)->setText(QStringLiteral("&Nie"));
        if (kind == bkYesNoCancel)
            box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Anuluj"));
        // No is the default only when mrNo is passed; any other value selects Yes.
        box.setDefaultButton(defaultButton == mrNo ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    }
    box.exec();
    const auto *clicked = box.clickedButton();
    const QMessageBox::StandardButton button = box.standardButton(const_cast<QAbstractButton *>(clicked));
    // Closing the box without a standard button gives NoButton and reaches the default branch. A
    // yes/no box then answers mrNo, and the other kinds answer mrCancel.
    switch (button) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Ok:
        return mrOk;
    default:
        return kind == bkYesNo ? mrNo : mrCancel;
    }
}

void TWidgetUserInterface::showNotice(const QString &text)
{
    try {
        // The notice is created once and reused. Turning off delete-on-close means closing only
        // hides it, and the pointer keeps it.
        if (!m_notice) {
            m_notice = new TNoticeWindow(QApplication::activeWindow());
            m_notice->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        m_notice->setMessage(text);
        // The owner is fixed when the notice is first created. Later calls centre it over that
        // window, not over the one active now. At 260 by 41 the offset from the centre is (130,
        // 20).
        if (QWidget *owner = m_notice->parentWidget()) {
            const QPoint centre = owner->mapToGlobal(owner->rect().center());
            m_notice->move(centre - QPoint(m_notice->width() / 2, m_notice->height() / 2));
        }
        m_notice->show();
        // Painting now and processing events without user input lets the notice appear while the
        // caller carries on with long work, and lets no click run meanwhile.
        m_notice->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // Any exception destroys the notice and is swallowed, so showNotice never throws to its
        // caller.
        delete m_notice.data();
    }
}

void TWidgetUserInterface::hideNotice()
{
    // The notice is destroyed rather than hidden; the next showNotice builds a new one over the
    // then-active window.
    delete m_notice.data();
}

QString TWidgetUserInterface::browseFolder(const QString &title, const QString &startDir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startDir);
}

QString TWidgetUserInterface::saveFileName(const QString &title, const QString &suggested, const QString &defaultSuffix,
                                           const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Preselecting the suggested name puts it in the file-name field.
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    // Returns "" when the dialog is cancelled or nothing is selected.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                  : QString();
}

QString TWidgetUserInterface::openFileName(const QString &title, const QString &startDir, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startDir, filter);
}

bool TWidgetUserInterface::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    // On cancel, value keeps what the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

void TWidgetUserInterface::reportUnhandledError(const QString &message)
{
    // A sink that returns true has handled the message. With no sink, or one returning false, a
    // plain error box is shown.
    if (m_errorSink && m_errorSink(message))
        return;
    showBox(bkError, message, BoxCaption(bkError), mrOk);
}

TGuardedApplication::TGuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Capturing by reference is sound because the lambda runs before notify returns.
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool DeliverGuarded(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        ReportUnhandledError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportUnhandledError(QStringLiteral("Nieznany błąd programu."));
    }
    // After an exception the event counts as not handled.
    return false;
}
