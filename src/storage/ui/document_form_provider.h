#pragma once
// The database module's own form factory: fillable form windows by form-type ID, made
// once from the registry and reused for every document of their type, seen by the module
// through its document-form interface.

#include "storage/document_form.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

#include "documents/base_form.h"
class TZeltoFormList;
class TZeltoFormsFactory;

// A fillable form window as the database module sees it.
class TBaseFormDocument : public IDocumentForm
{
public:
    // factory: the one that made form, which knows whether its layout was found.
    explicit TBaseFormDocument(TZeltoBaseForm *form, const TZeltoFormsFactory *factory = nullptr);

    QString ID() const override;
    QString Category() const override;
    QString Title() const override;
    void setTitle(const QString &value) override;
    QString ShortTitle() const override;
    void setShortTitle(const QString &value) override;
    QString Description(int index) const override;
    void setDescription(int index, const QString &value) override;
    QString Comment() const override;
    void setComment(const QString &value) override;
    QString Company() const override;
    void setCompany(const QString &value) override;
    QString GetFieldValues() const override;
    void LoadFieldValues(const QString &text) override;
    QString GetFieldComments() const override;
    void SetFieldComments(const QString &text) override;
    void NewDocument() override;
    void setImportEnabled(bool value) override;
    void setConfirmEscape(bool value) override;
    void setOnClickExpand(bool value) override;
    void setImporterInitialize(std::function<bool(QObject *importer)> handler) override;
    bool ShowModalOK() override;
    QString LayoutFault() const override;

    TZeltoBaseForm *form() const { return m_form; }

private:
    QPointer<TZeltoBaseForm> m_form;
    const TZeltoFormsFactory *m_factory;
};

class TDocumentFormProvider : public QObject, public IDocumentFormProvider
{
    Q_OBJECT
public:
    // forms: the registry (none: the program's one). Templates are read from AppDir + "Forms/".
    explicit TDocumentFormProvider(QObject *owner = nullptr, TZeltoFormList *forms = nullptr);
    ~TDocumentFormProvider() override;

    IDocumentForm *GetFormByID(const QString &formID) override;
    TZeltoFormsFactory *factory() const { return m_factory; }

private:
    TZeltoFormsFactory *m_factory;
    std::map<const QObject *, std::unique_ptr<TBaseFormDocument>> m_documents;
};
