#include "printing/ui/script_editor_window.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/user_interface.h"
#include "widgets/form_placement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QSignalBlocker>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TFormPlacement editorPlacement()
{
    return TFormPlacement(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Global"),
                          QStringLiteral("ScrEditor"));
}

QToolButton *actionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfrmEditScript::TfrmEditScript(QWidget *parent, bool standAlone)
    : QDialog(parent), m_standAlone(standAlone)
{
    setObjectName(QStringLiteral("frmEditScript"));
    setWindowTitle(QStringLiteral("Edycja formularza"));
    setSizeGripEnabled(true);
    resize(700, 520);

    m_actSave = new QAction(QStringLiteral("F2 &Zapisz"), this);
    m_actSave->setObjectName(QStringLiteral("actSave"));
    m_actSave->setShortcut(Qt::Key_F2);
    m_actClose = new QAction(QStringLiteral("ESC &Zamknij"), this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    m_actClose->setShortcut(Qt::Key_Escape);
    addAction(m_actSave);
    addAction(m_actClose);
    connect(m_actSave, &QAction::triggered, this, &TfrmEditScript::actSaveExecute);
    connect(m_actClose, &QAction::triggered, this, &TfrmEditScript::actCloseExecute);

    auto *bar = new QHBoxLayout;
    bar->addWidget(actionButton(m_actSave, this));
    bar->addWidget(actionButton(m_actClose, this));
    bar->addSpacing(12);
    m_fonts = new QFontComboBox(this);
    m_fonts->setObjectName(QStringLiteral("cbFont"));
    m_fonts->setFocusPolicy(Qt::ClickFocus);
    bar->addWidget(m_fonts);
    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QStringLiteral("cbSize"));
    m_sizes->setEditable(true);
    m_sizes->setInsertPolicy(QComboBox::NoInsert);
    m_sizes->addItems(sizeTexts());
    m_sizes->setCurrentText(QStringLiteral("10"));
    m_sizes->setFocusPolicy(Qt::ClickFocus);
    m_sizes->setMinimumContentsLength(3);
    bar->addWidget(m_sizes);
    m_fileField = new QLineEdit(this);
    m_fileField->setObjectName(QStringLiteral("edtFile"));
    m_fileField->setReadOnly(true);
    m_loadButton = new QToolButton(this);
    m_loadButton->setObjectName(QStringLiteral("btnLoad"));
    m_loadButton->setText(QStringLiteral("Wczytaj..."));
    m_fileField->setVisible(m_standAlone);
    m_loadButton->setVisible(m_standAlone);
    bar->addWidget(m_fileField, 1);
    bar->addWidget(m_loadButton);
    if (!m_standAlone)
        bar->addStretch(1);
    connect(m_loadButton, &QToolButton::clicked, this, &TfrmEditScript::btnLoadClick);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memScript"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    m_text->setFont(font);
    {
        // The list shows the face that stands in when "Lucida Console" is not installed.
        const QSignalBlocker quiet(m_fonts);
        m_fonts->setCurrentFont(QFont(QFontInfo(font).family()));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);

    connect(m_sizes, &QComboBox::currentTextChanged, this, &TfrmEditScript::sizeChanged);
    connect(m_fonts, &QFontComboBox::currentFontChanged, this, &TfrmEditScript::fontChanged);

    if (m_standAlone) {
        const QStringList args = QCoreApplication::arguments();
        if (args.size() > 1)
            m_fileName = args.at(1);
    }
}

TfrmEditScript::~TfrmEditScript() = default;

QStringList TfrmEditScript::sizeTexts()
{
    return {QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
            QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("16"),
            QStringLiteral("18"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26")};
}

void TfrmEditScript::restoreChoices()
{
    const TFormPlacement placement = editorPlacement();
    placement.restore(this);
    m_restoring = true;
    const QString family = placement.readString(QStringLiteral("FontName"));
    if (!family.isEmpty()) {
        m_fonts->setCurrentFont(QFont(family));
        fontChanged(QFont(family));
    }
    const QString size = placement.readString(QStringLiteral("FontSize"));
    if (!size.isEmpty()) {
        m_sizes->setCurrentText(size);
        sizeChanged(size);
    }
    m_restoring = false;
}

void TfrmEditScript::remember() const
{
    const TFormPlacement placement = editorPlacement();
    placement.save(this);
    placement.writeString(QStringLiteral("FontName"), m_text->font().family());
    placement.writeString(QStringLiteral("FontSize"), m_sizes->currentText());
}

void TfrmEditScript::showEvent(QShowEvent *event)
{
    restoreChoices();
    m_text->clear();
    if (!m_fileName.isEmpty())
        loadFile();
    m_fileField->setText(m_fileName);
    m_text->setFocus();
    QDialog::showEvent(event);
}

void TfrmEditScript::closeEvent(QCloseEvent *event)
{
    remember();
    QDialog::closeEvent(event);
}

void TfrmEditScript::keyPressEvent(QKeyEvent *event)
{
    // Esc is an action of its own; the dialog's built-in reject would skip it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmEditScript::loadFile()
{
    QString text;
    const QString file = ResolvePath(m_fileName);
    if (!QFileInfo(file).isFile() || !ReadCp1250File(file, text)) {
        ShowBox(bkError, QStringLiteral("Błąd otwarcia pliku\n") + m_fileName, QStringLiteral("Błąd!"));
        return false;
    }
    // The scripts are written with CR LF; the editor works with line feeds alone.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    text.replace(lineBreak, QStringLiteral("\n"));
    m_text->setPlainText(text);
    return true;
}

bool TfrmEditScript::saveFile()
{
    if (m_fileName.isEmpty())
        return true;
    QString text = m_text->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
    if (WriteCp1250File(m_fileName, text))
        return true;
    ShowBox(bkError, QStringLiteral("Błąd zapisu pliku!"), QStringLiteral("Błąd!"));
    return false;
}

void TfrmEditScript::actSaveExecute()
{
    // A failed save keeps the window and its text: closing would throw the edits away.
    if (!saveFile())
        return;
    m_text->clear();
    remember();
    done(QDialog::Accepted);
    if (m_standAlone)
        QApplication::quit();
}

void TfrmEditScript::actCloseExecute()
{
    m_text->clear();
    remember();
    done(QDialog::Rejected);
    if (m_standAlone)
        QApplication::quit();
}

void TfrmEditScript::btnLoadClick()
{
    if (!saveFile())
        return;
    const QString chosen = AskOpenFileName(QStringLiteral("Wybierz formularz..."), AppDir(),
                                           QStringLiteral("Skrypty (*.ARK *.ark);;Pliki tekstowe (*.TXT *.txt);;"
                                                          "Wszystkie pliki (*)"));
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    m_fileField->setText(m_fileName);
    m_text->clear();
    loadFile();
}

void TfrmEditScript::sizeChanged(const QString &text)
{
    bool ok = false;
    int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > 400)
        size = 10;
    QFont font = m_text->font();
    font.setPointSize(size);
    m_text->setFont(font);
}

void TfrmEditScript::fontChanged(const QFont &chosen)
{
    QFont font = m_text->font();
    font.setFamily(chosen.family());
    m_text->setFont(font);
}
