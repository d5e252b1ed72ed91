#pragma once
// What a cabinet run shows while it works: the progress window implements this, tests
// and papyra-cli use the silent one (or their own).

#include <QString>

class ICabinetProgress
{
public:
    virtual ~ICabinetProgress() = default;
    virtual void setCaption(const QString &caption) = 0;
    // The "Katalog:", "Pliki:" and "Plik wynikowy:" lines.
    virtual void setLabels(const QString &directory, const QString &files, const QString &cabinet) = 0;
    virtual void setRange(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    // Repaints and lets pending window messages run.
    virtual void processEvents() = 0;
};
