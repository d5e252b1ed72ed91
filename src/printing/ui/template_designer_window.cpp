#include "printing/ui/template_designer_window.h"

#include "common/user_interface.h"
#include "printing/ui/template_page_setup.h"
#include "printing/ui/template_page_view.h"

#include "printing/page_background.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QStringList kFonts = {u"Arial"_s, u"Times New Roman"_s, u"Courier New"_s, u"Verdana"_s, u"Tahoma"_s};

// The inspector's caption of each kind of object and the stem of the names new objects get.
struct TKindNames
{
    QString caption;
    QString namePrefix;
};

TKindNames kindNames(TTemplateObjectKind kind)
{
    switch (kind) {
    case TTemplateObjectKind::Text:
        return {u"Tekst"_s, u"Tekst"_s};
    case TTemplateObjectKind::Line:
        return {u"Linia"_s, u"Linia"_s};
    case TTemplateObjectKind::Rectangle:
        return {u"Prostokąt"_s, u"Prostokat"_s};
    case TTemplateObjectKind::Picture:
        return {u"Obraz"_s, u"Obraz"_s};
    case TTemplateObjectKind::CheckBox:
        return {u"Pole wyboru"_s, u"Pole"_s};
    case TTemplateObjectKind::Barcode:
        return {u"Kod EAN-13"_s, u"Kod"_s};
    }
    return {QString(), u"Obiekt"_s};
}

QDoubleSpinBox *mmSpin(QWidget *parent, double min, double max)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setRange(min, max);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setSuffix(u" mm"_s);
    s->setKeyboardTracking(false);
    return s;
}

// A colour as its field shows it, transparency kept ("#aarrggbb"); empty for none.
QString colorText(const QColor &c)
{
    return c.isValid() ? TReportTemplate::colorName(c) : QString();
}

// A colour field: "#rrggbb", "#aarrggbb" or a colour name; empty for none where none is
// allowed. A field the user left as it was keeps the object's colour exactly.
QColor colorOf(const QLineEdit *edit, const QColor &current, bool allowNone)
{
    const QString text = edit->text().trimmed();
    if (text.compare(colorText(current), Qt::CaseInsensitive) == 0)
        return current;
    if (text.isEmpty())
        return allowNone ? QColor() : current;
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : current;
}

} // namespace

TTemplateDesignerWindow::TTemplateDesignerWindow(const QString &file, QWidget *parent) : QDialog(parent), m_file(file)
{
    setObjectName(u"TTemplateDesignerWindow"_s);
    setModal(true);
    resize(1100, 760);

    if (QFileInfo::exists(file)) {
        QString error;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            m_compressed = f.read(4) == QByteArray(kCompressedTemplateMagic);
        if (!m_template.load(file, error)) {
            ShowBox(bkError, error);
            m_loaded = false;
        }
    } else {
        // A new template: one A4 portrait page with 10 mm margins; texts in Arial.
        m_template = TReportTemplate::makeDefault();
        m_template.fileName = file;
    }
    if (m_template.pages.empty())
        m_template = TReportTemplate::makeDefault();

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"tools"_s);
    layout->addWidget(bar);

    m_view = new TTemplatePageView;
    m_view->setObjectName(u"page"_s);
    m_view->beforeChange = [this] { snapshot(); };
    m_view->prepareNewObject = [this](TTemplateObject &o) { return prepareNewObject(o); };

    auto addTool = [&](const QString &caption, TTemplatePageView::TTool tool, const QString &name) {
        QAction *a = bar->addAction(caption, this, [this, tool] {
            m_view->setTool(tool);
            m_view->setFocus();
        });
        a->setObjectName(name);
    };
    addTool(u"Zaznacz"_s, TTemplatePageView::Select, u"actSelect"_s);
    addTool(u"Tekst"_s, TTemplatePageView::AddText, u"actAddText"_s);
    addTool(u"Linia"_s, TTemplatePageView::AddLine, u"actAddLine"_s);
    addTool(u"Prostokąt"_s, TTemplatePageView::AddRectangle, u"actAddRectangle"_s);
    addTool(u"Obraz"_s, TTemplatePageView::AddPicture, u"actAddPicture"_s);
    addTool(u"Pole wyboru"_s, TTemplatePageView::AddCheckBox, u"actAddCheckBox"_s);
    addTool(u"Kod EAN-13"_s, TTemplatePageView::AddBarcode, u"actAddBarcode"_s);
    bar->addSeparator();
    QAction *del = bar->addAction(u"Usuń"_s, this, [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view, &key);
    });
    del->setObjectName(u"actDelete"_s);
    QAction *undoAction = bar->addAction(u"Cofnij"_s, this, &TTemplateDesignerWindow::undo);
    undoAction->setObjectName(u"actUndo"_s);
    undoAction->setShortcut(QKeySequence::Undo);
    bar->addSeparator();
    bar->addAction(u"Ustawienia strony..."_s, this, &TTemplateDesignerWindow::editPageSettings)->setObjectName(u"actPageSettings"_s);
    bar->addAction(u"Nowa strona"_s, this, &TTemplateDesignerWindow::addPage)->setObjectName(u"actAddPage"_s);
    bar->addAction(u"Tło - skan formularza..."_s, this, &TTemplateDesignerWindow::chooseBackground)->setObjectName(u"actBackground"_s);
    bar->addAction(u"Usuń tło"_s, this, &TTemplateDesignerWindow::removeBackground)->setObjectName(u"actRemoveBackground"_s);
    m_pages = new QComboBox(bar);
    m_pages->setObjectName(u"pages"_s);
    bar->addWidget(m_pages);
    bar->addSeparator();
    QAction *saveAction = bar->addAction(u"F2 Zapisz"_s, this, &TTemplateDesignerWindow::save);
    saveAction->setObjectName(u"actSave"_s);
    saveAction->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence::Save});
    bar->addAction(u"ESC Zamknij"_s, this, &QDialog::reject)->setObjectName(u"actClose"_s);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"Nazwa raportu:"_s));
    m_reportName = new QLineEdit(m_template.name);
    m_reportName->setObjectName(u"reportName"_s);
    nameRow->addWidget(m_reportName, 1);
    layout->addLayout(nameRow);
    connect(m_reportName, &QLineEdit::editingFinished, this, [this] {
        if (m_reportName->text() == m_template.name)
            return;
        snapshot();
        m_template.name = m_reportName->text();
        markModified();
    });

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    body->addWidget(m_scroll, 1);
    m_inspector = new QWidget;
    m_inspector->setObjectName(u"inspector"_s);
    m_inspector->setFixedWidth(360);
    buildInspector(m_inspector);
    body->addWidget(m_inspector);

    connect(m_view, &TTemplatePageView::selectionChanged, this, &TTemplateDesignerWindow::refreshInspector);
    connect(m_view, &TTemplatePageView::objectsChanged, this, [this] {
        markModified();
        refreshInspector();
    });
    connect(m_pages, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_updating && index >= 0)
            showPage(index);
    });

    showPage(0);
    m_modified = false;
    updateCaption();
    m_view->setFocus();
}

void TTemplateDesignerWindow::buildInspector(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    m_kind = new QLabel;
    form->addRow(u"Obiekt:"_s, m_kind);
    m_name = new QLineEdit;
    m_name->setObjectName(u"objectName"_s);
    form->addRow(u"Nazwa:"_s, m_name);
    m_x = mmSpin(panel, -TReportTemplate::kMaxCoordinate, TReportTemplate::kMaxCoordinate);
    m_x->setObjectName(u"objectX"_s);
    m_y = mmSpin(panel, -TReportTemplate::kMaxCoordinate, TReportTemplate::kMaxCoordinate);
    m_y->setObjectName(u"objectY"_s);
    m_width = mmSpin(panel, -TReportTemplate::kMaxCoordinate, TReportTemplate::kMaxCoordinate);
    m_width->setObjectName(u"objectWidth"_s);
    m_height = mmSpin(panel, -TReportTemplate::kMaxCoordinate, TReportTemplate::kMaxCoordinate);
    m_height->setObjectName(u"objectHeight"_s);
    form->addRow(u"Od lewej:"_s, m_x);
    form->addRow(u"Od góry:"_s, m_y);
    form->addRow(u"Szerokość:"_s, m_width);
    form->addRow(u"Wysokość:"_s, m_height);
    m_font = new QComboBox;
    m_font->setEditable(true);
    m_font->addItems(kFonts);
    m_font->setObjectName(u"objectFont"_s);
    form->addRow(u"Czcionka:"_s, m_font);
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(1, TReportTemplate::kMaxFontSize);
    m_fontSize->setDecimals(1);
    m_fontSize->setKeyboardTracking(false);
    m_fontSize->setObjectName(u"objectFontSize"_s);
    form->addRow(u"Rozmiar:"_s, m_fontSize);
    auto *styles = new QHBoxLayout;
    m_bold = new QCheckBox(u"pogrub."_s);
    m_italic = new QCheckBox(u"pochyl."_s);
    m_underline = new QCheckBox(u"podkreśl."_s);
    m_bold->setToolTip(u"pogrubiona"_s);
    m_italic->setToolTip(u"pochylona"_s);
    m_underline->setToolTip(u"podkreślona"_s);
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    form->addRow(u"Styl:"_s, styles);
    m_hAlign = new QComboBox;
    m_hAlign->addItems({u"do lewej"_s, u"do środka"_s, u"do prawej"_s});
    m_hAlign->setObjectName(u"objectAlign"_s);
    form->addRow(u"Wyrównanie:"_s, m_hAlign);
    m_vAlign = new QComboBox;
    m_vAlign->addItems({u"do góry"_s, u"do środka"_s, u"do dołu"_s});
    form->addRow(u"W pionie:"_s, m_vAlign);
    m_wrap = new QCheckBox(u"zawijaj wiersze"_s);
    form->addRow(QString(), m_wrap);
    auto *frame = new QHBoxLayout;
    m_frameLeft = new QCheckBox(u"L"_s);
    m_frameTop = new QCheckBox(u"G"_s);
    m_frameRight = new QCheckBox(u"P"_s);
    m_frameBottom = new QCheckBox(u"D"_s);
    m_frameLeft->setToolTip(u"lewa krawędź"_s);
    m_frameTop->setToolTip(u"górna krawędź"_s);
    m_frameRight->setToolTip(u"prawa krawędź"_s);
    m_frameBottom->setToolTip(u"dolna krawędź"_s);
    for (QCheckBox *c : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        frame->addWidget(c);
    form->addRow(u"Ramka:"_s, frame);
    m_frameWidth = mmSpin(panel, 0, 50);
    m_frameWidth->setDecimals(2);
    m_frameWidth->setSingleStep(0.1);
    form->addRow(u"Grubość linii:"_s, m_frameWidth);
    auto colorRow = [&](QLineEdit *&edit, const QString &caption, const QString &name) {
        auto *row = new QHBoxLayout;
        edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setPlaceholderText(u"brak"_s);
        auto *pick = new QPushButton(u"..."_s);
        pick->setFixedWidth(28);
        row->addWidget(edit, 1);
        row->addWidget(pick);
        form->addRow(caption, row);
        QLineEdit *target = edit;
        connect(pick, &QPushButton::clicked, this, [this, target] {
            const QColor c = QColorDialog::getColor(QColor::fromString(target->text()), this, QString(),
                                                    QColorDialog::ShowAlphaChannel);
            if (!c.isValid())
                return;
            target->setText(colorText(c));
            applyInspector();
        });
    };
    colorRow(m_fontColor, u"Kolor tekstu:"_s, u"objectFontColor"_s);
    colorRow(m_frameColor, u"Kolor linii:"_s, u"objectFrameColor"_s);
    colorRow(m_fill, u"Tło:"_s, u"objectFill"_s);
    m_condition = new QLineEdit;
    m_condition->setObjectName(u"objectCondition"_s);
    m_condition->setPlaceholderText(u"zawsze"_s);
    form->addRow(u"Drukuj, gdy:"_s, m_condition);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(u"objectText"_s);
    m_text->setTabChangesFocus(true);
    form->addRow(u"Tekst:"_s, m_text);

    for (QDoubleSpinBox *s : {m_x, m_y, m_width, m_height, m_fontSize, m_frameWidth})
        connect(s, &QDoubleSpinBox::valueChanged, this, &TTemplateDesignerWindow::applyInspector);
    for (QLineEdit *e : {m_name, m_frameColor, m_fill, m_fontColor, m_condition})
        connect(e, &QLineEdit::editingFinished, this, &TTemplateDesignerWindow::applyInspector);
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_wrap, m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        connect(c, &QCheckBox::toggled, this, &TTemplateDesignerWindow::applyInspector);
    for (QComboBox *c : {m_hAlign, m_vAlign})
        connect(c, &QComboBox::currentIndexChanged, this, &TTemplateDesignerWindow::applyInspector);
    connect(m_font, &QComboBox::currentTextChanged, this, &TTemplateDesignerWindow::applyInspector);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TTemplateDesignerWindow::applyInspector);
}

void TTemplateDesignerWindow::updateCaption()
{
    setWindowTitle(u"Edycja szablonu wydruku - %1%2"_s.arg(QFileInfo(m_file).fileName(), m_modified ? u" *"_s : QString()));
}

void TTemplateDesignerWindow::markModified()
{
    m_modified = true;
    updateCaption();
}

void TTemplateDesignerWindow::snapshot()
{
    m_typing = {-1, -1};
    m_undo.push_back(m_template);
    if (int(m_undo.size()) > kUndoDepth)
        m_undo.erase(m_undo.begin());
}

void TTemplateDesignerWindow::undo()
{
    if (m_undo.empty())
        return;
    const int selected = m_view->selected();
    m_template = std::move(m_undo.back());
    m_undo.pop_back();
    m_typing = {-1, -1};
    m_updating = true;
    m_reportName->setText(m_template.name);
    m_updating = false;
    showPage(std::min(m_pageIndex, int(m_template.pages.size()) - 1));
    m_view->setSelected(selected);
    markModified();
}

void TTemplateDesignerWindow::showPage(int index)
{
    if (index < 0 || index >= int(m_template.pages.size()))
        return;
    m_pageIndex = index;
    m_updating = true;
    m_pages->clear();
    for (size_t i = 0; i < m_template.pages.size(); ++i)
        m_pages->addItem(u"Strona %1"_s.arg(i + 1));
    m_pages->setCurrentIndex(index);
    m_updating = false;
    m_view->setPage(&m_template.pages[size_t(index)]);
    showBackground();
    refreshInspector();
}

void TTemplateDesignerWindow::showBackground()
{
    const TTemplatePage &page = m_template.pages[size_t(m_pageIndex)];
    TPageBackground scan;
    QString error;
    if (!page.background.isEmpty()
        && !LoadPageBackground(PageBackgroundPath(page.background, m_file), page.backgroundPage, scan, error))
        ShowBox(bkWarning, error);
    m_view->setScan(scan.image, scan.sizeMM);
}

void TTemplateDesignerWindow::chooseBackground()
{
    const QString dir = QFileInfo(m_file).absolutePath();
    const QString file = AskOpenFileName(u"Wybierz skan formularza"_s, dir,
                                         u"Skany (*.png *.jpg *.jpeg *.pdf);;Wszystkie pliki (*.*)"_s);
    if (file.isEmpty())
        return;
    // A PDF scan of the whole form has a page for each page of the template.
    const int pdfPage = m_pageIndex + 1;
    TPageBackground scan;
    QString error;
    int page = pdfPage;
    if (!LoadPageBackground(file, page, scan, error)) {
        page = 1;
        if (!LoadPageBackground(file, page, scan, error)) {
            ShowBox(bkError, error);
            return;
        }
    }
    // A scan beside the template is named without its folder, so the two move together.
    const QFileInfo info(file);
    const QString name = info.absolutePath() == QFileInfo(dir).absoluteFilePath() ? info.fileName() : info.absoluteFilePath();
    TTemplatePage &current = m_template.pages[size_t(m_pageIndex)];
    if (current.background == name && current.backgroundPage == page)
        return;
    snapshot();
    current.background = name;
    current.backgroundPage = page;
    m_view->setScan(scan.image, scan.sizeMM);
    markModified();
}

void TTemplateDesignerWindow::removeBackground()
{
    TTemplatePage &current = m_template.pages[size_t(m_pageIndex)];
    if (current.background.isEmpty())
        return;
    snapshot();
    current.background.clear();
    current.backgroundPage = 1;
    m_view->setScan(QImage(), QSizeF());
    markModified();
}

bool TTemplateDesignerWindow::selectObject(const QString &name)
{
    const auto &objects = m_template.pages[size_t(m_pageIndex)].objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            m_view->setSelected(int(i));
            return true;
        }
    }
    return false;
}

void TTemplateDesignerWindow::addPage()
{
    snapshot();
    TTemplatePage page;
    page.takePaperAndMargins(m_template.pages.back());
    m_template.pages.push_back(page);
    showPage(int(m_template.pages.size()) - 1);
    markModified();
}

void TTemplateDesignerWindow::editPageSettings()
{
    TTemplatePage changed = m_template.pages[size_t(m_pageIndex)];
    if (!EditTemplatePageSetup(this, changed, u"Ustawienia strony"_s))
        return;
    snapshot();
    m_template.pages[size_t(m_pageIndex)] = std::move(changed);
    m_view->pageChanged();
    markModified();
}

bool TTemplateDesignerWindow::prepareNewObject(TTemplateObject &o)
{
    o.name = m_template.uniqueName(kindNames(o.kind).namePrefix);
    if (o.kind == TTemplateObjectKind::Text)
        o.text = o.name;
    if (o.kind == TTemplateObjectKind::Barcode)
        o.text = u"'5901234123457'"_s;
    if (o.kind != TTemplateObjectKind::Picture)
        return true;
    const QString file = AskOpenFileName(u"Wybierz obraz"_s, QFileInfo(m_file).absolutePath(),
                                         u"Obrazy (*.png *.jpg *.jpeg *.bmp *.gif);;Wszystkie pliki (*.*)"_s);
    if (file.isEmpty())
        return false;
    QFile f(file);
    QByteArray bytes;
    if (f.size() <= TReportTemplate::kMaxFileSize && f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes)) {
        ShowBox(bkError, u"Plik %1 nie jest obrazem, który program umie odczytać."_s.arg(QFileInfo(file).fileName()));
        return false;
    }
    o.picture = bytes;
    if (image.width() > 0 && image.height() > 0)
        o.rect.setHeight(o.rect.width() * image.height() / image.width());
    return true;
}

void TTemplateDesignerWindow::refreshInspector()
{
    const int index = m_view->selected();
    const bool has = index >= 0;
    m_updating = true;
    for (QWidget *w : m_inspector->findChildren<QWidget *>())
        if (w != m_kind)
            w->setEnabled(has);
    if (!has) {
        m_kind->setText(u"(nic nie wybrano)"_s);
        m_name->clear();
        m_text->clear();
        m_updating = false;
        return;
    }
    const TTemplateObject &o = m_template.pages[size_t(m_pageIndex)].objects[size_t(index)];
    const bool textual = o.kind == TTemplateObjectKind::Text;
    m_kind->setText(kindNames(o.kind).caption);
    m_name->setText(o.name);
    m_x->setValue(o.rect.x());
    m_y->setValue(o.rect.y());
    m_width->setValue(o.rect.width());
    m_height->setValue(o.rect.height());
    m_font->setCurrentText(o.fontName);
    m_fontSize->setValue(o.fontSize);
    m_bold->setChecked(o.fontStyle & 1);
    m_italic->setChecked(o.fontStyle & 2);
    m_underline->setChecked(o.fontStyle & 4);
    m_hAlign->setCurrentIndex(int(o.hAlign));
    m_vAlign->setCurrentIndex(int(o.vAlign));
    m_wrap->setChecked(o.wordWrap);
    m_frameLeft->setChecked(o.frame & tfLeft);
    m_frameTop->setChecked(o.frame & tfTop);
    m_frameRight->setChecked(o.frame & tfRight);
    m_frameBottom->setChecked(o.frame & tfBottom);
    m_frameWidth->setValue(o.frameWidth);
    m_frameColor->setText(colorText(o.frameColor));
    m_fill->setText(colorText(o.fill));
    m_fontColor->setText(colorText(o.fontColor));
    m_condition->setText(o.condition);
    if (m_text->toPlainText() != o.text)
        m_text->setPlainText(o.text);
    for (QWidget *w : {static_cast<QWidget *>(m_font), static_cast<QWidget *>(m_fontSize), static_cast<QWidget *>(m_bold),
                       static_cast<QWidget *>(m_italic), static_cast<QWidget *>(m_underline),
                       static_cast<QWidget *>(m_hAlign), static_cast<QWidget *>(m_vAlign), static_cast<QWidget *>(m_wrap)})
        w->setEnabled(textual);
    const bool framed = textual || o.kind == TTemplateObjectKind::Rectangle || o.kind == TTemplateObjectKind::CheckBox;
    for (QCheckBox *c : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        c->setEnabled(framed);
    m_text->setEnabled(textual || o.kind == TTemplateObjectKind::CheckBox || o.kind == TTemplateObjectKind::Barcode);
    m_fill->setEnabled(o.kind != TTemplateObjectKind::Line && o.kind != TTemplateObjectKind::Picture
                       && o.kind != TTemplateObjectKind::Barcode);
    m_updating = false;
}

void TTemplateDesignerWindow::applyInspector()
{
    const int index = m_view->selected();
    if (m_updating || index < 0)
        return;
    const TTemplateObject &current = m_template.pages[size_t(m_pageIndex)].objects[size_t(index)];
    TTemplateObject o = current;
    o.name = m_name->text().trimmed();
    o.rect = QRectF(m_x->value(), m_y->value(), m_width->value(), m_height->value());
    if (o.kind != TTemplateObjectKind::Line)
        o.rect.setSize(o.rect.size().expandedTo(QSizeF(0, 0)));
    o.fontName = m_font->currentText().trimmed().isEmpty() ? o.fontName : m_font->currentText().trimmed();
    o.fontSize = m_fontSize->value();
    o.fontStyle = (m_bold->isChecked() ? 1 : 0) | (m_italic->isChecked() ? 2 : 0) | (m_underline->isChecked() ? 4 : 0)
                  | (o.fontStyle & 8);
    o.hAlign = TTemplateHAlign(m_hAlign->currentIndex());
    o.vAlign = TTemplateVAlign(m_vAlign->currentIndex());
    o.wordWrap = m_wrap->isChecked();
    o.frame = (m_frameLeft->isChecked() ? tfLeft : 0) | (m_frameTop->isChecked() ? tfTop : 0)
              | (m_frameRight->isChecked() ? tfRight : 0) | (m_frameBottom->isChecked() ? tfBottom : 0);
    o.frameWidth = m_frameWidth->value();
    o.frameColor = colorOf(m_frameColor, current.frameColor, false);
    o.fill = colorOf(m_fill, current.fill, true);
    o.fontColor = colorOf(m_fontColor, current.fontColor, false);
    o.condition = m_condition->text().trimmed();
    o.text = m_text->toPlainText();
    if (o == current)
        return;
    // Typing into the text makes one undo step per word, not one per key.
    TTemplateObject textOnly = current;
    textOnly.text = o.text;
    const std::pair<int, int> typing{m_pageIndex, index};
    const bool typed = textOnly == o;
    if (!typed || m_typing != typing)
        snapshot();
    m_typing = typed && !o.text.isEmpty() && !o.text.back().isSpace() ? typing : std::pair<int, int>{-1, -1};
    m_template.pages[size_t(m_pageIndex)].objects[size_t(index)] = o;
    m_view->pageChanged();
    markModified();
    // A colour the field could not read shows as what the object kept.
    m_updating = true;
    m_frameColor->setText(colorText(o.frameColor));
    m_fill->setText(colorText(o.fill));
    m_fontColor->setText(colorText(o.fontColor));
    m_updating = false;
}

bool TTemplateDesignerWindow::save()
{
    // A field being typed in counts.
    if (QWidget *focus = focusWidget(); focus && m_inspector->isAncestorOf(focus))
        applyInspector();
    if (m_reportName->text() != m_template.name) {
        snapshot();
        m_template.name = m_reportName->text();
    }
    QString error;
    if (!m_template.save(m_file, error, m_compressed)) {
        ShowBox(bkError, error);
        return false;
    }
    m_modified = false;
    m_savedOnce = true;
    updateCaption();
    return true;
}

bool TTemplateDesignerWindow::askToSave()
{
    if (!m_modified && m_reportName->text() == m_template.name)
        return true;
    const int answer = ShowBox(bkYesNoCancel, u"Szablon wydruku został zmieniony. Zapisać zmiany?"_s);
    if (answer == mrYes)
        return save();
    return answer == mrNo;
}

void TTemplateDesignerWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the fields of the inspector, not to a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void TTemplateDesignerWindow::reject()
{
    if (m_closing || askToSave()) {
        m_closing = true;
        QDialog::reject();
    }
}

void TTemplateDesignerWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing || askToSave()) {
        m_closing = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}
