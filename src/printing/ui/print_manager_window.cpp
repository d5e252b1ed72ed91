#include "printing/ui/print_manager_window.h"

#include "common/user_interface.h"
#include "printing/template_reports.h"
#include "printing/ui/calibration_window.h"
#include "widgets/form_placement.h"
#include "widgets/window_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TFormPlacement managerPlacement()
{
    return TFormPlacement(TFormPlacement::SettingsFile, QStringLiteral("zeltovarko.ini"), TPrintJob::settingsSection());
}

constexpr int kPageBoxStep = 17;

QAction *makeAction(QWidget *owner, const QString &caption, const char *name, QList<QKeySequence> keys)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

QToolButton *actionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(96);
    return button;
}

QComboBox *fixedList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

} // namespace

TfrmPrintManager::TfrmPrintManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintManager"));
    setWindowTitle(QStringLiteral("Wydruk"));
    m_printer.setParent(this);

    m_actPrint = makeAction(this, QStringLiteral("F8 &Drukuj"), "actPrint", {Qt::Key_F8});
    m_actPreview = makeAction(this, QStringLiteral("F9 &Pokaż"), "actPreview", {Qt::Key_F9});
    QAction *actClose = makeAction(this, QStringLiteral("ESC &Koniec"), "actClose", {Qt::Key_Escape, Qt::Key_F2});
    QAction *actSetup = makeAction(this, QStringLiteral("F4 Konfiguracja drukarki"), "actPrinterSetup",
                                   {Qt::Key_F4, Qt::Key_F10});
    QAction *actSetXY = makeAction(this, QStringLiteral("F5 Ustaw &współrzędne"), "actSetXY", {Qt::Key_F5});
    QAction *actEdit = makeAction(this, QStringLiteral("F6 &Edycja formularza"), "actEditForm", {Qt::Key_F6});
    connect(m_actPrint, &QAction::triggered, this, &TfrmPrintManager::actPrintExecute);
    connect(m_actPreview, &QAction::triggered, this, &TfrmPrintManager::actPreviewExecute);
    connect(actClose, &QAction::triggered, this, &TfrmPrintManager::actCloseExecute);
    connect(actSetup, &QAction::triggered, this, &TfrmPrintManager::actPrinterSetupExecute);
    connect(actSetXY, &QAction::triggered, this, &TfrmPrintManager::actSetXYExecute);
    connect(actEdit, &QAction::triggered, this, &TfrmPrintManager::actEditFormExecute);

    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("edtDescription"));
    m_description->setReadOnly(true);
    m_layout = new QLineEdit(this);
    m_layout->setObjectName(QStringLiteral("edtLayoutFile"));
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("btnLayoutFile"));
    m_browse->setText(QStringLiteral("..."));
    connect(m_browse, &QToolButton::clicked, this, &TfrmPrintManager::chooseLayoutFile);
    connect(m_layout, &QLineEdit::textEdited, this, &TfrmPrintManager::layoutEdited);
    auto *layoutRow = new QHBoxLayout;
    layoutRow->setSpacing(2);
    layoutRow->addWidget(m_layout, 1);
    layoutRow->addWidget(m_browse);

    m_pagesLabel = new QLabel(QStringLiteral("Wydrukuj strony:"), this);
    m_pagesBox = new QScrollArea(this);
    m_pagesBox->setObjectName(QStringLiteral("sbPages"));
    m_pagesBox->setWidgetResizable(false);
    m_pagesBox->setFixedWidth(110);
    m_pagesBox->setMinimumHeight(4 * kPageBoxStep + 6);

    m_capitals = new QCheckBox(QStringLiteral("Drukuj DUŻYMI literami"), this);
    m_capitals->setObjectName(QStringLiteral("chkCapitals"));
    m_graphics = new QCheckBox(QStringLiteral("Drukuj wypełnienia i grafikę"), this);
    m_graphics->setObjectName(QStringLiteral("chkGraphics"));
    m_zeroAs = new QComboBox(this);
    m_zeroAs->setObjectName(QStringLiteral("cbZeroAs"));
    m_zeroAs->setEditable(true);
    m_zeroAs->setInsertPolicy(QComboBox::NoInsert);
    m_zeroAs->addItems(TPrintJob::zeroTexts());
    auto *zeroRow = new QHBoxLayout;
    zeroRow->addWidget(new QLabel(QStringLiteral("Zera drukuj jako:"), this));
    zeroRow->addWidget(m_zeroAs);
    zeroRow->addStretch(1);

    m_templateGroup = new QGroupBox(QStringLiteral(" Opcje zaawansowane"), this);
    m_templateGroup->setObjectName(QStringLiteral("gbTemplateOptions"));
    m_order = fixedList(m_templateGroup, "cbOrder", {QStringLiteral("od pierwszej (1-9)"), QStringLiteral("od ostatniej (9-1)")});
    m_parity = fixedList(m_templateGroup, "cbParity",
                         {QStringLiteral("Wszystkie strony"), QStringLiteral("Nieparzyste"), QStringLiteral("Parzyste")});
    m_duplex = fixedList(m_templateGroup, "cbDuplex", {QStringLiteral("Domyślny"), QStringLiteral("Pionowy"),
                                                       QStringLiteral("Poziomy"), QStringLiteral("Brak")});
    m_mode = fixedList(m_templateGroup, "cbPrintMode", {QStringLiteral("Domyślny"), QStringLiteral("Podziel duże strony"),
                                                        QStringLiteral("Scal małe strony"), QStringLiteral("Dopasuj do formatu")});
    m_format = fixedList(m_templateGroup, "cbFormat", {QStringLiteral("A4"), QStringLiteral("A3")});
    m_mode->hide();
    m_format->hide();
    auto *templateForm = new QFormLayout(m_templateGroup);
    templateForm->addRow(QStringLiteral("Kolejność:"), m_order);
    templateForm->addRow(QStringLiteral("Strony:"), m_parity);
    templateForm->addRow(QStringLiteral("Dupleks:"), m_duplex);

    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(QStringLiteral("pmSettings"));
    m_settingsMenu->addAction(actSetup);
    m_settingsMenu->addAction(actSetXY);
    m_settingsMenu->addAction(actEdit);
    m_settingsButton = new QToolButton(this);
    m_settingsButton->setObjectName(QStringLiteral("btnSettings"));
    m_settingsButton->setText(QStringLiteral("Ustawienia"));
    m_settingsButton->setMinimumWidth(96);
    connect(m_settingsButton, &QToolButton::clicked, this,
            [this] { PopupUnderButton(m_settingsMenu, m_settingsButton, false); });

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Opis wydruku:"), m_description);
    fields->addRow(QStringLiteral("Formularz wydruku:"), layoutRow);

    auto *options = new QVBoxLayout;
    options->addWidget(m_capitals);
    options->addWidget(m_graphics);
    options->addLayout(zeroRow);
    options->addWidget(m_templateGroup);
    options->addStretch(1);
    auto *pages = new QVBoxLayout;
    pages->addWidget(m_pagesLabel);
    pages->addWidget(m_pagesBox, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(pages);
    middle->addLayout(options, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(actionButton(m_actPrint, this));
    buttons->addWidget(actionButton(m_actPreview, this));
    buttons->addWidget(m_settingsButton);
    buttons->addStretch(1);
    buttons->addWidget(actionButton(actClose, this));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    resize(520, 330);
    CenterOnScreen(this);
    rebuildPageBoxes();
    updateTemplateOptions();
}

TfrmPrintManager::~TfrmPrintManager() = default;

void TfrmPrintManager::SetDescription(const QString &text)
{
    m_job.SetDescription(text);
    m_description->setText(text);
}

void TfrmPrintManager::SetPageCount(int pages)
{
    m_job.SetPageCount(pages);
    rebuildPageBoxes();
}

void TfrmPrintManager::SetPrintData(const QString &fieldValues)
{
    m_job.SetPrintData(fieldValues);
}

void TfrmPrintManager::SetLayoutFile(const QString &path)
{
    m_job.SetLayoutFile(path);
    m_layout->setText(path);
    m_job.SetPageCount(m_job.pageCount());
    rebuildPageBoxes();
    updateTemplateOptions();
}

void TfrmPrintManager::PrepareToShow()
{
    restoreOptions();
    m_job.PrepareScriptPrinter(m_printer);
    m_job.SetPageCount(m_job.pageCount());
    rebuildPageBoxes();
    updateTemplateOptions();
    m_actPrint->setEnabled(true);
    m_actPreview->setEnabled(true);
    setWindowTitle(QStringLiteral("Wydruk"));
    m_layout->setFocus();
}

void TfrmPrintManager::ShowDialog()
{
    PrepareToShow();
    exec();
}

QString TfrmPrintManager::ReportName(const QString &templatePath)
{
    ITemplateReports *engine = reports();
    if (!engine || !engine->LoadFromFile(templatePath))
        return QString();
    return engine->ReportName();
}

ITemplateReports *TfrmPrintManager::reports()
{
    if (!m_reports)
        m_reports = TemplateReports::Create();
    return m_reports.get();
}

void TfrmPrintManager::restoreOptions()
{
    const TFormPlacement placement = managerPlacement();
    placement.restore(this);
    const TPrintJob::TOptions options = TPrintJob::LoadOptions();
    m_job.options() = options;
    m_capitals->setChecked(options.capitals);
    m_graphics->setChecked(options.graphics);
    m_zeroAs->setCurrentText(options.zeroAs);
}

void TfrmPrintManager::readControls()
{
    TPrintJob::TOptions &options = m_job.options();
    options.capitals = m_capitals->isChecked();
    options.graphics = m_graphics->isChecked();
    options.zeroAs = m_zeroAs->currentText();
    TTemplatePrintOptions &t = m_job.templateOptions();
    t.reverseOrder = m_order->currentIndex() == 1;
    t.parity = TTemplatePrintOptions::Parity(qMax(0, m_parity->currentIndex()));
    t.duplex = TTemplatePrintOptions::Duplex(qMax(0, m_duplex->currentIndex()));
    t.mode = TTemplatePrintOptions::Mode(qMax(0, m_mode->currentIndex()));
    t.format = m_format->currentText();
    m_job.SetLayoutFile(m_layout->text());
}

void TfrmPrintManager::saveOptions()
{
    readControls();
    TPrintJob::SaveOptions(m_job.options());
    managerPlacement().save(this);
}

void TfrmPrintManager::rebuildPageBoxes()
{
    qDeleteAll(m_pageBoxes);
    m_pageBoxes.clear();
    delete m_pagesBox->takeWidget();
    const int count = m_job.pageCount();
    m_pagesLabel->setVisible(count > 0);
    m_pagesBox->setVisible(count > 0);
    if (count <= 0)
        return;
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("pnlPages"));
    for (int page = 1; page <= count; ++page) {
        auto *box = new QCheckBox(QStringLiteral("strona &") + QString::number(page), holder);
        box->setObjectName(QStringLiteral("chkPage") + QString::number(page));
        box->setChecked(m_job.pageChecked(page));
        box->move(4, 2 + (page - 1) * kPageBoxStep);
        box->adjustSize();
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, page](bool on) { m_job.setPageChecked(page, on); });
        m_pageBoxes << box;
    }
    holder->resize(90, 4 + count * kPageBoxStep);
    m_pagesBox->setWidget(holder);
}

void TfrmPrintManager::updateTemplateOptions()
{
    m_templateGroup->setVisible(TPrintJob::IsTemplateFile(m_layout->text()));
}

void TfrmPrintManager::layoutEdited()
{
    m_job.SetLayoutFile(m_layout->text());
    updateTemplateOptions();
}

void TfrmPrintManager::chooseLayoutFile()
{
    const QString chosen = AskOpenFileName(QStringLiteral("Wybierz formularzy wydruku ..."), m_layout->text(),
                                           QStringLiteral("Skrypty wydruku (*.scr *.SCR);;"
                                                          "Szablony raportów (*.fr3 *.FR3);;Wszystkie pliki (*)"));
    if (chosen.isEmpty())
        return;
    SetLayoutFile(chosen);
    if (TPrintJob::IsTemplateFile(chosen) && !TemplateReports::Registered())
        ShowBox(bkWarning, TemplateReports::MissingEngineText());
}

void TfrmPrintManager::actPrintExecute()
{
    run(false);
}

void TfrmPrintManager::actPreviewExecute()
{
    run(true);
}

void TfrmPrintManager::run(bool preview)
{
    readControls();
    if (m_job.existingLayoutFile().isEmpty()) {
        ShowBox(bkWarning, m_job.missingLayoutText(), QStringLiteral("Błąd"));
        return;
    }
    // A page list with every box off would mean "all pages" to the runner.
    if (m_job.pageCount() > 0 && m_job.selectedPages().isEmpty()) {
        ShowBox(bkWarning, QStringLiteral("Nie zaznaczono żadnej strony do wydruku."));
        return;
    }
    if (m_job.isTemplate()) {
        runTemplate(preview);
        return;
    }
    // The options are taken as they stand now, not as they stood when the window opened.
    m_job.PrepareScriptPrinter(m_printer);
    setWindowTitle(QStringLiteral("Trwa przygotowanie wydruku..."));
    repaint();
    m_job.RunScript(m_printer, preview);
    setWindowTitle(QStringLiteral("Wydruk"));
}

void TfrmPrintManager::runTemplate(bool preview)
{
    ITemplateReports *engine = reports();
    if (!engine) {
        ShowBox(bkWarning, TemplateReports::MissingEngineText());
        return;
    }
    QString error;
    if (!m_job.PrepareTemplate(*engine, &error) || !engine->PrepareReport()) {
        ShowBox(bkError, error.isEmpty() ? engine->LastError() : error);
        return;
    }
    TTemplatePrintOptions options = m_job.TemplatePrintOptions(m_printer.printerChoice().currentPrinter());
    options.copies = m_printer.printerChoice().copies();
    if (preview) {
        engine->ShowPreparedReport(this, options);
        return;
    }
    if (!engine->PrintPreparedReport(options) && !engine->LastError().isEmpty())
        ShowBox(bkError, engine->LastError());
}

void TfrmPrintManager::actPrinterSetupExecute()
{
    m_printer.SetupPrinter();
}

void TfrmPrintManager::actSetXYExecute()
{
    readControls();
    if (m_job.isTemplate()) {
        ShowBox(bkInformation, QStringLiteral("Dla formularzy FR3 nie przewidziano ustawiania współędnych"));
        return;
    }
    TfrmUstawXY calibration(this);
    calibration.LoadScript(m_job.layoutFile());
    calibration.exec();
}

void TfrmPrintManager::actEditFormExecute()
{
    readControls();
    const QString file = m_job.existingLayoutFile();
    if (m_job.isTemplate()) {
        ITemplateReports *engine = reports();
        if (!engine) {
            ShowBox(bkWarning, TemplateReports::MissingEngineText());
            return;
        }
        engine->ClearVariables();
        engine->DesignReport(this, file.isEmpty() ? m_job.layoutFile() : file);
        return;
    }
    if (file.isEmpty())
        return;
    m_printer.setScriptFile(file);
    m_printer.EditScript();
}

void TfrmPrintManager::actCloseExecute()
{
    close();
}

void TfrmPrintManager::done(int result)
{
    saveOptions();
    QDialog::done(result);
}

void TfrmPrintManager::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}

bool TfrmPrintManager::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Esc never reach the controls: Esc is the window's, Enter does nothing. An
    // open pop-up (the settings menu, a list's drop-down) keeps its own keys.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
        if (key == Qt::Key_Escape) {
            actCloseExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrintManager::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    if (event->key() == Qt::Key_Escape) {
        actCloseExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}
