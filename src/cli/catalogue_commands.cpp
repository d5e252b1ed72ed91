// The catalogue checker: what the program passes over in silence when it reads "forms.xml"
// (or, for an unknown form class, answers with an empty catalogue and a line in the error
// log), said with the line it is on.

#include "check_report.h"
#include "command_registry.h"

#include "common/app_paths.h"
#include "common/path_resolver.h"
#include "documents/base_form.h"
#include "documents/form_categories.h"
#include "forms/class_registry.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"
#include "forms/xml_parser.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace {

// The attributes the program reads from a "customform" element.
const QStringList kCustomFormAttributes = {
    QStringLiteral("class"),  QStringLiteral("id"),    QStringLiteral("documentcategory"), QStringLiteral("expressions"),
    QStringLiteral("import"), QStringLiteral("template"), QStringLiteral("scr"),          QStringLiteral("help"),
    QStringLiteral("description")};

void visit(const TXmlNode *node, const std::function<void(const TXmlNode *)> &f)
{
    f(node);
    for (const auto &child : node->children)
        visit(child.get(), f);
}

class TCatalogueCheck
{
public:
    TCatalogueCheck(TCheckReport &report, const QString &file)
        : m_report(report)
        , m_file(file)
        , m_dir(QFileInfo(ResolvePath(file)).absolutePath() + QLatin1Char('/'))
    {
    }

    // The existing file a catalogue attribute names, looked for beside the catalogue and
    // in the program directory (and for layouts in their "Forms" folder as well); "" if none.
    QString find(const QString &name, bool layout) const
    {
        QStringList bases{m_dir, AppDir()};
        if (layout)
            bases << m_dir + QStringLiteral("Forms/") << AppDir() + QStringLiteral("Forms/");
        for (const QString &base : bases) {
            const QString path = ResolvePathIn(base, ToLinuxPath(name.trimmed()));
            if (QFileInfo(path).isFile())
                return path;
        }
        return QString();
    }

    void needFile(const TXmlNode *node, const QString &attribute, const QString &name, TCheckReport::TEncoding encoding,
                  bool layout = false)
    {
        if (name.trimmed().isEmpty())
            return;
        const QString path = find(name, layout);
        if (path.isEmpty()) {
            m_report.error(m_file, node->line, QStringLiteral("%1=\"%2\": no such file").arg(attribute, name.trimmed()));
            return;
        }
        m_report.checkEncoding(path, encoding);
    }

    void customForm(const TXmlNode *node, TZeltoFormList &forms, QHash<QString, int> &ids)
    {
        for (const auto &attribute : node->attributes)
            if (!kCustomFormAttributes.contains(attribute.first))
                m_report.error(m_file, node->line,
                               QStringLiteral("attribute %1 is not read on a customform (it reads %2)")
                                   .arg(attribute.first, kCustomFormAttributes.join(QStringLiteral(", "))));
        const QString className = node->attribute(QStringLiteral("class"));
        const QMetaObject *meta = TClassRegistry::instance().findClass(className);
        QObject *made = meta ? TClassRegistry::instance().create(meta) : nullptr;
        std::unique_ptr<QObject> window(made);
        auto *form = qobject_cast<TZeltoBaseForm *>(made);
        if (!meta)
            m_report.error(m_file, node->line,
                           QStringLiteral("unknown class \"%1\": with it the program loads no catalogue at all (the tree "
                                          "stays empty)")
                               .arg(className));
        else if (!form)
            m_report.error(m_file, node->line,
                           QStringLiteral("class \"%1\" is no fillable form: a customform needs a form class").arg(className));

        const QString id = node->attribute(QStringLiteral("id"));
        if (id.isEmpty()) {
            m_report.error(m_file, node->line, QStringLiteral("customform without id: no document list can name it"));
        } else if (ids.contains(id)) {
            m_report.error(m_file, node->line,
                           QStringLiteral("id %1 again (line %2 has it): the program uses only the first entry")
                               .arg(id)
                               .arg(ids.value(id)));
        } else if (const TZeltoFormInfo *builtIn = forms.FindInfoByID(id)) {
            m_report.error(m_file, node->line,
                           QStringLiteral("id %1 is the built-in %2's: the program uses that entry instead")
                               .arg(id, builtIn->className()));
        } else {
            ids.insert(id, node->line);
        }

        const QString category = node->attribute(QStringLiteral("documentcategory"));
        if (form) {
            form->setCategory(category);
            if (!category.isEmpty() && form->Category() != category)
                m_report.error(m_file, node->line,
                               QStringLiteral("documentcategory=\"%1\" is ignored: %2 stores the category %3 with every "
                                              "document")
                                   .arg(category, className, form->Category()));
            else if (category.isEmpty() && form->Category().isEmpty())
                m_report.warning(m_file, node->line,
                                 QStringLiteral("no documentcategory: %1 then stores documents without a category, "
                                                "so no category list shows them")
                                     .arg(className));
        }

        needFile(node, QStringLiteral("template"), node->attribute(QStringLiteral("template")), TCheckReport::UTF8, true);
        needFile(node, QStringLiteral("expressions"), node->attribute(QStringLiteral("expressions")),
                 TCheckReport::Windows1250);
        needFile(node, QStringLiteral("import"), node->attribute(QStringLiteral("import")), TCheckReport::Windows1250);
        needFile(node, QStringLiteral("help"), node->attribute(QStringLiteral("help")), TCheckReport::UTF8);
        for (const QString &script : node->attribute(QStringLiteral("scr")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            needFile(node, QStringLiteral("scr"), script,
                     script.trimmed().endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive) ? TCheckReport::UTF8
                                                                                            : TCheckReport::Windows1250);
        if (node->attribute(QStringLiteral("template")).trimmed().isEmpty())
            m_report.warning(m_file, node->line,
                             QStringLiteral("no template: the form window has no fields unless Forms/%1.xml exists, and "
                                            "its documents cannot be opened")
                                 .arg(className));
    }

private:
    TCheckReport &m_report;
    QString m_file;
    QString m_dir;
};

int runCatalogue(TCliContext &c)
{
    if (c.args.size() != 1 || c.args[0].startsWith(QLatin1String("--")))
        return CliUsageError(c, QStringLiteral("catalogue FORMS.XML"));
    const QString file = c.args[0];
    const QString path = ResolvePath(file);
    if (!QFileInfo(path).isFile()) {
        c.err << "papyra-cli: no such catalogue file: " << file << '\n';
        return 1;
    }
    TCheckReport report(c.err);
    TMSXMLParser parser;
    if (!report.loadXml(file, parser, QStringLiteral("; the program shows an empty catalogue")))
        return 1;
    TZeltoFormList forms;
    RegisterFormClasses(forms);

    TCatalogueCheck check(report, file);
    QHash<QString, int> ids;
    int icons = 0;
    visit(parser.document(), [&](const TXmlNode *node) {
        if (node->isElement(QStringLiteral("customform")))
            check.customForm(node, forms, ids);
        if (node->isElement(QStringLiteral("icon"))) {
            const QString icon = node->attribute(QStringLiteral("file"));
            if (!icon.isEmpty()) {
                // Only icons that load count, so one missing moves every later number.
                if (check.find(icon, false).isEmpty())
                    report.error(file, node->line,
                                 QStringLiteral("icon file \"%1\" is missing: it is left out and every later icon "
                                                "number points one further")
                                     .arg(icon));
                else
                    ++icons;
            }
        }
    });
    visit(parser.document(), [&](const TXmlNode *node) {
        if (!node->isElement(QStringLiteral("form")))
            return;
        const QString type = node->attribute(QStringLiteral("DocumentType"));
        if (!type.isEmpty() && !ids.contains(type) && !forms.FindInfoByID(type))
            report.error(file, node->line,
                         QStringLiteral("DocumentType %1 names no customform: the list stays empty and Insert makes "
                                        "nothing")
                             .arg(type));
        const QString icon = node->attribute(QStringLiteral("icon"));
        bool number = false;
        const int index = icon.toInt(&number);
        if (!icon.isEmpty() && icons > 0 && (!number || index < 0 || index >= icons))
            report.error(file, node->line,
                         QStringLiteral("icon=\"%1\": the catalogue has %2 icons (0 to %3)").arg(icon).arg(icons).arg(icons - 1));
        const QString condition = node->attribute(QStringLiteral("if"));
        if (condition.contains(QLatin1Char('=')) && condition.section(QLatin1Char('='), 0, 0).trimmed() != QLatin1String("PARAM"))
            report.error(file, node->line,
                         QStringLiteral("if=\"%1\": only PARAM=/SWITCH is known; this entry is never shown").arg(condition));
        for (const auto &attribute : node->attributes) {
            if (attribute.first.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0
                && !attribute.second.trimmed().isEmpty() && check.find(attribute.second, false).isEmpty())
                report.error(file, node->line, QStringLiteral("%1=\"%2\": no such file").arg(attribute.first, attribute.second));
        }
    });
    if (!report.errors())
        c.out << ids.size() << " form types\n";
    return report.exitStatus();
}

const TCliRegistrar catalogue({QStringLiteral("catalogue"), QStringLiteral("catalogue FORMS.XML"),
                               QStringLiteral("check a catalogue: classes, ids, categories, the files it names"),
                               runCatalogue});

} // namespace
