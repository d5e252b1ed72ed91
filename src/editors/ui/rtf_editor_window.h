#pragma once
// The note editor window: one editor panel filling it, its whole content set and read as
// one RTF text. Shown modally it ends with OK or Cancel; in field-edit mode Save confirms
// the edit instead of writing a file.

#include "forms/container_controls.h"

class QVBoxLayout;
class TframeRTFEditor;

class TfrmRTFEditor : public TForm
{
    Q_OBJECT
    Q_PROPERTY(bool CloseOnSave READ CloseOnSave WRITE setCloseOnSave)
    Q_PROPERTY(bool FieldEditMode READ FieldEditMode WRITE setFieldEditMode)
    Q_PROPERTY(QString RTFText READ RTFText WRITE setRTFText)

public:
    Q_INVOKABLE explicit TfrmRTFEditor(QWidget *parent = nullptr);

    bool CloseOnSave() const { return m_closeOnSave; }
    void setCloseOnSave(bool on) { m_closeOnSave = on; }
    bool FieldEditMode() const { return m_fieldEditMode; }
    void setFieldEditMode(bool on) { m_fieldEditMode = on; }
    QString RTFText() const;
    void setRTFText(const QString &rtf);

    TframeRTFEditor *frame() const { return m_frame; }

    // Shows the window modally; mrOk when Save closed it, mrCancel otherwise.
    int ShowModal();
    int ModalResult() const { return m_modalResult; }

    void actSaveExecute();
    void actOpenExecute();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    QVBoxLayout *m_layout;
    TframeRTFEditor *m_frame;

private:
    bool m_closeOnSave = false;
    bool m_fieldEditMode = false;
    bool m_modal = false;
    int m_modalResult = 0;
};
