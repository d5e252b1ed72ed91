#pragma once
// The windows behind the import questions, registered at start-up. The pick list of
// stored documents belongs to the storage windows, which derive from this class.

#include "import/import_dialogs.h"

class QWidget;

class TImportWindows : public IImportDialogs
{
public:
    explicit TImportWindows(QWidget *parent = nullptr) : m_parent(parent) {}

    int Pick(const TImportPickRequest &request) override;
    bool AskYearMonths(int &year, int &months, const QString &caption) override;
    void ShowProgress(const QString &caption, const QString &info, int max) override;
    void SetProgressText(const QString &caption, const QString &info) override;
    void StepProgress() override;
    void HideProgress() override;

protected:
    QWidget *m_parent;
};

// The importer classes as components a layout description may declare.
void RegisterImporterComponents();

// Registers the windows for as long as it lives.
class TImportWindowsRegistration
{
public:
    explicit TImportWindowsRegistration(IImportDialogs *dialogs);
    ~TImportWindowsRegistration();
    TImportWindowsRegistration(const TImportWindowsRegistration &) = delete;
    TImportWindowsRegistration &operator=(const TImportWindowsRegistration &) = delete;

private:
    IImportDialogs *m_previous;
};
