#include "backup_window.h"

#include "backup/ui/cabinet_progress_window.h"

#include "backup/database_backup.h"
#include "backup/removable_media.h"

#include "widgets/form_placement.h"

#include "common/configuration.h"
#include "common/user_interface.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSourceValue = QStringLiteral("edSource.Text");
const QString kTargetValue = QStringLiteral("edTarget.Text");

TFormPlacement store()
{
    return TFormPlacement(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("Backup"));
}

// The cursor says the program is busy for as long as a run lasts.
class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString TfrmBackup::RegistryKey()
{
    return QStringLiteral("Software\\Zelto\\Varko\\Backup");
}

TfrmBackup::TfrmBackup(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Archiwizacja danych"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Korzystając z poniższych opcji możesz utworzyć kopię danych programu, oraz "
                                            "przywrócić dane z utworzonej poprzednio kopii, jeżeli aktualne dane "
                                            "zostały uszkodzone. "),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(makePanel(QStringLiteral("Odtwarzanie danych"), QStringLiteral("Katalog źródłowy:"), m_source,
                                QStringLiteral("edSource"), QStringLiteral("btnSource"), &TfrmBackup::btnSourceClick,
                                m_restore, QStringLiteral("Przywróć dane"), &TfrmBackup::actRestoreExecute,
                                m_restoreTitle, m_restoreBody));
    layout->addWidget(makePanel(QStringLiteral("Archiwizacja danych"), QStringLiteral("Katalog docelowy:"), m_target,
                                QStringLiteral("edTarget"), QStringLiteral("btnTarget"), &TfrmBackup::btnTargetClick,
                                m_backup, QStringLiteral("Archiwizuj dane"), &TfrmBackup::actBackupExecute,
                                m_backupTitle, m_backupBody));
    m_restore->setObjectName(QStringLiteral("actRestore"));
    m_backup->setObjectName(QStringLiteral("actBackup"));
    layout->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_exit = new QPushButton(QStringLiteral("ESC Koniec"), this);
    m_exit->setObjectName(QStringLiteral("actExit"));
    connect(m_exit, &QPushButton::clicked, this, &TfrmBackup::actExitExecute);
    bottom->addWidget(m_exit);
    layout->addLayout(bottom);
    m_source->setText(QStringLiteral("a:\\"));
    m_target->setText(QStringLiteral("a:\\"));
}

QWidget *TfrmBackup::makePanel(const QString &title, const QString &label, QLineEdit *&box, const QString &boxName,
                               const QString &pickName, void (TfrmBackup::*pick)(), QPushButton *&action,
                               const QString &actionText, void (TfrmBackup::*run)(), QToolButton *&titleButton,
                               QWidget *&body)
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    titleButton = new QToolButton(panel);
    titleButton->setText(title);
    titleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    titleButton->setArrowType(Qt::DownArrow);
    titleButton->setAutoRaise(true);
    QFont bold = titleButton->font();
    bold.setBold(true);
    titleButton->setFont(bold);
    layout->addWidget(titleButton);

    body = new QWidget(panel);
    auto *grid = new QGridLayout(body);
    grid->addWidget(new QLabel(label, body), 0, 0, 1, 2);
    box = new QLineEdit(body);
    box->setObjectName(boxName);
    grid->addWidget(box, 1, 0);
    auto *picker = new QToolButton(body);
    picker->setObjectName(pickName);
    picker->setText(QStringLiteral("..."));
    picker->setToolTip(QStringLiteral("Wybierz katalog..."));
    connect(picker, &QToolButton::clicked, this, pick);
    grid->addWidget(picker, 1, 1);
    action = new QPushButton(actionText, body);
    connect(action, &QPushButton::clicked, this, run);
    grid->addWidget(action, 2, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(body);

    QToolButton *button = titleButton;
    QWidget *content = body;
    connect(titleButton, &QToolButton::clicked, this, [button, content] {
        content->setVisible(!content->isVisible());
        button->setArrowType(content->isVisible() ? Qt::DownArrow : Qt::RightArrow);
    });
    return panel;
}

bool TfrmBackup::event(QEvent *event)
{
    if (m_exit && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        m_exit->setVisible(isWindow());
    return QWidget::event(event);
}

void TfrmBackup::FormShow()
{
    const TFormPlacement placement = store();
    const QString source = placement.readString(kSourceValue);
    const QString target = placement.readString(kTargetValue);
    if (!source.isEmpty())
        m_source->setText(source);
    if (!target.isEmpty())
        m_target->setText(target);
    // Nothing chosen yet, or the designed floppy drive: the first removable medium, else
    // the home directory.
    for (QLineEdit *box : {m_source, m_target}) {
        const QString text = box->text().trimmed();
        if (text.isEmpty() || text.compare(QStringLiteral("a:\\"), Qt::CaseInsensitive) == 0)
            box->setText(DefaultBackupDirectory());
    }
}

void TfrmBackup::saveDirectories()
{
    const TFormPlacement placement = store();
    placement.writeString(kSourceValue, m_source->text());
    placement.writeString(kTargetValue, m_target->text());
}

void TfrmBackup::pickDirectory(QLineEdit *box)
{
    const QString start = box->text().trimmed().isEmpty() ? DefaultBackupDirectory() : box->text();
    const QString chosen = BrowseFolder(QStringLiteral("Wybierz katalog..."), start);
    if (chosen.isEmpty())
        return;
    box->setText(chosen);
    saveDirectories();
}

void TfrmBackup::btnSourceClick()
{
    pickDirectory(m_source);
}

void TfrmBackup::btnTargetClick()
{
    pickDirectory(m_target);
}

void TfrmBackup::showResult(const TBackupResult &result)
{
    ShowBox(result.ok ? bkInformation : bkError, result.message);
}

namespace {

TDatabaseLogin programLogin()
{
    TDatabaseLogin login;
    if (TVarkoConfig *config = VarkoConfig()) {
        if (!config->DatabaseUser().isEmpty())
            login.user = config->DatabaseUser();
        login.password = config->DatabasePassword();
    }
    return login;
}

} // namespace

void TfrmBackup::actBackupExecute()
{
    saveDirectories();
    TBackupResult result;
    {
        TfrmCabinetProgress progress(this);
        TBusyCursor busy;
        TDatabaseBackup backup(m_database, &progress);
        backup.setLogin(programLogin());
        result = backup.Backup(m_target->text());
    }
    showResult(result);
}

void TfrmBackup::actRestoreExecute()
{
    saveDirectories();
    TBackupResult result;
    {
        TfrmCabinetProgress progress(this);
        TBusyCursor busy;
        TDatabaseBackup backup(m_database, &progress);
        backup.setLogin(programLogin());
        result = backup.Restore(m_source->text());
    }
    showResult(result);
}

void TfrmBackup::actExitExecute()
{
    close();
}

void TfrmBackup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isWindow()) {
        actExitExecute();
        return;
    }
    QWidget::keyPressEvent(event);
}
