#pragma once
// The notepad: the note editor window with an explanatory panel on top, its own look and
// a remembered open-dialog directory. The catalogue shows it as the "Notatnik" view; every
// form document uses it as its note editor.

#include "rtf_editor_window.h"

#include <memory>

class QLabel;
class QSplitter;
class TFormPlacement;

class TfrmEdytor : public TfrmRTFEditor
{
    Q_OBJECT
    Q_PROPERTY(bool FilePanelVisible READ FilePanelVisible WRITE setFilePanelVisible)
    Q_PROPERTY(QString URL READ URL WRITE setURL)

public:
    Q_INVOKABLE explicit TfrmEdytor(QWidget *parent = nullptr);
    ~TfrmEdytor() override;

    bool FilePanelVisible() const;
    void setFilePanelVisible(bool on);
    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }

    QFrame *FilePanel() const { return m_filePanel; }
    // The placement store "NoteEditor" under "Software\Zelto\Global"; off until switched on.
    TFormPlacement *placement() const { return m_placement.get(); }
    void setPlacementActive(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void restorePlacement();
    void savePlacement();

    QFrame *m_filePanel;
    QSplitter *m_splitter;
    QString m_url;
    std::unique_ptr<TFormPlacement> m_placement;
    bool m_filePanelVisible = false;
};
