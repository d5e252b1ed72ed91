#include "import_dialogs.h"

#include "common/user_interface.h"

#include <QDate>

namespace {

struct TSeam
{
    bool active = false;
    QStringList answers;
    QStringList asked;
    QList<QStringList> lastRows;
};

TSeam &seam()
{
    static TSeam s;
    return s;
}

IImportDialogs *&implementation()
{
    static IImportDialogs *dialogs = nullptr;
    return dialogs;
}

bool nextAnswer(QString &answer)
{
    TSeam &s = seam();
    if (s.answers.isEmpty())
        return false;
    answer = s.answers.takeFirst().trimmed();
    return true;
}

} // namespace

namespace ImportDialogs {

void SetImplementation(IImportDialogs *dialogs) { implementation() = dialogs; }
IImportDialogs *Implementation() { return implementation(); }

int Pick(const TImportPickRequest &request)
{
    if (seam().active) {
        seam().asked << request.caption;
        seam().lastRows = request.rows;
        QString answer;
        if (!nextAnswer(answer))
            return -1;
        bool ok = false;
        const int row = answer.toInt(&ok);
        return ok && row >= 1 && row <= request.rows.size() ? row - 1 : -1;
    }
    // The earlier program's list is shown even when empty, so the user sees there is nothing
    // to take over; the other pick lists are not shown without a row.
    if (!implementation() || (request.rows.isEmpty() && request.kind != TImportPick::EarlierProgram))
        return -1;
    const int row = implementation()->Pick(request);
    return row >= 0 && row < request.rows.size() ? row : -1;
}

bool AskYearMonths(int &year, int &months, const QString &caption)
{
    const QString shown = caption.isEmpty() ? DefaultYearMonthsCaption() : caption;
    if (seam().active) {
        seam().asked << shown;
        QString answer;
        if (!nextAnswer(answer) || answer.compare(QLatin1String("esc"), Qt::CaseInsensitive) == 0)
            return false;
        const qsizetype colon = answer.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        bool okYear = false;
        bool okMonths = false;
        const int y = answer.left(colon).trimmed().toInt(&okYear);
        const int m = answer.mid(colon + 1).trimmed().toInt(&okMonths);
        if (!okMonths)
            return false;
        year = okYear ? y : 0;
        months = m & 0xFFF;
        return true;
    }
    if (!implementation())
        return false;
    return implementation()->AskYearMonths(year, months, shown);
}

void ShowProgress(const QString &caption, const QString &info, int max)
{
    if (!seam().active && implementation())
        implementation()->ShowProgress(caption.isEmpty() ? QStringLiteral("Czekaj...") : caption,
                                       info.isEmpty() ? QStringLiteral("Trwa przetwarzanie danych.") : info, max);
}

void SetProgressText(const QString &caption, const QString &info)
{
    if (!seam().active && implementation())
        implementation()->SetProgressText(caption.isEmpty() ? QStringLiteral("Czekaj...") : caption,
                                          info.isEmpty() ? QStringLiteral("Trwa przetwarzanie danych.") : info);
}

void StepProgress()
{
    if (!seam().active && implementation())
        implementation()->StepProgress();
}

void HideProgress()
{
    if (!seam().active && implementation())
        implementation()->HideProgress();
}

QString DefaultYearMonthsCaption()
{
    return QStringLiteral("Rok i miesiące do pobrania ...");
}

QStringList OfferedYears()
{
    QStringList years;
    const int last = qMax(Today().year(), 1999);
    for (int y = 1999; y <= last; ++y)
        years << QString::number(y);
    return years;
}

} // namespace ImportDialogs

namespace ImportAnswerSeam {

void activate(const QStringList &answers)
{
    seam() = TSeam{true, answers, {}, {}};
}

void deactivate()
{
    seam() = TSeam{};
}

bool active() { return seam().active; }
QStringList asked() { return seam().asked; }
QList<QStringList> lastRows() { return seam().lastRows; }

} // namespace ImportAnswerSeam
