/*
 * Turns an XML layout description into live components inside a target widget. BuildForm and
 * BuildFormFromData load a parser, then build resets the record of the last build and applies the
 * root "form" element's attributes to the target. It then creates nested "component" elements
 * recursively through createComponents and replays a "change" section through applyChanges on
 * components found by name. Each attribute value passes through ConvertValue and then
 * SetPropertyByPath. Whatever is not carried out goes, with its element's line, to OnSkip when
 * that callback is set; m_created and m_createdLines describe only the most recent build.
 */
#include "forms/form_creator.h"

#include "forms/class_registry.h"
#include "forms/xml_parser.h"
#include "forms/container_controls.h"
#include "forms/layout_vocabulary.h"

#include "common/user_interface.h"
#include "common/property_text.h"
#include "common/switches.h"

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

TFormCreator::TFormCreator(QObject *owner)
    : QObject(owner)
{
}

bool TFormCreator::BuildForm(QWidget *target)
{
    TMSXMLParser parser;
    parser.setFileName(m_fileName);
    if (!parser.load()) {
        if (SwitchPresent(QStringLiteral("/TEST"))) {
            const TXmlParseError &e = parser.parseError();
            ShowBox(bkInformation, e.sourceText + QStringLiteral("\r\n") + e.reason, QStringLiteral("Papyra"));
        }
        return false;
    }
    return build(target, parser);
}

bool TFormCreator::BuildFormFromData(QWidget *target, const QByteArray &data)
{
    TMSXMLParser parser;
    if (!parser.loadFromData(data))
        return false;
    return build(target, parser);
}

bool TFormCreator::build(QWidget *target, TMSXMLParser &parser)
{
    // Clearing comes before the null checks, so even a failed build empties created() and
    // createdLine() of any earlier build.
    m_created.clear();
    m_createdLines.clear();
    // m_target is a QPointer, so if a property setter destroys the target during the build, the
    // loops below see null and stop.
    m_target = target;
    if (!target || !parser.document())
        return false;
    // Only a top-level element named "form" is accepted; without it nothing is applied and false
    // is returned.
    const TXmlNode *root = TMSXMLParser::findChild(parser.document()->children, QStringLiteral("form"));
    if (!root)
        return false;
    // The form's own attributes are applied before any child exists, so a reference attribute here
    // cannot name a component created below it (SetPropertyByPath gives srNoComponent).
    ApplyAttributes(target, root);
    createComponents(root, target);
    // Changes run after all creation, so they can address by name both components the target
    // already owned and those just made.
    if (const TXmlNode *change = TMSXMLParser::findChild(root->children, QStringLiteral("change")))
        applyChanges(change);
    // Tab orders are set once all controls exist, and not at all if the target was destroyed
    // during the build.
    if (m_target)
        Vcl::ApplyTabOrders(m_target);
    return true;
}

QList<QObject *> TFormCreator::created() const
{
    QList<QObject *> out;
    // Components destroyed since the build are left out, so the list can be shorter than the
    // number created.
    for (const QPointer<QObject> &p : m_created)
        if (p)
            out << p.data();
    return out;
}

bool TFormCreator::IsFormClass(const QObject *component)
{
    // A widget without parent is a window to the toolkit; what counts here is the class.
    return component && (component->inherits("TForm") || component->inherits("QDialog")
                         || component->inherits("QMainWindow"));
}

bool TFormCreator::IsWindowedControl(const QObject *component)
{
    auto *w = qobject_cast<const QWidget *>(component);
    if (!w)
        return false;
    // These are widgets that cannot hold children; inherits() also matches their subclasses.
    static const char *const graphic[] = {"TLabel", "TShape", "TImage", "TBevel", "TPaintBox", "TSpeedButton", "TSplitter"};
    for (const char *name : graphic)
        if (w->inherits(name))
            return false;
    // Any other QLabel counts as graphic, except TStaticText: a TStaticText gives true, a plain
    // QLabel false, a QPushButton true.
    return !qobject_cast<const QLabel *>(w) || w->inherits("TStaticText");
}

void TFormCreator::createComponents(const TXmlNode *parentNode, QWidget *container)
{
    for (const auto &child : parentNode->children) {
        const TXmlNode *element = child.get();
        // Checked before each element because applying an earlier element's attributes can delete
        // the target, which ends the remaining loop.
        if (!m_target || !container)
            return;
        if (!element->isElement(QStringLiteral("component")))
            continue;
        const QString className = element->attribute(QStringLiteral("class"));
        const QMetaObject *meta = TClassRegistry::instance().findClass(className);
        // Recursion happens only for created controls, so an unknown class drops its whole
        // subtree.
        if (!meta) {
            skipped(element, QStringLiteral("unknown class \"%1\": the component and all inside it are not made")
                                 .arg(className));
            continue;
        }
        QObject *component = TClassRegistry::instance().create(meta);
        if (!component) {
            skipped(element, QStringLiteral("class \"%1\" is no component: nothing is made").arg(className));
            continue;
        }
        // The owner is always the target whatever the visual parent, so
        // FindComponentByName(m_target, ...) reaches components at any depth and names must be
        // unique across the form.
        Components::SetOwner(component, m_target);
        m_created << QPointer<QObject>(component);
        m_createdLines.insert(component, element->line);
        auto *control = qobject_cast<QWidget *>(component);
        if (control) {
            QWidget *parent = container;
            // A "parent" attribute overrides the enclosing container, but only a component made
            // earlier (and named by then) can be found.
            const QString parentName = element->attribute(QStringLiteral("parent"));
            if (!parentName.isEmpty()) {
                QObject *named = FindComponentByName(m_target, parentName);
                // A windowed component other than this one becomes the parent; a missing name or
                // the component itself, or a non-windowed one, is reported, and the control stays
                // in the container.
                if (named && named != component && IsWindowedControl(named))
                    parent = static_cast<QWidget *>(named);
                else if (!named || named == component)
                    skipped(element, QStringLiteral("parent \"%1\" names no component made before it: placed in "
                                                    "the container instead")
                                         .arg(parentName));
                else
                    skipped(element, QStringLiteral("parent \"%1\" is a %2, which holds no controls: placed in the "
                                                    "container instead")
                                         .arg(parentName, QString::fromLatin1(named->metaObject()->className())));
            }
            if (IsFormClass(control)) {
                // A form inside a form: no caption or border, filling its parent.
                control->setWindowFlags(Qt::Widget);
                // Placed first, then moved to the origin and aligned to the client area so it
                // fills its new parent.
                Vcl::PlaceControl(control, parent);
                control->move(0, 0);
                Vcl::SetAlign(control, Vcl::alClient);
            } else {
                Vcl::PlaceControl(control, parent);
            }
            // Pages of a page control are shown by it; everything else is visible as made.
            if (!qobject_cast<QStackedWidget *>(control->parentWidget()))
                control->show();
        } else {
            // Non-visual components become QObject children of the target and go with it.
            component->setParent(m_target);
        }
        // Attributes come after placement; a Name set here is what later siblings' "parent" and
        // reference attributes look up.
        ApplyAttributes(component, element);
        // Only windowed controls get their children built; nested components under anything else
        // are reported and not made, while other child nodes are ignored.
        if (control && IsWindowedControl(control) && element->hasChildNodes()) {
            createComponents(element, control);
        } else if (TMSXMLParser::findChild(element->children, QStringLiteral("component"))) {
            skipped(element, QStringLiteral("a %1 holds no controls: the components inside it are not made")
                                 .arg(QString::fromLatin1(meta->className())));
        }
    }
}

void TFormCreator::applyChanges(const TXmlNode *parentNode)
{
    for (const auto &child : parentNode->children) {
        const TXmlNode *element = child.get();
        if (!m_target)
            return;
        if (!element->isElement(QStringLiteral("component")))
            continue;
        // Components are looked up by their "name" attribute among the target's owned components;
        // nothing is created here.
        QObject *component = FindComponentByName(m_target, element->attribute(QStringLiteral("name")));
        if (!component) {
            skipped(element, QStringLiteral("change of \"%1\", which no component is called: skipped with all "
                                            "inside it")
                                 .arg(element->attribute(QStringLiteral("name"))));
            continue;
        }
        ApplyAttributes(component, element);
        // Nested elements are again looked up from m_target, so nesting only groups them; under a
        // non-windowed component they are ignored without a report.
        if (IsWindowedControl(component) && element->hasChildNodes())
            applyChanges(element);
    }
}

void TFormCreator::ApplyAttributes(QObject *component, const TXmlNode *element)
{
    if (!component || !element)
        return;
    // A setter may delete the component; the guard ends the loop before touching it again.
    QPointer<QObject> guard(component);
    const QString className = QString::fromLatin1(component->metaObject()->className());
    for (const auto &attribute : element->attributes) {
        if (!guard)
            return;
        // Both are used by createComponents when creating and placing the component.
        if (attribute.first == QLatin1String("class") || attribute.first == QLatin1String("parent"))
            continue;
        QString value;
        // Attributes run in document order; a failed conversion stops this element's remaining
        // attributes while earlier ones stay applied.
        if (!ConvertValue(attribute.second, value)) {
            skipped(element, QStringLiteral("%1=\"%2\": no hexadecimal number; the attributes after it are not "
                                            "applied")
                                 .arg(attribute.first, attribute.second));
            return;
        }
        // Only srEndElement stops the remaining attributes; srSkipped, srNoProperty and
        // srNoComponent are reported and the loop goes on.
        switch (SetPropertyByPath(component, attribute.first, value)) {
        case srDone:
            break;
        case srEndElement:
            skipped(element, QStringLiteral("%1: %2 has no such object property; the attributes after it are not "
                                            "applied")
                                 .arg(attribute.first, className));
            return;
        case srSkipped:
            skipped(element, QStringLiteral("%1=\"%2\": not a value this property takes (or a name taken already); "
                                            "left as it was")
                                 .arg(attribute.first, attribute.second));
            break;
        case srNoProperty:
            skipped(element, QStringLiteral("%1: %2 has no such property; ignored").arg(attribute.first, className));
            break;
        case srNoComponent:
            skipped(element, QStringLiteral("%1=\"%2\": no component of that name (made before it); none is set")
                                 .arg(attribute.first, attribute.second));
            break;
        }
    }
}

void TFormCreator::skipped(const TXmlNode *element, const QString &problem) const
{
    if (OnSkip)
        OnSkip(element ? element->line : 0, problem);
}

bool TFormCreator::ConvertValue(const QString &text, QString &result)
{
    int color = 0;
    // Colour identifiers are tried first, before the "$" and plain-text cases.
    if (Vcl::ColorFromIdent(text, color)) {
        result = QString::number(color);
        return true;
    }
    if (text.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        // For example "$FF" gives "255" and "$FFFFFFFF" gives "-1"; "$100000000" exceeds 32 bits
        // and "$" alone does not parse, so both give false.
        const qulonglong n = text.mid(1).toULongLong(&ok, 16);
        if (!ok || n > 0xFFFFFFFFull || text.size() < 2)
            return false;
        // Thirty-two bits, as the old integer conversion read them ($FFFFFFFF is -1).
        result = QString::number(qint32(quint32(n)));
        return true;
    }
    result = text;
    // The two characters backslash and n become CR LF: "a\nb" becomes "a\r\nb".
    result.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return true;
}

QString TFormCreator::ConvertValue(const QString &text)
{
    QString result;
    // On a failed conversion the text is returned unchanged.
    return ConvertValue(text, result) ? result : text;
}

TFormCreator::TSetResult TFormCreator::SetPropertyByPath(QObject *component, const QString &path, const QString &value)
{
    if (!component)
        return srEndElement;
    // Split at the first dot: "Font.Style" reads the Font object and recurses with "Style"; a null
    // sub-object counts as done with nothing set.
    const int dot = path.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString head = path.left(dot).trimmed();
        const QString tail = path.mid(dot + 1).trimmed();
        const int index = PropertyText::findProperty(component, head);
        if (index < 0)
            return srEndElement;
        const QMetaProperty property = component->metaObject()->property(index);
        if (!PropertyText::isObjectKind(property))
            return srEndElement;
        if (QObject *sub = PropertyText::readObject(component, property))
            return SetPropertyByPath(sub, tail, value);
        return srDone;
    }
    const int index = PropertyText::findProperty(component, path);
    if (index < 0)
        return srNoProperty;
    const QMetaProperty property = component->metaObject()->property(index);
    // For an object property the value is a component name searched among the owner's components;
    // an empty value writes null and is done, while an unknown name also writes null but gives
    // srNoComponent.
    if (PropertyText::isObjectKind(property)) {
        // An owned sub-object (a font) cannot be replaced by a component.
        if (!property.isWritable())
            return srEndElement;
        QObject *owner = Components::Owner(component);
        // Without an owner no name can be resolved, so null is written.
        QObject *target = owner ? FindComponentByName(owner, value) : nullptr;
        PropertyText::writeObject(component, property, target);
        return target || value.trimmed().isEmpty() ? srDone : srNoComponent;
    }
    if (PropertyText::publishedName(property) == QLatin1String("Name")) {
        // Names are unique among one owner's components.
        QObject *owner = Components::Owner(component);
        QObject *same = owner ? FindComponentByName(owner, value) : nullptr;
        // Setting a component's own current name again is allowed.
        if (same && same != component)
            return srSkipped;
    }
    return PropertyText::setFromText(component, property, value) ? srDone : srSkipped;
}

QObject *TFormCreator::FindComponentByName(const QObject *owner, const QString &name)
{
    return Components::FindComponent(owner, name);
}
