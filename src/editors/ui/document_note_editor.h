#pragma once
// The note editor of form documents: a notepad window owned by the form, in field-edit
// mode (Save confirms), closing on Save, with its placement remembered.

#include "documents/document_services.h"

#include "notepad_window.h"

#include <QPointer>


class TDocumentNoteEditor : public IDocumentNoteEditor
{
public:
    explicit TDocumentNoteEditor(QWidget *owner);
    ~TDocumentNoteEditor() override;

    bool Edit(QString &rtf) override;
    TfrmEdytor *window() const { return m_window; }

private:
    QPointer<TfrmEdytor> m_window;
};

// Makes it the note editor every form asks DocumentServices for.
void RegisterDocumentNoteEditor();
