#include "notepad_window.h"

#include "rich_edit.h"
#include "rtf_editor_panel.h"

#include "common/app_paths.h"
#include "widgets/form_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kFilePanelText = QStringLiteral(
    "W notatniku zredagujesz proste dokumenty, listy, pisma urzędowe. Możesz je zapisać na stałe i w przyszłości "
    "ponownie z nich skorzystać! Dokumenty zapisywane są w formacie RTF, więc możesz otwierać je w innych edytorach "
    "i dzielić z innymi użytkownikami.");

} // namespace

TfrmEdytor::TfrmEdytor(QWidget *parent)
    : TfrmRTFEditor(parent)
    , m_filePanel(new QFrame)
    , m_splitter(new QSplitter(Qt::Vertical, this))
    , m_placement(std::make_unique<TFormPlacement>(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Global"),
                                                   QStringLiteral("NoteEditor")))
{
    setObjectName(QStringLiteral("frmEdytor"));
    resize(456, 392);
    m_placement->setActive(false);

    m_filePanel->setObjectName(QStringLiteral("FilePanel"));
    m_filePanel->setFixedHeight(64);
    m_filePanel->setAutoFillBackground(true);
    QPalette white = m_filePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_filePanel->setPalette(white);
    auto *picture = new QLabel(m_filePanel);
    picture->setObjectName(QStringLiteral("FileImage"));
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedWidth(48);
    auto *text = new QLabel(kFilePanelText, m_filePanel);
    text->setObjectName(QStringLiteral("FileText"));
    text->setWordWrap(true);
    auto *row = new QHBoxLayout(m_filePanel);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(picture);
    row->addWidget(text, 1);

    // The panel on top, a 3-pixel splitter, the editor panel below.
    m_layout->removeWidget(m_frame);
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_filePanel);
    m_splitter->addWidget(m_frame);
    m_splitter->setStretchFactor(1, 1);
    m_layout->addWidget(m_splitter);
    m_filePanel->hide();

    TZELTORichEdit *editor = m_frame->Editor();
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette paper = editor->palette();
    paper.setColor(QPalette::Base, QColor(255, 255, 244));
    editor->setPalette(paper);
    m_frame->UpdateToolbars();

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_frame->setInitialDir(AppDir());
}

TfrmEdytor::~TfrmEdytor() = default;

bool TfrmEdytor::FilePanelVisible() const
{
    return m_filePanelVisible;
}

void TfrmEdytor::setFilePanelVisible(bool on)
{
    m_filePanelVisible = on;
    m_filePanel->setVisible(on);
}

void TfrmEdytor::setPlacementActive(bool on)
{
    m_placement->setActive(on);
}

void TfrmEdytor::restorePlacement()
{
    if (!m_placement->active())
        return;
    m_placement->restore(this);
    m_frame->setInitialDir(m_placement->readString(QStringLiteral("InitialDir"), AppDir()));
}

void TfrmEdytor::savePlacement()
{
    if (!m_placement->active())
        return;
    m_placement->save(this);
    m_placement->writeString(QStringLiteral("InitialDir"), m_frame->InitialDir());
}

void TfrmEdytor::showEvent(QShowEvent *event)
{
    // Inside another window the tool bar area keeps only its bottom edge and the editor no
    // bevels; a window of its own shows the full frames.
    const bool embedded = !isWindow();
    if (embedded) {
        m_frame->ToolbarPanel()->setStyleSheet(
            QStringLiteral("#ToolbarPanel { border: none; border-bottom: 1px solid palette(mid); }"));
        m_frame->EditorPanel()->setFrameStyle(QFrame::NoFrame);
    } else {
        m_frame->ToolbarPanel()->setStyleSheet(QStringLiteral("#ToolbarPanel { border: 1px solid palette(mid); }"));
        m_frame->EditorPanel()->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_frame->EditorPanel()->setLineWidth(1);
        restorePlacement();
    }
    TfrmRTFEditor::showEvent(event);
}

void TfrmEdytor::closeEvent(QCloseEvent *event)
{
    if (isWindow())
        savePlacement();
    TfrmRTFEditor::closeEvent(event);
}
