#pragma once
// The questions that ASK and MESSAGEBOX put to the user. An evaluator is handed them by
// its owner: the window library implements them with the program's pick window and
// information box; tests and papyra-cli answer from a script.

#include <QString>
#include <QStringList>

class TConditionDialogs
{
public:
    virtual ~TConditionDialogs() = default;
    // Offers the texts; the 1-based position of the chosen one, 0 when cancelled.
    virtual int SelectItem(const QStringList &items) = 0;
    // An information box with the caption "Informacje" and an OK button.
    virtual void ShowInformation(const QString &text) = 0;
};
