#include "rtf_editor_panel.h"

#include "rich_edit.h"

#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/private_files.h"
#include "common/user_interface.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "widgets/window_helpers.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The file dialogs' filter "Pliki RTF (*.rtf)|*.rtf|Wszystkie pliki (*.*)|*.*" as Qt writes it.
const QString kFilter = QStringLiteral("Pliki RTF (*.rtf);;Wszystkie pliki (*.*)");

struct TNamedColor
{
    const char16_t *name;
    QRgb rgb;
};

// The sixteen colours of the colour list.
const TNamedColor kColors[] = {
    {u"Czarny", 0x000000},  {u"Bordowy", 0x800000}, {u"Zielony", 0x008000},  {u"Oliwkowy", 0x808000},
    {u"Granatowy", 0x000080}, {u"Purpurowy", 0x800080}, {u"Morski", 0x008080}, {u"Szary", 0x808080},
    {u"Srebrny", 0xC0C0C0}, {u"Czerwony", 0xFF0000}, {u"Limonkowy", 0x00FF00}, {u"Żółty", 0xFFFF00},
    {u"Niebieski", 0x0000FF}, {u"Fuksja", 0xFF00FF}, {u"Błękitny", 0x00FFFF}, {u"Biały", 0xFFFFFF},
};

QIcon colorIcon(QRgb rgb)
{
    QPixmap swatch(16, 12);
    swatch.fill(QColor(rgb));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(swatch);
}

} // namespace

TframeRTFEditor::TframeRTFEditor(QWidget *parent)
    : QWidget(parent)
    , m_editor(new TZELTORichEdit)
    , m_editorPanel(new QFrame(this))
    , m_toolbarPanel(new QFrame(this))
    , m_fileBar(new QToolBar(QStringLiteral("Plik"), m_toolbarPanel))
    , m_formatBar(new QToolBar(QStringLiteral("Format"), m_toolbarPanel))
    , m_fontBar(new QToolBar(QStringLiteral("Czcionka"), m_toolbarPanel))
    , m_fontName(new QFontComboBox)
    , m_fontSize(new QComboBox)
    , m_color(new QComboBox)
    , m_alignment(new QActionGroup(this))
{
    setObjectName(QStringLiteral("frameRTFEditor"));
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editorPanel->setObjectName(QStringLiteral("EditorPanel"));
    m_toolbarPanel->setObjectName(QStringLiteral("ToolbarPanel"));
    m_fontName->setObjectName(QStringLiteral("FontName"));
    m_fontSize->setObjectName(QStringLiteral("FontSize"));
    m_color->setObjectName(QStringLiteral("FontColor"));

    makeAction(m_fileBar, QStringLiteral("actNew"), QStringLiteral("Nowa notatka"), ToolIcon(QStringLiteral("document-new")), false);
    makeAction(m_fileBar, QStringLiteral("actOpen"), QStringLiteral("Wczytaj notatkę"), ToolIcon(QStringLiteral("document-open")), false);
    makeAction(m_fileBar, QStringLiteral("actSave"), QStringLiteral("Zapisz notatkę"), ToolIcon(QStringLiteral("document-save")), false);
    makeAction(m_fileBar, QStringLiteral("actPrint"), QStringLiteral("Drukuj notatkę"), ToolIcon(QStringLiteral("document-print")), false);

    QAction *bold = makeAction(m_formatBar, QStringLiteral("actBold"), QStringLiteral("Pogrubienie"), ToolIcon(QStringLiteral("format-text-bold")), true);
    QAction *italic = makeAction(m_formatBar, QStringLiteral("actItalic"), QStringLiteral("Pochylenie"), ToolIcon(QStringLiteral("format-text-italic")), true);
    QAction *underline = makeAction(m_formatBar, QStringLiteral("actUnderline"), QStringLiteral("Podkreślenie"), ToolIcon(QStringLiteral("format-text-underline")), true);
    bold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    italic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    underline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    m_formatBar->addSeparator();
    QAction *left = makeAction(m_formatBar, QStringLiteral("actLeft"), QStringLiteral("Do lewej"), ToolIcon(QStringLiteral("format-justify-left")), true);
    QAction *centre = makeAction(m_formatBar, QStringLiteral("actCenter"), QStringLiteral("Na środek"), ToolIcon(QStringLiteral("format-justify-center")), true);
    QAction *right = makeAction(m_formatBar, QStringLiteral("actRight"), QStringLiteral("Do prawej"), ToolIcon(QStringLiteral("format-justify-right")), true);
    for (QAction *a : {left, centre, right})
        m_alignment->addAction(a);
    left->setChecked(true);
    m_formatBar->addSeparator();
    QAction *bullets = makeAction(m_formatBar, QStringLiteral("actBullets"), QStringLiteral("Wypunktowanie"), ToolIcon(QStringLiteral("format-list-unordered")), true);
    m_formatBar->addSeparator();
    makeAction(m_formatBar, QStringLiteral("actCopy"), QStringLiteral("Kopiuj do schowka"), ToolIcon(QStringLiteral("edit-copy")), false);
    makeAction(m_formatBar, QStringLiteral("actCut"), QStringLiteral("Wytnij do schowka"), ToolIcon(QStringLiteral("edit-cut")), false);
    makeAction(m_formatBar, QStringLiteral("actPaste"), QStringLiteral("Wklej ze schowka"), ToolIcon(QStringLiteral("edit-paste")), false);

    m_fontName->setToolTip(QStringLiteral("Czcionka"));
    // Fonts the system lacks (a letter written elsewhere) still show their name.
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    m_fontSize->setToolTip(QStringLiteral("Wielkość czcionki"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 42, 48, 72})
        m_fontSize->addItem(QString::number(size));
    m_fontSize->setMinimumContentsLength(3);
    m_color->setToolTip(QStringLiteral("Kolor czcionki"));
    for (const TNamedColor &c : kColors)
        m_color->addItem(colorIcon(c.rgb), QString::fromUtf16(c.name), QColor(c.rgb));
    m_fontBar->addWidget(m_fontName);
    m_fontBar->addWidget(m_fontSize);
    m_fontBar->addWidget(m_color);

    // Small buttons, so both bars of the first row fit the notepad's 456 pixels and Save
    // never hides behind an overflow arrow.
    for (QToolBar *bar : {m_fileBar, m_formatBar, m_fontBar}) {
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
    }
    auto *bars = new QVBoxLayout(m_toolbarPanel);
    bars->setContentsMargins(2, 2, 2, 2);
    bars->setSpacing(0);
    auto *firstRow = new QHBoxLayout;
    firstRow->setSpacing(4);
    firstRow->addWidget(m_fileBar);
    firstRow->addWidget(m_formatBar);
    firstRow->addStretch();
    bars->addLayout(firstRow);
    bars->addWidget(m_fontBar);

    auto *editorLayout = new QVBoxLayout(m_editorPanel);
    editorLayout->setContentsMargins(1, 1, 1, 1);
    editorLayout->addWidget(m_editor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbarPanel);
    layout->addWidget(m_editorPanel, 1);
    setFocusProxy(m_editor);

    connect(action(QStringLiteral("actNew")), &QAction::triggered, this, &TframeRTFEditor::NewExecute);
    connect(action(QStringLiteral("actOpen")), &QAction::triggered, this, &TframeRTFEditor::OpenExecute);
    connect(action(QStringLiteral("actSave")), &QAction::triggered, this, &TframeRTFEditor::SaveExecute);
    connect(action(QStringLiteral("actPrint")), &QAction::triggered, this, &TframeRTFEditor::PrintExecute);
    // A pressed button adds its style, a released one takes it away.
    connect(bold, &QAction::triggered, this, [this](bool on) { m_editor->SetFontStyle(QStringLiteral("B"), !on); });
    connect(italic, &QAction::triggered, this, [this](bool on) { m_editor->SetFontStyle(QStringLiteral("I"), !on); });
    connect(underline, &QAction::triggered, this, [this](bool on) { m_editor->SetFontStyle(QStringLiteral("U"), !on); });
    connect(left, &QAction::triggered, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(centre, &QAction::triggered, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(right, &QAction::triggered, this, [this] { setAlignment(Qt::AlignRight); });
    connect(bullets, &QAction::triggered, this, &TframeRTFEditor::setBullets);
    connect(action(QStringLiteral("actCopy")), &QAction::triggered, m_editor, &QTextEdit::copy);
    connect(action(QStringLiteral("actCut")), &QAction::triggered, m_editor, &QTextEdit::cut);
    connect(action(QStringLiteral("actPaste")), &QAction::triggered, m_editor, &QTextEdit::paste);
    connect(m_fontName, &QComboBox::textActivated, this, [this](const QString &name) {
        m_editor->SetFontName(name);
        m_editor->setFocus();
    });
    connect(m_fontSize, &QComboBox::textActivated, this, &TframeRTFEditor::applySizeText);
    // A typed size that is in no list entry is applied on Enter as well.
    connect(m_fontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { applySizeText(m_fontSize->currentText()); });
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        m_editor->SetFontColor(m_color->itemData(index).value<QColor>());
        m_editor->setFocus();
    });
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &TframeRTFEditor::UpdateToolbars);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TframeRTFEditor::UpdateToolbars);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TframeRTFEditor::UpdateToolbars);
    UpdateToolbars();
}

QAction *TframeRTFEditor::makeAction(QToolBar *bar, const QString &name, const QString &hint, const QIcon &icon, bool checkable)
{
    auto *a = new QAction(icon, hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setCheckable(checkable);
    // Keys of the commands work wherever the focus is inside the panel.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    bar->addAction(a);
    return a;
}

QAction *TframeRTFEditor::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TframeRTFEditor::applySizeText(const QString &text)
{
    bool whole = false;
    const int size = text.trimmed().toInt(&whole);
    if (whole && size > 0) {
        m_editor->SetFontSize(size);
    } else {
        m_editor->SetFontSize(8);
        m_fontSize->setEditText(QStringLiteral("8"));
    }
    m_editor->setFocus();
}

void TframeRTFEditor::setAlignment(Qt::Alignment alignment)
{
    m_editor->setAlignment(alignment);
    UpdateToolbars();
}

void TframeRTFEditor::setBullets(bool on)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    if (on) {
        if (!cursor.currentList()) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(1);
            cursor.createList(list);
        }
    } else if (cursor.currentList()) {
        // Every paragraph of the selection leaves its list.
        const int end = cursor.selectionEnd();
        QTextBlock block = m_editor->document()->findBlock(cursor.selectionStart());
        while (block.isValid() && block.position() <= end) {
            if (QTextList *own = block.textList()) {
                own->remove(block);
                QTextCursor at(block);
                QTextBlockFormat format = at.blockFormat();
                format.setIndent(0);
                at.setBlockFormat(format);
            }
            block = block.next();
        }
    }
    cursor.endEditBlock();
    UpdateToolbars();
}

void TframeRTFEditor::UpdateToolbars()
{
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = !families.isEmpty() ? families.constFirst() : m_editor->document()->defaultFont().family();
    const QSignalBlocker nameBlock(m_fontName);
    const QSignalBlocker sizeBlock(m_fontSize);
    const QSignalBlocker colorBlock(m_color);
    if (m_fontName->currentText() != family) {
        const int at = m_fontName->findText(family);
        if (at >= 0)
            m_fontName->setCurrentIndex(at);
        else
            m_fontName->setEditText(family);
    }
    double points = format.fontPointSize();
    if (points <= 0)
        points = m_editor->document()->defaultFont().pointSizeF();
    const QString size = QString::number(points);
    if (m_fontSize->currentText() != size)
        m_fontSize->setEditText(size);
    const QColor color = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor(Qt::black);
    if (m_color->currentData().value<QColor>() != color) {
        const int at = m_color->findData(color);
        m_color->setCurrentIndex(at);
    }
    action(QStringLiteral("actBold"))->setChecked(m_editor->IsBold());
    action(QStringLiteral("actItalic"))->setChecked(m_editor->IsItalic());
    action(QStringLiteral("actUnderline"))->setChecked(m_editor->IsUnderline());
    const Qt::Alignment align = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        action(QStringLiteral("actCenter"))->setChecked(true);
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        action(QStringLiteral("actRight"))->setChecked(true);
    else if (align & Qt::AlignJustify) {
        // Justified text has no button of its own: none of the three shows pressed.
        m_alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (QAction *a : m_alignment->actions())
            a->setChecked(false);
        m_alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    } else
        action(QStringLiteral("actLeft"))->setChecked(true);
    action(QStringLiteral("actBullets"))->setChecked(m_editor->textCursor().currentList() != nullptr);
}

bool TframeRTFEditor::LoadFile(const QString &fileName)
{
    QFile file(ResolvePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        ClearText();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (TRtfReader::looksLikeRtf(bytes)) {
        m_editor->clear();
        TRtfReader reader;
        if (!reader.read(bytes, m_editor->document())) {
            ClearText();
            return false;
        }
    } else {
        // A plain text file: UTF-8 when it reads as such, otherwise Windows-1250.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = Cp1250::decode(bytes);
        m_editor->setPlainText(text);
    }
    m_editor->moveCursor(QTextCursor::Start);
    m_fileName = fileName;
    UpdateToolbars();
    return true;
}

bool TframeRTFEditor::SaveFile(const QString &fileName)
{
    QSaveFile file(fileName);
    // A note belongs to a document: the file is the user's alone.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivateFileMode))
        return false;
    const QByteArray rtf = TRtfWriter::write(m_editor->document());
    return file.write(rtf) == rtf.size() && file.commit();
}

void TframeRTFEditor::ClearText()
{
    m_editor->clear();
}

void TframeRTFEditor::NewExecute()
{
    ClearText();
    m_editor->setFont(font());
    m_editor->setCurrentFont(font());
    UpdateToolbars();
}

QString TframeRTFEditor::OpenExecute()
{
    m_failed = false;
    const QString file = AskOpenFileName(QStringLiteral("Wczytaj notatkę z pliku..."), m_initialDir, kFilter);
    if (file.isEmpty())
        return QString();
    if (!LoadFile(file)) {
        m_failed = true;
        ShowBox(bkError, QStringLiteral("Błąd wczytywania notatki!"), QStringLiteral("Błąd!"));
    }
    return file;
}

void TframeRTFEditor::SaveExecute()
{
    m_failed = false;
    QString file = AskSaveFileName(QStringLiteral("Zapisz notatkę do pliku..."), m_fileName, QStringLiteral("rtf"), kFilter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".rtf");
    if (!SaveFile(file)) {
        m_failed = true;
        ShowBox(bkError, QStringLiteral("Błąd zapisu notatki!"), QStringLiteral("Błąd!"));
    }
}

void TframeRTFEditor::PrintExecute()
{
    if (ShowBox(bkYesNo, QStringLiteral("Czy chcesz wydrukować notatkę?"), QStringLiteral("Uwaga!")) != mrYes)
        return;
    TPrinterChoice ownChoice;
    TPrinterChoice *choice = m_printerChoice ? m_printerChoice : RegisteredPrintSetup().printer;
    if (!choice)
        choice = &ownChoice;
    QPrinter device(QPrinter::HighResolution);
    choice->setUp(device);
    device.setDocName(QStringLiteral("Notatka"));
    if (choice->currentPrinter() == PdfPrinterName()) {
        const QString file = AskSaveFileName(QStringLiteral("Zapisz notatkę jako PDF"), QStringLiteral("notatka.pdf"),
                                             QStringLiteral("pdf"), QStringLiteral("Pliki PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        if (!MakePrivateFile(file)) {
            ShowBox(bkError, QStringLiteral("Błąd zapisu notatki!"), QStringLiteral("Błąd!"));
            return;
        }
        device.setOutputFileName(file);
    } else if (QPrinterInfo::printerInfo(choice->currentPrinter()).isNull()) {
        ShowBox(bkError, QStringLiteral("Wybrana drukarka jest niedostępna: %1").arg(choice->currentPrinter()), QStringLiteral("Błąd!"));
        return;
    }
    m_editor->print(&device);
}
