// Form layouts: builds a window from a layout description, offscreen, and lists what the
// description made, so form authors can check their files.

#include "check_report.h"
#include "command_registry.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/form_creator.h"
#include "forms/standard_classes.h"
#include "forms/container_controls.h"
#include "forms/form_factory.h"
#include "forms/xml_parser.h"
#include "documents/form_categories.h"

#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMap>

#include <memory>

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    return text;
}

// The page control a widget is a page of, none when it is none.
QTabWidget *pageControlOf(const QWidget *widget)
{
    QWidget *stack = widget->parentWidget();
    return stack && qobject_cast<QStackedWidget *>(stack) ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// Where a control lands: "x,y wxh" in pixels of the area the description lays it out in:
// the page it is on ("Page1:x,y wxh"; a page is sized only when shown, so places on it
// count from its corner), else a fillable form's work area when it lies there, else the
// window. A page itself is "page N"; "-" for what is not a control.
QString position(QObject *component, const QWidget *window, const QWidget *workArea)
{
    auto *control = qobject_cast<QWidget *>(component);
    if (!control || !window->isAncestorOf(control))
        return QStringLiteral("-");
    if (const QTabWidget *pages = pageControlOf(control))
        return QStringLiteral("page %1").arg(pages->indexOf(control) + 1);
    const QWidget *area = workArea && workArea->isAncestorOf(control) ? workArea : window;
    QString prefix;
    for (QWidget *p = control->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (pageControlOf(p)) {
            area = p;
            prefix = p->objectName() + QLatin1Char(':');
            break;
        }
    }
    const QPoint at = control->mapTo(area, QPoint(0, 0));
    return prefix + QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(control->width()).arg(control->height());
}

int runLayout(TCliContext &c)
{
    const QString usage = QStringLiteral("layout FILE.xml [--values FILE] [--class WINDOWCLASS]");
    QString layoutFile;
    QString valuesFile;
    QString windowClass;
    for (int i = 0; i < c.args.size(); ++i) {
        if (c.args[i] == QLatin1String("--values")) {
            if (i + 1 >= c.args.size() || !valuesFile.isEmpty())
                return CliUsageError(c, usage);
            valuesFile = c.args[++i];
        } else if (c.args[i] == QLatin1String("--class")) {
            if (i + 1 >= c.args.size() || !windowClass.isEmpty())
                return CliUsageError(c, usage);
            windowClass = c.args[++i];
        } else if (layoutFile.isEmpty() && !c.args[i].startsWith(QLatin1String("--"))) {
            layoutFile = c.args[i];
        } else {
            return CliUsageError(c, usage);
        }
    }
    if (layoutFile.isEmpty())
        return CliUsageError(c, usage);

    // A layout is built into the window it is written for: a fillable form unless told.
    TZeltoFormList forms;
    RegisterFormClasses(forms);
    const QString className = windowClass.isEmpty() ? QStringLiteral("TZeltoCalculatedForm") : windowClass;
    const QMetaObject *meta = TClassRegistry::instance().findClass(className);
    std::unique_ptr<QObject> made(meta ? TClassRegistry::instance().create(meta) : nullptr);
    auto *window = qobject_cast<QWidget *>(made.get());
    if (!window) {
        c.err << "papyra-cli: no window class " << className << '\n';
        return 2;
    }
    const QString path = ResolvePath(layoutFile);
    if (!QFileInfo(path).isFile()) {
        c.err << "papyra-cli: no such layout file: " << layoutFile << '\n';
        return 1;
    }
    TCheckReport report(c.err);
    TMSXMLParser parser;
    if (!report.loadXml(layoutFile, parser))
        return 1;
    TFormCreator creator;
    creator.setFileName(path);
    creator.OnSkip = [&](int line, const QString &problem) { report.error(layoutFile, line, problem); };
    if (!creator.BuildForm(window)) {
        report.error(layoutFile, 0, QStringLiteral("no root element \"form\": nothing is built"));
        return 1;
    }
    // Two controls with one number: the values text has one line for the number, read and
    // written through the first control only.
    QMap<int, QObject *> byNumber;
    for (QObject *component : creator.created()) {
        const int tag = Vcl::Tag(component);
        if (tag <= 0)
            continue;
        if (QObject *first = byNumber.value(tag))
            report.error(layoutFile, creator.createdLine(component),
                         QStringLiteral("field %1 again (\"%2\" has it already, line %3): only the first control holds "
                                        "the value")
                             .arg(tag)
                             .arg(first->objectName())
                             .arg(creator.createdLine(first)));
        else
            byNumber.insert(tag, component);
    }
    TControlValueSetter setter;
    if (!valuesFile.isEmpty()) {
        QString values;
        if (!ReadValuesFile(valuesFile, values)) {
            c.err << "papyra-cli: cannot read " << valuesFile << '\n';
            return 1;
        }
        setter.ApplyFieldValues(window, values);
    }
    auto *workArea = qobject_cast<QWidget *>(TFormCreator::FindComponentByName(window, QStringLiteral("WorkArea")));
    for (QObject *component : creator.created()) {
        c.out << component->metaObject()->className() << '\t' << component->objectName() << '\t'
              << Vcl::Tag(component) << '\t' << position(component, window, workArea) << '\t'
              << oneLine(setter.GetControlValue(component)) << '\n';
    }
    const QString fieldValues = setter.GetFieldValues(window);
    if (!fieldValues.isEmpty())
        c.out << QString(fieldValues).replace(QLatin1String("\r\n"), QLatin1String("\n")) << '\n';
    return report.exitStatus();
}

const TCliRegistrar layout({QStringLiteral("layout"), QStringLiteral("layout FILE.xml [--values FILE] [--class WINDOWCLASS]"),
                            QStringLiteral("check a layout description and list its components with their positions"),
                            runLayout});

} // namespace
