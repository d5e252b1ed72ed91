#pragma once
// The progress window importers share: one instance, made on first use.

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);
    QLabel *info() const { return m_info; }
    QProgressBar *bar() const { return m_bar; }

    static void ShowProgress(const QString &caption, const QString &info, int max);
    static void SetProgressText(const QString &caption, const QString &info);
    static void StepProgress();
    static void HideProgress();
    // The shown instance, none when hidden.
    static TfrmProgress *instance();

private:
    QLabel *m_info;
    QProgressBar *m_bar;
};
