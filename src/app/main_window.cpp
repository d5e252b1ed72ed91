/*
 * Runs the main window of the program, which loads a forms catalogue (forms.xml in the program
 * directory, or the file given after "/FORMS:") and turns its form elements into a tree of
 * entries. Each customform element is registered with the form list, icon elements are loaded, and
 * each form element whose "if" condition holds becomes a tree item mapped to its form info and
 * catalogue element. Picking an item has the factory make its view, which is shown in the
 * right-hand container; the element's attributes are applied to it, and any command named by its
 * "action" attribute is run. While m_loading is set, picking an item opens nothing; firstShow
 * clears it. Company changes update the label and the database's company code, the configuration's
 * directory callback switches the database, and an application-wide event filter gives Tab, Enter
 * and Insert their meaning inside the window.
 */
#include "main_window.h"

#include "action_links.h"
#include "error_log.h"
#include "error_log_window.h"
#include "help_window.h"
#include "shell_open.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "common/path_resolver.h"
#include "common/switches.h"
#include "common/shared_routines.h"
#include "common/configuration.h"
#include "forms/class_registry.h"
#include "forms/form_creator.h"
#include "forms/xml_parser.h"
#include "forms/form_factory.h"
#include "printing/print_engine.h"
#include "printing/printers.h"
#include "storage/firebird_environment.h"
#include "storage/ui/company_selection_view.h"
#include "storage/ui/document_database_view.h"
#include "widgets/form_placement.h"
#include "widgets/window_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {


// The label text shown while no company is chosen; companyReminder compares the label against it
// to tell whether a company has been picked yet.
const QString chooseCompanyText()
{
    return QStringLiteral(" Wybierz firmę LDG_ZX ...");
}

// A control of a view by name: an owned component, or a child of that name.
QWidget *controlOf(QWidget *view, const QString &name)
{
    // A null view gives null, so callers can pass the result of viewByID straight in.
    if (!view)
        return nullptr;
    if (auto *w = qobject_cast<QWidget *>(Components::FindComponent(view, name)))
        return w;
    return view->findChild<QWidget *>(name);
}

// "An optionally signed run of digits" is a number; anything else is 0.
int iconIndex(const QString &text)
{
    // The pattern runs before toInt, and a run of digits that overflows int makes toInt fail, so
    // it also gives 0: "3" gives 3, "-1" gives -1 (which buildTree then ignores), "x" gives 0,
    // "99999999999" gives 0.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+$"));
    if (!number.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

// Visits the node, then its children depth-first in document order. The node must not be null, and
// there is no way to stop early, so callers keep their own stop flag.
void visit(const TXmlNode *node, const std::function<void(const TXmlNode *)> &f)
{
    f(node);
    for (const auto &c : node->children)
        visit(c.get(), f);
}

} // namespace

// Null configuration, form list or link registry arguments fall back to the program-wide
// instances. The window owns its own error log, which stays in use until setErrorLog supplies
// another.
TfrmVarko::TfrmVarko(QWidget *parent, TVarkoConfig *config, TZeltoFormList *forms, TActionLinkHandler *links)
    : TForm(parent)
    , m_config(config ? config : VarkoConfig())
    , m_forms(forms ? forms : RegisteredForms())
    , m_links(links ? links : ActionLinkHandler())
    , m_ownErrorLog(new TErrorLog(this))
    , m_errorLog(m_ownErrorLog)
    , m_factory(new TZeltoFormsFactory(this, m_forms))
{
    setObjectName(QStringLiteral("frmVarko"));
    setWindowTitle(QStringLiteral("Papyra"));
    // Window creation: the configuration a second time, the loading mark on.
    if (m_config)
        m_config->Load();
    // Set before the tree is built so that currentItemChanged, fired while items are added, opens
    // no view; firstShow clears it.
    m_loading = true;
    createControls();

    setMinimumSize(640, 465);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The window is the full screen width and 25 pixels less than its height, but at least 640
        // by 465, and is centred in that space. For example, a 1920×1080 screen gives 1920×1055 at
        // the top-left corner, since (1080 − 25 − 1055) / 2 = 0.
        resize(qMax(640, s.width()), qMax(465, s.height() - 25));
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - 25 - height()) / 2);
    }
    TraceStartup(QStringLiteral("MainForm FormCreate entered"));

    m_factory->setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms/"));
    TraceStartup(QStringLiteral("FormFactory initialized"));

    const QString formsSwitch = FindSwitch(QStringLiteral("/FORMS:"));
    // mid(7) drops the seven characters of "/FORMS:" from the switch, leaving the catalogue path
    // that follows it.
    LoadCatalogue(formsSwitch.isEmpty() ? AppDir() + QStringLiteral("forms.xml") : formsSwitch.mid(7).trimmed());

    if (m_config) {
        // The callback captures this; the destructor and closeEvent clear it, because the
        // configuration can be the program-wide one and outlive the window.
        m_config->OnSelectDirectory = [this] { CompanyDirectoryChanged(); };
        m_config->setUseLDGZX(SwitchPresent(QStringLiteral("/LDG")));
    }
    // Without a configuration, the "/LDG" switch alone decides ledger mode; the company label is
    // shown only in that mode.
    const bool ledger = m_config ? m_config->UseLDGZX() : SwitchPresent(QStringLiteral("/LDG"));
    m_company->setVisible(ledger);
    if (ledger)
        m_company->setText(chooseCompanyText());

    // Installed on the application so that key presses meant for any child of the window reach
    // handleKey before the child sees them; the destructor removes it.
    qApp->installEventFilter(this);
}

TfrmVarko::~TfrmVarko()
{
    qApp->removeEventFilter(this);
    if (m_config)
        m_config->OnSelectDirectory = nullptr;
    // The views go before the tree that refers to the catalogue.
    delete m_factory;
    m_factory = nullptr;
}

TAction *TfrmVarko::addAction(const QString &name, const QString &caption, void (TfrmVarko::*slot)())
{
    // Owned as a component so that action() and FindComponent can find it by name later, for
    // example for the catalogue's "action" attributes and for the link registry.
    auto *a = new TAction(name, caption, this);
    Components::SetOwner(a, this);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void TfrmVarko::createControls()
{
    TAction *exit = addAction(QStringLiteral("actExit"), QStringLiteral("Koniec"), &TfrmVarko::actExitExecute);
    TAction *collapse = addAction(QStringLiteral("actTreeCollapse"), QStringLiteral("Zwiń"), &TfrmVarko::actTreeCollapseExecute);
    TAction *expand = addAction(QStringLiteral("actTreeExpand"), QStringLiteral("Rozwiń"), &TfrmVarko::actTreeExpandExecute);
    addAction(QStringLiteral("actPrinterSetup"), QStringLiteral("Konfiguracja drukarki"), &TfrmVarko::actPrinterSetupExecute);
    addAction(QStringLiteral("actFileExecute"), QStringLiteral("actFileExecute"), &TfrmVarko::actFileExecuteExecute);
    // Has no handler and stays hidden until firstShow finds the "/TEST" switch.
    TAction *test = new TAction(QStringLiteral("actTest"), QStringLiteral("Test"), this);
    Components::SetOwner(test, this);
    test->setVisible(false);

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("pnlTools"));
    strip->setFrameShape(QFrame::NoFrame);
    auto *stripBox = new QHBoxLayout(strip);
    stripBox->setContentsMargins(2, 2, 2, 2);
    stripBox->setSpacing(2);
    // Each button is named "btn" followed by its command's name without "act", so actExit gets
    // btnExit.
    for (TAction *a : {exit, collapse, expand, test}) {
        auto *b = new QToolButton(strip);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        // A tool button outside a tool bar does not follow its command's visibility.
        b->setVisible(a->isVisible());
        connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
        stripBox->addWidget(b);
    }
    m_company = new QLabel(strip);
    m_company->setObjectName(QStringLiteral("lblCompany"));
    QFont bold = m_company->font();
    bold.setBold(true);
    m_company->setFont(bold);
    stripBox->addSpacing(12);
    stripBox->addWidget(m_company);
    stripBox->addStretch(1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("tvForms"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(27);
    m_tree->setIconSize(QSize(24, 24));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setExpandsOnDoubleClick(true);
    // Hides the branch arrows; buildTree marks entries that have children with a trailing "  >"
    // instead.
    m_tree->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    // The selection stays visible when the tree loses the focus.
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_tree->setPalette(pal);
    // Moving the current item by mouse or keyboard opens its view through OpenNode.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) { OpenNode(current); });

    m_container = new QWidget(m_splitter);
    m_container->setObjectName(QStringLiteral("pnlContainer"));
    m_container->setAutoFillBackground(true);
    QPalette white = m_container->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(white);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_container);
    m_splitter->setStretchFactor(1, 1);
    // Starting widths only; LoadCatalogue widens the tree to fit its entries.
    m_splitter->setSizes({249, 800});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("sbStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(strip);
    box->addWidget(m_splitter, 1);
    box->addWidget(m_status);
}

TAction *TfrmVarko::action(const QString &name) const
{
    // Null when no owned component of that name exists or when it is not a TAction.
    return qobject_cast<TAction *>(Components::FindComponent(this, name));
}

const TXmlNode *TfrmVarko::elementOf(const QTreeWidgetItem *node) const
{
    // An item not in the map gives a default entry, whose element is null.
    return m_catalogueNodes.value(node).element;
}

// An empty condition always holds. "PARAM=/demo" gives subject PARAM and value "/DEMO", and holds
// only when FindSwitch("/DEMO") returns exactly "/DEMO". Text without '=' is taken whole as the
// value, untrimmed, and compared with its upper-cased form. Any subject other than PARAM fails.
bool TfrmVarko::ConditionHolds(const QString &condition)
{
    if (condition.isEmpty())
        return true;
    QString subject = QStringLiteral("PARAM");
    QString value = condition;
    const int eq = condition.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        subject = condition.left(eq).trimmed();
        value = condition.mid(eq + 1).trimmed().toUpper();
    }
    if (subject != QLatin1String("PARAM"))
        return false;
    return FindSwitch(value) == value.toUpper();
}

void TfrmVarko::LoadCatalogue(const QString &fileName)
{
    // TResume turns tree updates back on and restores the previous loading mark on every return,
    // including the early one after an unregistered class.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    struct TResume
    {
        TfrmVarko *w;
        bool loading;
        ~TResume()
        {
            w->m_tree->setUpdatesEnabled(true);
            w->m_loading = loading;
        }
    } resume{this, wasLoading};

    // The map's keys are item pointers, and clear() deletes those items, so the map and the icon
    // list are emptied together with the tree.
    m_tree->clear();
    m_catalogueNodes.clear();
    m_icons.clear();
    TraceStartup(QStringLiteral("Ready to load forms.xml"));
    m_catalogue = std::make_unique<TMSXMLParser>();
    m_catalogue->setFileName(fileName);
    m_catalogueProblem.clear();
    // A failed load sets the problem text, telling a missing file apart from a broken one, but the
    // walk below still runs over whatever document remains.
    if (!m_catalogue->load()) {
        const TXmlParseError &error = m_catalogue->parseError();
        m_catalogueProblem = !QFileInfo(ResolvePath(fileName)).isFile()
                                 ? QStringLiteral("Nie znaleziono pliku katalogu formularzy „%1”.").arg(fileName)
                                 : QStringLiteral("Plik katalogu formularzy „%1” jest uszkodzony (wiersz %2: %3).")
                                       .arg(fileName)
                                       .arg(error.line)
                                       .arg(error.reason);
    }
    TraceStartup(QStringLiteral("Forms.xml loaded"));
    m_catalogue->walk();
    TraceStartup(QStringLiteral("Forms.xml parsed"));
    // A missing or broken file leaves an empty document: the passes find nothing.
    static const TXmlNode nothing = [] {
        TXmlNode node;
        node.kind = TXmlNode::Document;
        return node;
    }();
    const TXmlNode *document = m_catalogue->document() ? m_catalogue->document() : &nothing;

    // First pass: every customform is registered in document order. The first one whose class is
    // not registered sets stopped, so all later nodes are skipped and the function returns before
    // icons and tree are built. The tree stays empty, and firstShow then explains why; forms
    // registered before that point stay registered.
    bool stopped = false;
    visit(document, [&](const TXmlNode *node) {
        if (stopped || !node->isElement(QStringLiteral("customform")))
            return;
        const QString className = node->attribute(QStringLiteral("class"));
        TZeltoFormInfo info;
        info.FormClass = TClassRegistry::instance().findClass(className);
        if (!info.FormClass) {
            stopped = true;
            ReportUnhandledError(QStringLiteral("Klasa formularza %1 nie jest zarejestrowana.").arg(className));
            m_catalogueProblem = QStringLiteral("Katalog formularzy „%1” nie został wczytany: klasa formularza %2 "
                                                "nie jest zarejestrowana.")
                                     .arg(fileName, className);
            return;
        }
        info.ID = node->attribute(QStringLiteral("id"));
        info.Category = node->attribute(QStringLiteral("documentcategory"));
        info.ExpressionFile = node->attribute(QStringLiteral("expressions"));
        info.ImportFile = node->attribute(QStringLiteral("import"));
        info.TemplateFile = node->attribute(QStringLiteral("template"));
        info.ScriptFile = node->attribute(QStringLiteral("scr"));
        info.HelpFile = node->attribute(QStringLiteral("help"));
        info.Description = node->attribute(QStringLiteral("description"));
        m_forms->RegisterInfo(info);
    });
    if (stopped)
        return;
    TraceStartup(QStringLiteral("Custom forms registered"));

    // Second pass: icons are kept in document order, but entries with no file, a missing file or
    // an unreadable picture are skipped without a placeholder. A form's icon number therefore
    // counts only the icons that loaded.
    visit(document, [&](const TXmlNode *node) {
        if (!node->isElement(QStringLiteral("icon")))
            return;
        const QString file = node->attribute(QStringLiteral("file"));
        if (file.isEmpty())
            return;
        const QString path = ResolvePathIn(AppDir(), file);
        if (!QFileInfo(path).isFile())
            return;
        const QPixmap picture(path);
        if (picture.isNull())
            return;
        // Scaled to the tree's 24×24 icon size, ignoring the aspect ratio.
        m_icons << QIcon(picture.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
    TraceStartup(QStringLiteral("Tree icons loaded"));

    buildTree(document, nullptr);
    // The catalogue is as wide as its longest entry, branches open or not.
    const QList<int> sizes = m_splitter->sizes();
    const int treeWidth = std::max(sizes.value(0), TreeContentWidth(m_tree));
    // With sizes {249, 800} and entries 400 wide, the tree gets 400 and the container max(1049 −
    // 400, 400) = 649. With entries 1000 wide, the container still keeps max(49, 400) = 400.
    m_splitter->setSizes({treeWidth, std::max(sizes.value(0) + sizes.value(1) - treeWidth, sizes.value(1) / 2)});
    // An empty tree whose load raised no other problem gets its own explanation.
    if (m_tree->topLevelItemCount() == 0 && m_catalogueProblem.isEmpty())
        m_catalogueProblem = QStringLiteral("Katalog formularzy „%1” nie zawiera żadnej pozycji.").arg(fileName);
    TraceStartup(QStringLiteral("Tree prepared"));
}

void TfrmVarko::explainEmptyCatalogue()
{
    // With no tree there is no way to the error report, so it opens by itself and says why.
    m_errorLog->Add(QStringLiteral("Katalog formularzy jest pusty. ") + m_catalogueProblem, 1);
    // Severity 1 here, where LogUnhandledError uses 0.
    if (QWidget *view = viewByClassName("TfrmErrorLog"))
        showView(view);
}

// Only form elements whose "if" holds become items. Any other element is passed through, and so is
// a form whose condition fails: its descendants are still visited with the same parent, so nested
// forms move up a level instead of being dropped.
void TfrmVarko::buildTree(const TXmlNode *node, QTreeWidgetItem *parent)
{
    if (node->isElement(QStringLiteral("form")) && ConditionHolds(node->attribute(QStringLiteral("if")))) {
        QString text = node->attribute(QStringLiteral("description"));
        // Any child node counts, so a form with only non-form children also gets the marker.
        if (node->hasChildNodes())
            text += QStringLiteral("  >");
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, text);
        // A missing or non-numeric icon attribute gives 0, which is the first loaded icon when
        // there is one. An index outside the list leaves the item without an icon.
        const int icon = iconIndex(node->attribute(QStringLiteral("icon")));
        if (icon >= 0 && icon < m_icons.size())
            item->setIcon(0, m_icons[icon]);
        const QString id = node->attribute(QStringLiteral("id"));
        // The id is used when present, otherwise the class name; a null result gives an item that
        // opens no view but still triggers companyReminder.
        const TZeltoFormInfo *info = !id.isEmpty() ? m_forms->FindInfoByID(id)
                                                   : m_forms->FindInfoByClassName(node->attribute(QStringLiteral("class")));
        // The element pointer points into m_catalogue, so it stays valid only until the next
        // LoadCatalogue.
        m_catalogueNodes.insert(item, {info, node});
        parent = item;
    }
    for (const auto &child : node->children)
        buildTree(child.get(), parent);
}

void TfrmVarko::showEvent(QShowEvent *event)
{
    TForm::showEvent(event);
    // The first-show work runs once, not on every re-show.
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

namespace {

// The main window's place among the windows remembered under the program's key.
TFormPlacement mainPlacement()
{
    // Placement is stored in the registry under the program's key, as the entry "frmVarko".
    return TFormPlacement(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("frmVarko"));
}

} // namespace

void TfrmVarko::firstShow()
{
    // The remembered placement wins over the full-screen size of creation.
    mainPlacement().restore(this);
    if (TAction *test = action(QStringLiteral("actTest")))
        test->setVisible(SwitchPresent(QStringLiteral("/TEST")));
    // The server and path come from the configuration before the database is first opened, at the
    // end of this function.
    if (m_database && m_config) {
        m_database->setServerName(m_config->ServerName());
        m_database->setDatabasePath(m_config->DatabasePath());
    }
    m_status->setText(ProgramVersionText());
    repaint();
    if (QWidget *f = QApplication::focusWidget(); f && f->window() == this)
        f->clearFocus();
    // From here on, picking a tree item opens its view.
    m_loading = false;

    m_factory->ApplyDescription(this);
    // Registered so that "action:" links on the help pages can run these three commands.
    for (const char *name : {"actPrinterSetup", "actFileExecute", "actExit"})
        m_links->RegisterAction(action(QString::fromLatin1(name)));

    if (m_tree->topLevelItemCount() == 0 && !m_catalogueProblem.isEmpty())
        explainEmptyCatalogue();
    // If the first item is already current (it became current while loading blocked OpenNode),
    // setCurrentItem would emit no change, so it is opened directly.
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0)) {
        m_tree->setFocus();
        if (m_tree->currentItem() == first)
            OpenNode(first);
        else
            m_tree->setCurrentItem(first);
        first->setSelected(true);
    }
    // A database that cannot be opened (another program holding it, a server out of reach)
    // is said at once; the lists stay empty until it opens.
    if (m_database && !m_database->Open() && !m_database->LastError().isEmpty()) {
        TraceState(QStringLiteral("Database warning shown"));
        ShowBox(bkWarning, m_database->LastError(), QStringLiteral("Uwaga!"));
    }
}

void TfrmVarko::OpenNode(QTreeWidgetItem *node)
{
    // Ignored while loading, so tree changes during construction or reload open nothing.
    if (m_loading || !node)
        return;
    repaint();
    // Paints the new selection before a possibly slow view creation; user input is left queued, so
    // no second click can be handled in the middle.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_config && m_config->OnClickExpandIsCool() && node->childCount() > 0 && !node->isExpanded())
        node->setExpanded(true);
    const TZeltoFormInfo *info = m_catalogueNodes.value(node).info;
    if (info && info->FormClass) {
        QWidget *view = makeView(info->FormClass);
        if (view) {
            showView(view, elementOf(node));
            // The named command is looked up among the window's own components and is run only
            // after its view is shown.
            const QString actionName = elementOf(node) ? elementOf(node)->attribute(QStringLiteral("action")) : QString();
            if (!actionName.isEmpty()) {
                if (auto *a = qobject_cast<TAction *>(Components::FindComponent(this, actionName)))
                    a->Execute();
            }
        }
    }
    // Runs for every item, including those without a view.
    companyReminder(node);
}

void TfrmVarko::showView(QWidget *view, const TXmlNode *element)
{
    // Only a view without a parent is put into the container and aligned to fill it; a view that
    // already has a parent keeps it.
    if (!view->parentWidget()) {
        view->setParent(m_container, Qt::Widget);
        view->move(0, 0);
        Vcl::SetAlign(view, Vcl::alClient);
    }
    // The element's attributes are applied on every showing, not only the first.
    if (element)
        m_factory->creator()->ApplyAttributes(view, element);
    // UniqueConnection keeps repeated showings from connecting the company signal more than once.
    if (auto *companies = qobject_cast<TCompanySelectionView *>(view))
        connect(companies, &TCompanySelectionView::OnCompanyChanged, this, &TfrmVarko::onCompanyChanged,
                Qt::UniqueConnection);
    // The previous view is hidden only when it sits in the container; a view placed elsewhere
    // stays as it is.
    if (m_currentView && m_currentView != view && m_currentView->parentWidget() == m_container)
        m_currentView->hide();
    m_currentView = view;
    view->show();
    view->raise();
    Vcl::Realign(m_container);
    view->repaint();
    repaint();
    // Only views that declare a FormShow() method get the call, for example the help view.
    if (view->metaObject()->indexOfMethod("FormShow()") >= 0)
        QMetaObject::invokeMethod(view, "FormShow", Qt::DirectConnection);
}

void TfrmVarko::onCompanyChanged(const QString &companyName, const QString &companyCode, const QString &companyDir)
{
    CompanyChanged(sender(), companyName, companyCode, companyDir);
}

// Reminds only once per window, only in "/LDG" mode, and only while the label still shows the
// no-company text. The company-selection and about items are exempt.
void TfrmVarko::companyReminder(QTreeWidgetItem *node)
{
    if (!m_config || !m_config->SelectCompanyNag() || m_reminderShown)
        return;
    const QString text = node->text(0);
    if (text == QStringLiteral("Wybierz firmę...") || text == QLatin1String("O programie"))
        return;
    if (!SwitchPresent(QStringLiteral("/LDG")) || m_company->text() != chooseCompanyText())
        return;
    // Set before the message box and the selection change, because setCurrentItem below re-enters
    // OpenNode and therefore this function, which must then return at once.
    m_reminderShown = true;
    ShowBox(bkInformation, QStringLiteral("Pracujesz w trybie LDG.\rWybierz firmę."), QStringLiteral("Informacja"));
    // Moves to the second item in depth-first order, which may be a child of the first; the change
    // opens it through currentItemChanged.
    QTreeWidgetItemIterator it(m_tree);
    if (*it)
        ++it;
    if (*it)
        m_tree->setCurrentItem(*it);
}

void TfrmVarko::CompanyChanged(QObject *, const QString &companyName, const QString &companyCode, const QString &)
{
    // An empty code clears the database's company code and restores the no-company label; the
    // directory argument is not used here.
    if (!companyCode.isEmpty()) {
        if (m_database)
            m_database->setCurrentCompanyCode(companyCode);
        m_company->setText(QStringLiteral(" Bieżąca firma: %1, Katalog: %2").arg(companyName, companyCode));
    } else {
        if (m_database)
            m_database->setCurrentCompanyCode(QString());
        m_company->setText(chooseCompanyText());
    }
}

void TfrmVarko::CompanyDirectoryChanged()
{
    if (!m_database || !m_config)
        return;
    // With a common database, a directory change only makes sure it is open.
    if (m_config->DatabaseCommon()) {
        if (!m_database->IsOpen())
            m_database->Open();
        return;
    }
    const QString companyDir = m_config->CompanyDirectory();
    // With no company chosen (after a disconnect) documents go to the standard database,
    // never to the company that was current before.
    const auto useStandard = [this] {
        m_database->setServerName(m_config->ServerName());
        if (ExcludeTrailingBackslash(m_database->DatabasePath()) == ExcludeTrailingBackslash(m_config->DatabasePath())
            && m_database->IsOpen())
            return;
        m_database->setDatabasePath(m_config->DatabasePath());
        m_database->Open();
    };
    if (companyDir.trimmed().isEmpty()) {
        useStandard();
        return;
    }
    // The comparison ignores a trailing backslash, so "C:\a\" and "C:\a" count as the same
    // directory and nothing is reopened.
    if (ExcludeTrailingBackslash(m_database->DatabasePath()) == ExcludeTrailingBackslash(companyDir))
        return;
    const QString dir = ToLinuxPath(IncludeTrailingBackslash(companyDir));
    // The company directory must already hold the database file; if it does not, the user is asked
    // whether to create one from the template.
    const QString databaseFile = ResolvePath(dir + m_database->DatabaseFile());
    if (!QFileInfo(databaseFile).isFile()) {
        const QString name = m_config->CompanyName();
        const int answer = ShowBox(bkYesNo,
                                   QStringLiteral("W katalogu firmy ") + name + QStringLiteral("\r\n")
                                       + QStringLiteral("nie ma jeszcze tabeli formularzy.\r\n")
                                       + QStringLiteral("Czy utworzyć nową pustą tabelę formularzy?"),
                                   QStringLiteral("Uwaga!"));
        if (answer != mrYes) {
            // Not into the company that was current before: the standard database.
            useStandard();
            return;
        }
        ShowNotice(QStringLiteral("Trwa tworzenie bazy danych..."));
        // Failures here show up as the open below failing.
        CreateDatabaseFromTemplate(dir + m_database->DatabaseFile());
        HideNotice();
        ShowBox(bkInformation,
                QStringLiteral("W katalogu firmy ") + name + QStringLiteral("\r\n") + QStringLiteral("utworzono tabelę formularzy."),
                QStringLiteral("Informacje"));
    }
    m_database->setServerName(m_config->ServerName());
    m_database->setDatabasePath(companyDir);
    m_database->Open();
    // An open that fails falls back to the standard database from the configuration.
    if (!m_database->IsOpen()) {
        ShowBox(bkWarning,
                QStringLiteral("Nie mogę otworzyć wybranej bazy danych!\r\nPrzełączam się do standardowej bazy danych."),
                QStringLiteral("Uwaga!"));
        m_database->setServerName(m_config->ServerName());
        m_database->setDatabasePath(m_config->DatabasePath());
        m_database->Open();
    }
}

QWidget *TfrmVarko::viewByClassName(const char *className)
{
    // Null when no class of that name is registered.
    const QMetaObject *meta = TClassRegistry::instance().findClass(QString::fromLatin1(className));
    return meta ? makeView(meta) : nullptr;
}

QWidget *TfrmVarko::viewByID(const QString &id)
{
    // The built-in views are registered under fixed identifiers ("Forms" is the document
    // list, "Wybierz firmę" the company selection).
    const TZeltoFormInfo *info = m_forms->FindInfoByID(id);
    return info ? makeView(info->FormClass) : nullptr;
}

// Wires the current error log into an error-log view and the current document database into a
// document view, each time a view is fetched.
QWidget *TfrmVarko::makeView(const QMetaObject *viewClass)
{
    QWidget *view = m_factory->GetFormByClass(viewClass);
    if (auto *log = qobject_cast<TfrmErrorLog *>(view))
        log->SetLog(m_errorLog);
    if (auto *documents = dynamic_cast<IDocumentDatabaseView *>(view))
        documents->setDatabase(m_database ? m_database->documents() : nullptr);
    return view;
}

void TfrmVarko::setDatabase(IVarkoDatabase *database)
{
    // Windows the factory already holds get the new database here; views made later get it in
    // makeView. A null database gives them null.
    m_database = database;
    for (QWidget *window : m_factory->windows()) {
        if (auto *documents = dynamic_cast<IDocumentDatabaseView *>(window))
            documents->setDatabase(m_database ? m_database->documents() : nullptr);
    }
}

void TfrmVarko::setErrorLog(TErrorLog *log)
{
    // A null log goes back to the window's own log, and every error-log view is switched over to
    // it.
    m_errorLog = log ? log : m_ownErrorLog;
    for (QWidget *window : m_factory->windows()) {
        if (auto *view = qobject_cast<TfrmErrorLog *>(window))
            view->SetLog(m_errorLog);
    }
}

bool TfrmVarko::LogUnhandledError(const QString &message)
{
    // Returns false when no error-log view can be made, leaving the caller to report the message
    // another way.
    if (!viewByClassName("TfrmErrorLog"))
        return false;
    m_errorLog->Add(message, 0);
    return true;
}

bool TfrmVarko::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Only key presses aimed at this window or one of its descendants are looked at, and a
        // handled key is consumed.
        if (w && (w == this || isAncestorOf(w)) && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TForm::eventFilter(watched, event);
}

bool TfrmVarko::handleKey(QKeyEvent *event)
{
    const bool treeFocused = m_tree->hasFocus();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Any modifier other than the keypad one leaves the key to its normal handling.
    if (mods != Qt::NoModifier)
        return false;
    QTreeWidgetItem *current = m_tree->currentItem();
    const bool selected = current && current->isSelected();
    switch (event->key()) {
    // Tab never reaches Qt's focus chain inside the window. Outside the tree it moves the focus
    // into the tree; in the tree with a selected item it moves the focus into the view: the
    // company list for the company item, nothing for the notepad item, and the document grid for
    // any other item.
    case Qt::Key_Tab: {
        if (!treeFocused) {
            m_tree->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!selected)
            return true;
        const QString text = current->text(0);
        if (text == QStringLiteral("Wybierz firmę...")) {
            if (QWidget *list = controlOf(viewByID(QStringLiteral("Wybierz firmę")), QStringLiteral("Lista")))
                list->setFocus(Qt::TabFocusReason);
        } else if (text != QLatin1String("Notatnik")) {
            if (QWidget *grid = controlOf(viewByID(QStringLiteral("Forms")), QStringLiteral("grdForms")))
                grid->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter on a selected child item makes its parent current, which opens the parent, and
        // then collapses the parent's whole subtree.
        if (treeFocused && selected && current->parent()) {
            QTreeWidgetItem *parent = current->parent();
            m_tree->setCurrentItem(parent);
            std::function<void(QTreeWidgetItem *)> collapse = [&](QTreeWidgetItem *item) {
                for (int i = 0; i < item->childCount(); ++i)
                    collapse(item->child(i));
                item->setExpanded(false);
            };
            collapse(parent);
            return true;
        }
        QWidget *focus = QApplication::focusWidget();
        // Enter in the company search field sends the focus back to the tree instead of acting on
        // the field.
        if (focus && focus->objectName() == QLatin1String("ed_SeekCompanyName")) {
            m_tree->setFocus();
            return true;
        }
        return false;
    }
    // Insert in the tree goes to the document list and presses its SpeedButton1, whether that is a
    // button or a command. The key is consumed even when neither is found.
    case Qt::Key_Insert: {
        if (!treeFocused)
            return false;
        QWidget *view = viewByID(QStringLiteral("Forms"));
        if (QWidget *grid = controlOf(view, QStringLiteral("grdForms")))
            grid->setFocus();
        QObject *button = Components::FindComponent(view, QStringLiteral("SpeedButton1"));
        if (!button && view)
            button = view->findChild<QObject *>(QStringLiteral("SpeedButton1"));
        if (auto *b = qobject_cast<QAbstractButton *>(button))
            b->click();
        else if (auto *a = qobject_cast<TAction *>(button))
            a->Execute();
        return true;
    }
    default:
        return false;
    }
}

void TfrmVarko::closeEvent(QCloseEvent *event)
{
    // Saves the placement, drops the directory callback and saves the configuration before the
    // window closes.
    mainPlacement().save(this);
    if (m_config) {
        m_config->OnSelectDirectory = nullptr;
        m_config->Save();
    }
    event->accept();
}

void TfrmVarko::actExitExecute()
{
    close();
}

void TfrmVarko::actTreeCollapseExecute()
{
    m_tree->setUpdatesEnabled(false);
    m_tree->collapseAll();
    m_tree->setUpdatesEnabled(true);
}

void TfrmVarko::actTreeExpandExecute()
{
    m_tree->expandAll();
}

void TfrmVarko::actPrinterSetupExecute()
{
    // Does nothing when no setup dialog or printer has been given; the settings are stored only
    // when the dialog accepts them.
    if (!m_printSetup.ui || !m_printSetup.printer)
        return;
    TPrinterSettings settings = m_printSetup.printer->settings();
    if (m_printSetup.ui->setupPrinter(settings))
        m_printSetup.printer->setSettings(settings);
}

void TfrmVarko::actFileExecuteExecute()
{
    // The data folder is the configured database path, or the program directory when there is no
    // configuration.
    const QString base = m_config ? m_config->DatabasePath() : AppDir();
    // The ledger program finds its data files relative to where it is started.
    const QString dir = ResolvePath(ToLinuxPath(IncludeTrailingBackslash(base)) + QStringLiteral("ldg_2003"));
    // Opens the launcher file in that folder, with the folder passed as the starting directory.
    Shell::Open(ResolvePathIn(dir, QStringLiteral("ldg.pif")), QString(), dir);
}
