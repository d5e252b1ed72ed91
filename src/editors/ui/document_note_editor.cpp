#include "document_note_editor.h"

#include "notepad_window.h"

#include "common/user_interface.h"

TDocumentNoteEditor::TDocumentNoteEditor(QWidget *owner)
    : m_window(new TfrmEdytor(owner))
{
    m_window->setWindowFlag(Qt::Window, true);
    m_window->setCloseOnSave(true);
    m_window->setFieldEditMode(true);
    m_window->setPlacementActive(true);
}

TDocumentNoteEditor::~TDocumentNoteEditor()
{
    delete m_window.data();
}

bool TDocumentNoteEditor::Edit(QString &rtf)
{
    if (!m_window)
        return false;
    m_window->setRTFText(rtf);
    if (m_window->ShowModal() != mrOk || !m_window)
        return false;
    rtf = m_window->RTFText();
    return true;
}

void RegisterDocumentNoteEditor()
{
    DocumentServices::SetNoteEditorFactory(
        [](QWidget *owner) { return std::unique_ptr<IDocumentNoteEditor>(new TDocumentNoteEditor(owner)); });
}
