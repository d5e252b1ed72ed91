/*
 * Keeps a list of form classes with their metadata and creates windows for them. RegisterForm
 * registers a class with TClassRegistry and records a TZeltoFormInfo; RegisteredForms returns one
 * list used when no list is passed to a factory. TZeltoFormsFactory finds the info by class or ID
 * and reuses a window it owns unless m_alwaysCreate is set. Otherwise it creates the window, owns
 * it, copies the info onto base forms and builds its controls through its TFormCreator.
 * Description problems are kept per window in m_layoutFaults.
 */
#include "forms/form_factory.h"

#include "forms/form_creator.h"

#include "common/app_paths.h"
#include "common/path_resolver.h"
#include "common/property_text.h"

#include <QFileInfo>
#include <QWidget>

bool TZeltoFormList::RegisterForm(const QMetaObject *formClass, TComponentCreator create, const QString &id,
                                  const QString &category, const QString &description, const QString &helpFile,
                                  const QString &scriptFile, const QString &templateFile, const QString &importFile,
                                  const QString &expressionFile)
{
    // If the class registry refuses the class, no info is recorded.
    if (!formClass || !TClassRegistry::instance().registerClass(formClass, std::move(create)))
        return false;
    TZeltoFormInfo info;
    info.FormClass = formClass;
    info.ID = id;
    info.Category = category;
    info.Description = description;
    info.HelpFile = helpFile;
    info.ScriptFile = scriptFile;
    info.TemplateFile = templateFile;
    info.ImportFile = importFile;
    info.ExpressionFile = expressionFile;
    // Lookups return the first match, so among duplicate IDs or classes the earliest registration
    // wins.
    m_entries.push_back(std::make_unique<TZeltoFormInfo>(info));
    return true;
}

bool TZeltoFormList::RegisterInfo(const TZeltoFormInfo &info)
{
    // Unlike RegisterForm, this requires the class to be registered already.
    if (!info.FormClass || !TClassRegistry::instance().isRegistered(info.FormClass))
        return false;
    m_entries.push_back(std::make_unique<TZeltoFormInfo>(info));
    return true;
}

const TZeltoFormInfo *TZeltoFormList::FindInfoByClass(const QMetaObject *formClass) const
{
    for (const auto &e : m_entries)
        if (e->FormClass == formClass)
            return e.get();
    return nullptr;
}

const TZeltoFormInfo *TZeltoFormList::FindInfoByClassName(const QString &name) const
{
    // Case-insensitive; only the query is trimmed, not the stored class names.
    const QString wanted = name.trimmed().toUpper();
    for (const auto &e : m_entries)
        if (e->className().toUpper() == wanted)
            return e.get();
    return nullptr;
}

const TZeltoFormInfo *TZeltoFormList::FindInfoByID(const QString &id) const
{
    // IDs compare exactly, case included.
    for (const auto &e : m_entries)
        if (e->ID == id)
            return e.get();
    return nullptr;
}

TZeltoFormList *RegisteredForms()
{
    // Created on first call and shared by every caller.
    static TZeltoFormList list;
    return &list;
}

bool IsBaseForm(const QObject *window)
{
    return window && window->inherits("TZeltoBaseForm");
}

TZeltoFormsFactory::TZeltoFormsFactory(QObject *owner, TZeltoFormList *forms)
    : QObject(owner)
    , m_creator(new TFormCreator(this))
    , m_forms(forms ? forms : RegisteredForms())
{
}

TZeltoFormsFactory::~TZeltoFormsFactory()
{
    // The windows go with the factory, embedded or not.
    for (QWidget *w : windows())
        delete w;
}

QList<QWidget *> TZeltoFormsFactory::windows() const
{
    QList<QWidget *> out;
    // Windows are those owned through Components ownership, not QObject children.
    for (QObject *o : Components::Owned(this))
        if (auto *w = qobject_cast<QWidget *>(o))
            out << w;
    return out;
}

QWidget *TZeltoFormsFactory::GetFormByClass(const QMetaObject *formClass)
{
    if (!formClass)
        return nullptr;
    if (!m_alwaysCreate) {
        for (QWidget *w : windows())
            if (w->metaObject() == formClass)
                return w;
    }
    return CreateFormFromInfo(m_forms->FindInfoByClass(formClass));
}

QWidget *TZeltoFormsFactory::GetFormByID(const QString &id)
{
    if (!m_alwaysCreate) {
        for (QWidget *w : windows())
            if (IsBaseForm(w) && PropertyText::valueToText(w, QStringLiteral("ID")) == id)
                return w;
    }
    QWidget *w = CreateFormFromInfo(m_forms->FindInfoByID(id));
    // The ID is set again after the description was applied, which may itself have assigned
    // properties.
    if (w && IsBaseForm(w))
        PropertyText::setFromText(w, QStringLiteral("ID"), id);
    return w;
}

QWidget *TZeltoFormsFactory::CreateFormFromInfo(const TZeltoFormInfo *info)
{
    if (!info || !info->FormClass)
        return nullptr;
    QObject *object = TClassRegistry::instance().create(info->FormClass);
    auto *window = qobject_cast<QWidget *>(object);
    if (!window) {
        delete object;
        return nullptr;
    }
    try {
        // Owned first so windows() lists the window and later lookups can reuse it.
        Components::SetOwner(window, this);
        if (IsBaseForm(window)) {
            PropertyText::setFromText(window, QStringLiteral("ID"), info->ID);
            PropertyText::setFromText(window, QStringLiteral("HelpFile"), info->HelpFile);
            PropertyText::setFromText(window, QStringLiteral("ScriptFile"), info->ScriptFile);
            PropertyText::setFromText(window, QStringLiteral("TemplateFile"), info->TemplateFile);
            PropertyText::setFromText(window, QStringLiteral("ImportFile"), info->ImportFile);
            PropertyText::setFromText(window, QStringLiteral("ExpressionFile"), info->ExpressionFile);
            PropertyText::setFromText(window, QStringLiteral("Category"), info->Category);
        }
        ApplyDescription(window);
    } catch (...) {
        delete window;
        return nullptr;
    }
    return window;
}

QString TZeltoFormsFactory::DescriptionFileFor(const QWidget *window) const
{
    const QString dir = m_templatesDirectory.trimmed();
    if (!window || dir.isEmpty())
        return QString();
    QString base = ToLinuxPath(dir);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    auto exists = [](const QString &path) { return QFileInfo(ResolvePath(path)).isFile(); };
    // Search order: templates directory plus class name plus ".xml", then for base forms
    // TemplateFile under the application directory, then under the templates directory; e.g. class
    // TOrder with directory "forms" tries "forms/TOrder.xml" first.
    QString candidate = base + QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(".xml");
    if (!exists(candidate) && IsBaseForm(window)) {
        const QString templateFile = PropertyText::valueToText(window, QStringLiteral("TemplateFile"));
        candidate = AppDir() + ToLinuxPath(templateFile);
        if (!exists(candidate))
            candidate = base + ToLinuxPath(templateFile);
    }
    return exists(candidate) ? ResolvePath(candidate) : QString();
}

void TZeltoFormsFactory::ApplyDescription(QWidget *window)
{
    const QString file = DescriptionFileFor(window);
    const QString templateFile =
        IsBaseForm(window) ? PropertyText::valueToText(window, QStringLiteral("TemplateFile")).trimmed() : QString();
    // With no file, a fault is recorded only when a base form names a TemplateFile; other windows
    // simply have no description.
    if (file.isEmpty()) {
        if (!templateFile.isEmpty())
            setLayoutFault(window, QStringLiteral("Nie znaleziono pliku opisu formularza „%1”.").arg(templateFile));
        return;
    }
    m_creator->setFileName(file);
    if (!m_creator->BuildForm(window) && IsBaseForm(window))
        setLayoutFault(window, QStringLiteral("Plik opisu formularza „%1” jest uszkodzony (nie jest poprawnym "
                                              "plikiem XML z elementem „form”).")
                                   .arg(file));
    // ResetFields runs synchronously on base forms whenever a file was found, whether or not the
    // build succeeded.
    if (IsBaseForm(window))
        QMetaObject::invokeMethod(window, "ResetFields", Qt::DirectConnection);
}

void TZeltoFormsFactory::setLayoutFault(QWidget *window, const QString &fault)
{
    // Connected only once per window; the entry is removed when the window is destroyed, and a
    // later fault replaces the earlier one.
    if (!m_layoutFaults.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { m_layoutFaults.remove(window); });
    m_layoutFaults.insert(window, fault);
}
