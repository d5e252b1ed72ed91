#pragma once
// The backup window of the catalogue: the source directory and "Przywróć dane" to restore
// the document database from a cabinet, the target directory and "Archiwizuj dane" to
// back it up. The directories are remembered in the registry under "Software\Zelto\Varko",
// section "Backup".

#include "storage/ui/document_database_view.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormsDatabase;
struct TBackupResult;

class TfrmBackup : public QWidget, public IDocumentDatabaseView
{
    Q_OBJECT
    Q_PROPERTY(bool Embedded READ Embedded)

public:
    explicit TfrmBackup(QWidget *parent = nullptr);

    void setDatabase(TFormsDatabase *database) override { m_database = database; }
    TFormsDatabase *database() const { return m_database; }
    bool Embedded() const { return !isWindow(); }

    QLineEdit *edSource() const { return m_source; }
    QLineEdit *edTarget() const { return m_target; }
    QPushButton *RestoreButton() const { return m_restore; }
    QPushButton *BackupButton() const { return m_backup; }
    QPushButton *ExitButton() const { return m_exit; }
    QToolButton *RestorePanelTitle() const { return m_restoreTitle; }
    QToolButton *BackupPanelTitle() const { return m_backupTitle; }
    QWidget *RestorePanel() const { return m_restoreBody; }
    QWidget *BackupPanel() const { return m_backupBody; }

    // The registry section the directories are kept in.
    static QString RegistryKey();

public slots:
    void FormShow();
    void actRestoreExecute();
    void actBackupExecute();
    void actExitExecute();
    void btnSourceClick();
    void btnTargetClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QWidget *makePanel(const QString &title, const QString &label, QLineEdit *&box, const QString &boxName,
                       const QString &pickName, void (TfrmBackup::*pick)(), QPushButton *&action,
                       const QString &actionText, void (TfrmBackup::*run)(), QToolButton *&titleButton,
                       QWidget *&body);
    void pickDirectory(QLineEdit *box);
    void saveDirectories();
    void showResult(const TBackupResult &result);

    TFormsDatabase *m_database = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_target = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_backup = nullptr;
    QPushButton *m_exit = nullptr;
    QToolButton *m_restoreTitle = nullptr;
    QToolButton *m_backupTitle = nullptr;
    QWidget *m_restoreBody = nullptr;
    QWidget *m_backupBody = nullptr;
};
