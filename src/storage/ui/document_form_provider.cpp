/*
 * Wraps each fillable form window made by the form factory in a TBaseFormDocument adapter, so the
 * database module reaches it only through IDocumentForm. TDocumentFormProvider owns one factory,
 * pointed at the Forms/ templates folder under the application directory, and asks it for a form
 * by ID. The first request for a given form object creates its adapter, and later requests get the
 * same one from a map keyed by that form. Each adapter holds its form through a QPointer, so once
 * the form object is destroyed, every forwarded call returns an empty string, does nothing or
 * reports failure.
 */
#include "document_form_provider.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "documents/base_form.h"
#include "forms/form_factory.h"

TBaseFormDocument::TBaseFormDocument(TZeltoBaseForm *form, const TZeltoFormsFactory *factory)
    : m_form(form)
    , m_factory(factory)
{
}

// Each getter below returns an empty QString and each setter does nothing when m_form is null,
// which a QPointer also becomes after the form object is destroyed.
QString TBaseFormDocument::ID() const { return m_form ? m_form->ID() : QString(); }
QString TBaseFormDocument::Category() const { return m_form ? m_form->Category() : QString(); }
QString TBaseFormDocument::Title() const { return m_form ? m_form->Title() : QString(); }
void TBaseFormDocument::setTitle(const QString &value) { if (m_form) m_form->setTitle(value); }
QString TBaseFormDocument::ShortTitle() const { return m_form ? m_form->ShortTitle() : QString(); }
void TBaseFormDocument::setShortTitle(const QString &value) { if (m_form) m_form->setShortTitle(value); }
QString TBaseFormDocument::Description(int index) const { return m_form ? m_form->Description(index) : QString(); }
void TBaseFormDocument::setDescription(int index, const QString &value) { if (m_form) m_form->setDescription(index, value); }
QString TBaseFormDocument::Comment() const { return m_form ? m_form->Comment() : QString(); }
void TBaseFormDocument::setComment(const QString &value) { if (m_form) m_form->setComment(value); }
QString TBaseFormDocument::Company() const { return m_form ? m_form->Company() : QString(); }
void TBaseFormDocument::setCompany(const QString &value) { if (m_form) m_form->setCompany(value); }
QString TBaseFormDocument::GetFieldValues() const { return m_form ? m_form->GetFieldValues() : QString(); }
void TBaseFormDocument::LoadFieldValues(const QString &text) { if (m_form) m_form->LoadFieldValues(text); }
QString TBaseFormDocument::GetFieldComments() const { return m_form ? m_form->GetFieldComments() : QString(); }
void TBaseFormDocument::SetFieldComments(const QString &text) { if (m_form) m_form->SetFieldComments(text); }
void TBaseFormDocument::NewDocument() { if (m_form) m_form->NewDocument(); }
void TBaseFormDocument::setImportEnabled(bool value) { if (m_form) m_form->setImportEnabled(value); }
void TBaseFormDocument::setConfirmEscape(bool value) { if (m_form) m_form->setConfirmEscape(value); }
void TBaseFormDocument::setOnClickExpand(bool value) { if (m_form) m_form->setOnClickExpand(value); }
// The handler is taken by value and moved into the form; with no form it is simply dropped.
void TBaseFormDocument::setImporterInitialize(std::function<bool(QObject *)> handler)
{
    if (m_form)
        m_form->setImporterInitialize(std::move(handler));
}

QString TBaseFormDocument::LayoutFault() const
{
    // Needs both the form and the factory that made it; an adapter built without a factory (the
    // default argument) always reports no fault.
    return m_form && m_factory ? m_factory->LayoutFault(m_form) : QString();
}

bool TBaseFormDocument::ShowModalOK()
{
    // Only a modal result of mrOk counts as success; a missing form or any other result gives
    // false.
    return m_form && m_form->ShowModal() == mrOk;
}

TDocumentFormProvider::TDocumentFormProvider(QObject *owner, TZeltoFormList *forms)
    : QObject(owner)
    , m_factory(new TZeltoFormsFactory(this, forms))
{
    m_factory->setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms/"));
    m_factory->setAlwaysCreate(false);
}

TDocumentFormProvider::~TDocumentFormProvider() = default;

IDocumentForm *TDocumentFormProvider::GetFormByID(const QString &formID)
{
    // qobject_cast yields null both when the factory finds nothing for formID and when what it
    // returns is not a TZeltoBaseForm; either way the caller gets nullptr.
    auto *form = qobject_cast<TZeltoBaseForm *>(m_factory->GetFormByID(formID));
    if (!form)
        return nullptr;
    // operator[] inserts an empty unique_ptr the first time a form is seen, so one adapter is
    // created per form object and handed out again on every later call for it; the map owns the
    // adapters, so the returned pointer stays valid while the provider lives.
    auto &document = m_documents[form];
    if (!document)
        document = std::make_unique<TBaseFormDocument>(form, m_factory);
    return document.get();
}
