#pragma once
// The small window a backup or restore shows while it packs or unpacks: the source
// directory, the files, the cabinet and a bar of the files done.

#include "backup/cabinet_progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmCabinetProgress : public QDialog, public ICabinetProgress
{
    Q_OBJECT

public:
    explicit TfrmCabinetProgress(QWidget *parent = nullptr);

    void setCaption(const QString &caption) override;
    void setLabels(const QString &directory, const QString &files, const QString &cabinet) override;
    void setRange(int maximum) override;
    void setPosition(int position) override;
    void showProgress() override;
    void hideProgress() override;
    void processEvents() override;

    QLabel *DirectoryLabel() const { return m_directory; }
    QLabel *FilesLabel() const { return m_files; }
    QLabel *CabinetLabel() const { return m_cabinet; }
    QProgressBar *ProgressBar() const { return m_bar; }

private:
    QLabel *m_directory;
    QLabel *m_files;
    QLabel *m_cabinet;
    QProgressBar *m_bar;
};
