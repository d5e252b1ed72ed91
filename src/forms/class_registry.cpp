/*
 * Keeps two things: a process-wide table from upper-cased class names to meta-objects and
 * constructors, and for each owner an ordered list of owned components. The list is a hidden child
 * object of the owner, found by type among its children and created on the first SetOwner; each
 * component records its owner in a dynamic property holding a guarded pointer. Lookups by name go
 * through an index the list rebuilds lazily while marked dirty, and the list's destructor deletes
 * owned components that live outside the owner's object tree.
 */
#include "forms/class_registry.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

TClassRegistry &TClassRegistry::instance()
{
    static TClassRegistry registry;
    return registry;
}

bool TClassRegistry::registerClass(const QMetaObject *meta, TComponentCreator create)
{
    if (!meta || !create)
        return false;
    // Names differing only in case share one key, so a second class of such a name is refused.
    const QString key = QString::fromLatin1(meta->className()).toUpper();
    const auto it = m_byName.constFind(key);
    if (it != m_byName.constEnd())
        return it->meta == meta;
    m_byName.insert(key, TEntry{meta, std::move(create)});
    return true;
}

const QMetaObject *TClassRegistry::findClass(const QString &name) const
{
    const auto it = m_byName.constFind(name.trimmed().toUpper());
    return it == m_byName.constEnd() ? nullptr : it->meta;
}

bool TClassRegistry::isRegistered(const QMetaObject *meta) const
{
    // A class whose name belongs to another registered class does not count as registered.
    return meta && findClass(QString::fromLatin1(meta->className())) == meta;
}

QObject *TClassRegistry::create(const QMetaObject *meta) const
{
    if (!meta)
        return nullptr;
    const auto it = m_byName.constFind(QString::fromLatin1(meta->className()).toUpper());
    // The meta-object must be the registered one, not merely share its name.
    if (it == m_byName.constEnd() || it->meta != meta)
        return nullptr;
    // A throwing constructor gives null instead of passing the exception on.
    try {
        return it->create();
    } catch (...) {
        return nullptr;
    }
}

QStringList TClassRegistry::classNames() const
{
    QStringList names;
    for (const TEntry &e : m_byName)
        names << QString::fromLatin1(e.meta->className());
    // Hash order carries no meaning, so names are sorted case-insensitively.
    names.sort(Qt::CaseInsensitive);
    return names;
}

namespace Components {

namespace {

// Dynamic property on each component holding a guarded pointer to its owner.
const char *const ownerKey = "twOwner";

// Kept as a hidden child of the owner: the owned components in order.
class TComponentList : public QObject
{
public:
    explicit TComponentList(QObject *owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("__components"));
    }

    // Runs as a child of the destroyed owner; components already gone are skipped, and those whose
    // parent chain reaches the owner are left to the owner's own child deletion.
    ~TComponentList() override
    {
        // Whatever lives outside the owner's tree (top-level windows) goes with the owner.
        QObject *owner = parent();
        for (const QPointer<QObject> &p : std::as_const(m_items)) {
            if (!p)
                continue;
            bool inside = false;
            for (QObject *a = p->parent(); a; a = a->parent())
                if (a == owner)
                    inside = true;
            if (!inside)
                delete p.data();
        }
    }

    // Lower-cased, trimmed name -> the first component of that name; rebuilt after a
    // rename or a departure, so lookups by name stay cheap in windows of many controls.
    QObject *find(const QString &wanted)
    {
        // Rebuilt from the ordered list, and addToIndex keeps the first holder of a name, so the
        // earliest-owned component wins.
        if (m_dirty) {
            m_index.clear();
            for (const QPointer<QObject> &p : std::as_const(m_items))
                if (p)
                    addToIndex(p.data());
            m_dirty = false;
        }
        const auto it = m_index.constFind(wanted);
        if (it == m_index.constEnd())
            return nullptr;
        // An entry left behind by a component that went or was renamed since.
        if (!*it || (*it)->objectName().trimmed().toLower() != wanted) {
            m_dirty = true;
            return find(wanted);
        }
        return it->data();
    }

    void renamed(QObject *component)
    {
        // While dirty, the next find rebuilds everything anyway.
        if (m_dirty)
            return;
        const QString key = component->objectName().trimmed().toLower();
        // A name another component already has decides by order: start again.
        if (m_index.contains(key))
            m_dirty = true;
        else
            m_index.insert(key, QPointer<QObject>(component));
    }

    void addToIndex(QObject *component)
    {
        const QString key = component->objectName().trimmed().toLower();
        // A name already present keeps its earlier component.
        if (!m_index.contains(key))
            m_index.insert(key, QPointer<QObject>(component));
    }

    QList<QPointer<QObject>> m_items;
    QHash<QString, QPointer<QObject>> m_index;
    // Starts dirty, so the first find builds the index.
    bool m_dirty = true;
};

TComponentList *listOf(const QObject *owner, bool create)
{
    // Reads pass create = false, so a lookup never adds a list to an owner.
    for (QObject *c : owner->children()) {
        if (auto *list = dynamic_cast<TComponentList *>(c))
            return list;
    }
    // const_cast because the new list becomes a child of the owner.
    return create ? new TComponentList(const_cast<QObject *>(owner)) : nullptr;
}

} // namespace

void SetOwner(QObject *component, QObject *owner)
{
    if (!component)
        return;
    // Leaving the old owner: dropped from its order, its index marked dirty and its rename
    // connection cut. Setting the same owner again thus moves the component to the end of the
    // order.
    if (QObject *old = Owner(component)) {
        if (TComponentList *list = listOf(old, false)) {
            list->m_items.removeAll(QPointer<QObject>(component));
            list->m_dirty = true;
            QObject::disconnect(component, &QObject::objectNameChanged, list, nullptr);
        }
    }
    // A guarded pointer, so Owner answers null once the owner is destroyed.
    component->setProperty(ownerKey, QVariant::fromValue(QPointer<QObject>(owner)));
    if (owner) {
        TComponentList *list = listOf(owner, true);
        list->m_items.append(QPointer<QObject>(component));
        // With the index already built the component is added directly; an earlier holder of the
        // name keeps it.
        if (!list->m_dirty)
            list->addToIndex(component);
        // The list is the connection's context, so the rename hook ends when the list is
        // destroyed.
        QObject::connect(component, &QObject::objectNameChanged, list, [list, component] { list->renamed(component); });
    }
}

QObject *Owner(const QObject *component)
{
    // Null for a null component or one never given an owner.
    return component ? component->property(ownerKey).value<QPointer<QObject>>().data() : nullptr;
}

QList<QObject *> Owned(const QObject *owner)
{
    QList<QObject *> out;
    if (!owner)
        return out;
    if (TComponentList *list = listOf(owner, false)) {
        for (const QPointer<QObject> &p : std::as_const(list->m_items))
            if (p)
                out << p.data();
    }
    return out;
}

QObject *FindComponent(const QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    const QString wanted = name.trimmed().toLower();
    // A blank name never matches.
    if (wanted.isEmpty())
        return nullptr;
    TComponentList *list = listOf(owner, false);
    return list ? list->find(wanted) : nullptr;
}

} // namespace Components
