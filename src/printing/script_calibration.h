#pragma once
// Offset calibration of a print script: every PAGE line carries the X and Y offset of its
// page, and printers that shift the paper are corrected by moving pages in steps of half a
// unit and writing the sums back into those lines. The calibration window and papyra-cli
// calibrate both work through this class.

#include <QList>
#include <QString>
#include <QStringList>

class TScriptCalibration
{
public:
    struct TPageEntry
    {
        int lineIndex = 0; // of the PAGE line, 0-based
        double x = 0;
        double y = 0;
        double dx = 0;
        double dy = 0;
    };

    static constexpr double kStep = 0.5;

    // Clears everything, then reads the script: false when it does not exist or cannot be
    // read (no entries, no file name, so saving does nothing).
    bool LoadScript(const QString &fileName);
    // Writes every PAGE line as "PAGE X+DX,Y+DY" (two decimals) and the other lines as they
    // were; false when nothing was loaded or the file cannot be written (the file is then
    // left as it was).
    bool SaveScript();
    // 1-based; outside the entries the selection becomes none (0).
    void SelectPage(int page);
    int selectedPage() const { return m_selected; }

    // Move the selected page by one step; nothing without a selection.
    void MoveUp() { move(0, -kStep); }
    void MoveDown() { move(0, kStep); }
    void MoveLeft() { move(-kStep, 0); }
    void MoveRight() { move(kStep, 0); }
    // Adds to a page's shift directly (1-based); false when there is no such page.
    bool Shift(int page, double dx, double dy);

    const QList<TPageEntry> &entries() const { return m_entries; }
    // The selected entry, none without a selection.
    const TPageEntry *selectedEntry() const;
    QString fileName() const { return m_fileName; }
    // The NAME of the script ("Formularz" until one is read).
    QString formTitle() const { return m_title; }
    const QStringList &lines() const { return m_lines; }

    // "%.1f" of an offset or a shift, as the grid shows it.
    static QString gridNumber(double value);
    // The PAGE line written for an entry.
    static QString pageLine(const TPageEntry &entry);

private:
    void move(double dx, double dy);

    QStringList m_lines;
    QList<TPageEntry> m_entries;
    QString m_fileName;
    QString m_title = QStringLiteral("Formularz");
    int m_selected = 0;
};
