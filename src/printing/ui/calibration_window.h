#pragma once
// The offset calibration of a print script: a grid of its pages with their offsets, a
// picture of the selected page moved by the chosen shift, and the moves by half a unit.
// F2 writes the shifted offsets into the script's PAGE lines.

#include "printing/script_calibration.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QToolButton;

class TfrmUstawXY : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUstawXY(QWidget *parent = nullptr);
    ~TfrmUstawXY() override;

    bool LoadScript(const QString &fileName);
    // Shows "Błąd zapisu formularza!" when the file cannot be written.
    bool SaveScript();
    void SelectPage(int page);

    const TScriptCalibration &calibration() const { return m_calibration; }
    QTableWidget *grid() const { return m_grid; }
    // The label above the page outline ("dx:0.5 dy:-1.0").
    QString shiftLabel() const;
    // Where the page outline is drawn inside the picture.
    QRect outlineRect() const;

    // "F2 &Zapisz": save and close, also when the save failed. "ESC &Porzuć": close.
    void actSaveExecute();
    void actCancelExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class TPicture;

    // The window's own keys wherever the focus is; true when the key was one of them.
    bool windowKey(QKeyEvent *event);
    void refresh();
    void move(void (TScriptCalibration::*step)());

    TScriptCalibration m_calibration;
    QLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
    TPicture *m_picture = nullptr;
    QLabel *m_shift = nullptr;
};
