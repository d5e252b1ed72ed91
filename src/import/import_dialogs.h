#pragma once
// The windows importers and the import engine open: pick lists, the year-and-months
// question and the shared progress window. The window library registers the real windows
// at start-up; tests and papyra-cli answer through the seam instead, in the order the
// windows are asked, never through a path of their own.

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of pick list.
enum class TImportPick { Importer, Person, EarlierProgram, Document, LedgerCompany };

struct TImportPickRequest
{
    TImportPick kind = TImportPick::Importer;
    QString caption;
    QStringList headers;     // column captions; empty for a plain list
    QList<QStringList> rows; // the rows in the order the window shows them
    // The document pick window lists stored documents of this form type itself.
    QString formID;
    QString formName;
};

class IImportDialogs
{
public:
    virtual ~IImportDialogs() = default;
    // The picked row (0-based), -1 for Esc.
    virtual int Pick(const TImportPickRequest &request) = 0;
    // True when confirmed; months: bit 0 January .. bit 11 December.
    virtual bool AskYearMonths(int &year, int &months, const QString &caption) = 0;
    virtual void ShowProgress(const QString &caption, const QString &info, int max) = 0;
    virtual void SetProgressText(const QString &caption, const QString &info) = 0;
    virtual void StepProgress() = 0;
    virtual void HideProgress() = 0;
};

namespace ImportDialogs {

// The registered windows (none: every question is answered Esc, no progress is shown).
void SetImplementation(IImportDialogs *dialogs);
IImportDialogs *Implementation();

int Pick(const TImportPickRequest &request);
bool AskYearMonths(int &year, int &months, const QString &caption = QString());
void ShowProgress(const QString &caption = QString(), const QString &info = QString(), int max = 100);
void SetProgressText(const QString &caption = QString(), const QString &info = QString());
void StepProgress();
void HideProgress();

// The year-and-months question's defaults.
QString DefaultYearMonthsCaption();
// The years offered: 1999 to the current year.
QStringList OfferedYears();

} // namespace ImportDialogs

// The answer seam. While it is active, every question takes the next answer instead of
// opening a window: a pick list a row number counted from 1 (0 = Esc), the year-and-months
// question "YEAR:MONTHS" with MONTHS the bit set in decimal ("esc" = Esc). A question that
// finds no answer left is answered Esc.
namespace ImportAnswerSeam {
void activate(const QStringList &answers);
void deactivate();
bool active();
// What was asked while active, in order (the captions).
QStringList asked();
// Rows of the last pick list asked.
QList<QStringList> lastRows();
} // namespace ImportAnswerSeam
