#include "printing/ui/calibration_window.h"

#include "common/user_interface.h"
#include "widgets/form_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

TFormPlacement calibrationPlacement()
{
    return TFormPlacement(TFormPlacement::SettingsFile, QStringLiteral("zeltovarko.ini"), QStringLiteral("ustawxyform"));
}

// Where the page outline stands when it is not shifted, inside the picture.
constexpr QRect kBaseOutline(40, 36, 150, 200);

struct TSampleField
{
    QRect rect; // relative to the outline
    const char16_t *text;
};
const TSampleField kSamples[] = {
    {{70, 24, 70, 14}, u"1200,00"}, {{70, 52, 70, 14}, u"800,00"}, {{70, 80, 70, 14}, u"3600,00"},
    {{10, 130, 70, 14}, u"ABC 123"}, {{10, 158, 70, 14}, u"DEF 456"},
};

QToolButton *actionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The page outline with its sample fields, drawn where the selected page's shift puts it.
class TfrmUstawXY::TPicture : public QWidget
{
public:
    explicit TPicture(TfrmUstawXY *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("imgPage"));
        setFixedSize(kBaseOutline.width() + 2 * kBaseOutline.left(), kBaseOutline.height() + 2 * kBaseOutline.top());
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        painter.drawRect(kBaseOutline);
        const QRect outline = m_owner->outlineRect();
        painter.setPen(Qt::black);
        painter.drawRect(outline);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        for (const TSampleField &field : kSamples) {
            const QRect r = field.rect.translated(outline.topLeft());
            painter.setPen(QColor(0x80, 0x80, 0xFF));
            painter.drawRect(r);
            painter.setPen(Qt::black);
            painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf16(field.text));
        }
    }

private:
    TfrmUstawXY *m_owner;
};

TfrmUstawXY::TfrmUstawXY(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUstawXY"));
    setWindowTitle(QStringLiteral("Ustawienia współrzędnych"));

    auto *actSave = new QAction(QStringLiteral("F2 &Zapisz"), this);
    actSave->setObjectName(QStringLiteral("actSave"));
    auto *actCancel = new QAction(QStringLiteral("ESC &Porzuć"), this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(actSave, &QAction::triggered, this, &TfrmUstawXY::actSaveExecute);
    connect(actCancel, &QAction::triggered, this, &TfrmUstawXY::actCancelExecute);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Formularz:"), this));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    titleRow->addWidget(m_title, 1);

    m_grid = new QTableWidget(1, 5, this);
    m_grid->setObjectName(QStringLiteral("grdPages"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Strona"), QStringLiteral("X"), QStringLiteral("Y"),
                                       QStringLiteral("DX"), QStringLiteral("DY")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setColumnWidth(0, 40);
    for (int c = 1; c < 5; ++c)
        m_grid->setColumnWidth(c, 35);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setFixedWidth(40 + 4 * 35 + 2 * m_grid->frameWidth());
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { SelectPage(row + 1); });

    m_picture = new TPicture(this);
    m_shift = new QLabel(m_picture);
    m_shift->setObjectName(QStringLiteral("lblShift"));

    // The move buttons stand around the label "przesuń".
    auto *moves = new QGridLayout;
    auto moveButton = [this](const QString &text, const char *name, void (TScriptCalibration::*step)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, step] { move(step); });
        return button;
    };
    moves->addWidget(moveButton(QStringLiteral("▲"), "btnUp", &TScriptCalibration::MoveUp), 0, 1);
    moves->addWidget(moveButton(QStringLiteral("◀"), "btnLeft", &TScriptCalibration::MoveLeft), 1, 0);
    moves->addWidget(new QLabel(QStringLiteral("przesuń"), this), 1, 1, Qt::AlignCenter);
    moves->addWidget(moveButton(QStringLiteral("▶"), "btnRight", &TScriptCalibration::MoveRight), 1, 2);
    moves->addWidget(moveButton(QStringLiteral("▼"), "btnDown", &TScriptCalibration::MoveDown), 2, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(m_grid);
    left->addStretch(1);
    left->addLayout(moves);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_picture, 0, Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(actionButton(actSave, this));
    buttons->addWidget(actionButton(actCancel, this));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    m_grid->installEventFilter(this);
    refresh();
}

TfrmUstawXY::~TfrmUstawXY() = default;

bool TfrmUstawXY::LoadScript(const QString &fileName)
{
    const bool loaded = m_calibration.LoadScript(fileName);
    refresh();
    return loaded;
}

bool TfrmUstawXY::SaveScript()
{
    if (m_calibration.fileName().isEmpty())
        return false;
    if (m_calibration.SaveScript())
        return true;
    ShowBox(bkError, QStringLiteral("Błąd zapisu formularza!"));
    return false;
}

void TfrmUstawXY::SelectPage(int page)
{
    m_calibration.SelectPage(page);
    refresh();
}

void TfrmUstawXY::move(void (TScriptCalibration::*step)())
{
    (m_calibration.*step)();
    refresh();
}

QRect TfrmUstawXY::outlineRect() const
{
    const TScriptCalibration::TPageEntry *entry = m_calibration.selectedEntry();
    if (!entry)
        return kBaseOutline;
    const int perMm = int(std::lround(logicalDpiX() / 25.4));
    const int dx = int(std::lround(entry->dx * perMm)) + 1;
    const int dy = int(std::lround(entry->dy * perMm)) + 1;
    return kBaseOutline.translated(dx, dy);
}

QString TfrmUstawXY::shiftLabel() const
{
    const TScriptCalibration::TPageEntry *entry = m_calibration.selectedEntry();
    const double dx = entry ? entry->dx : 0;
    const double dy = entry ? entry->dy : 0;
    return QStringLiteral("dx:") + TScriptCalibration::gridNumber(dx) + QStringLiteral(" dy:")
         + TScriptCalibration::gridNumber(dy);
}

void TfrmUstawXY::refresh()
{
    m_title->setText(m_calibration.formTitle());
    const auto &entries = m_calibration.entries();
    const int rows = std::max<int>(1, int(entries.size()));
    m_grid->clearContents();
    m_grid->setRowCount(rows);
    for (int i = 0; i < entries.size(); ++i) {
        const auto &e = entries.at(i);
        const QStringList cells{QString::number(i + 1), TScriptCalibration::gridNumber(e.x),
                                TScriptCalibration::gridNumber(e.y), TScriptCalibration::gridNumber(e.dx),
                                TScriptCalibration::gridNumber(e.dy)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, c, item);
        }
    }
    // The grid is as high as its rows; it never scrolls.
    m_grid->setFixedHeight(m_grid->horizontalHeader()->height() + rows * m_grid->verticalHeader()->defaultSectionSize()
                           + 2 * m_grid->frameWidth() + 2);
    const int selected = m_calibration.selectedPage();
    if (selected > 0)
        m_grid->selectRow(selected - 1);
    else
        m_grid->clearSelection();

    m_shift->setText(shiftLabel());
    m_shift->adjustSize();
    const QRect outline = outlineRect();
    m_shift->move(std::max(0, outline.left()), std::max(0, outline.top() - 16));
    m_picture->update();
}

bool TfrmUstawXY::windowKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        move(&TScriptCalibration::MoveUp);
        return true;
    case Qt::Key_Down:
        move(&TScriptCalibration::MoveDown);
        return true;
    case Qt::Key_Left:
        move(&TScriptCalibration::MoveLeft);
        return true;
    case Qt::Key_Right:
        move(&TScriptCalibration::MoveRight);
        return true;
    case Qt::Key_F2:
        actSaveExecute();
        return true;
    case Qt::Key_Escape:
        actCancelExecute();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9 && event->modifiers() == Qt::NoModifier) {
        SelectPage(event->key() - Qt::Key_0);
        return true;
    }
    return false;
}

bool TfrmUstawXY::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && windowKey(static_cast<QKeyEvent *>(event)))
        return true;
    // Esc and F2 are the window's even where a control would take them as a shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmUstawXY::keyPressEvent(QKeyEvent *event)
{
    if (windowKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void TfrmUstawXY::showEvent(QShowEvent *event)
{
    calibrationPlacement().restore(this);
    QDialog::showEvent(event);
    m_grid->setFocus();
}

void TfrmUstawXY::closeEvent(QCloseEvent *event)
{
    calibrationPlacement().save(this);
    QDialog::closeEvent(event);
}

void TfrmUstawXY::actSaveExecute()
{
    SaveScript();
    calibrationPlacement().save(this);
    done(QDialog::Accepted);
}

void TfrmUstawXY::actCancelExecute()
{
    calibrationPlacement().save(this);
    done(QDialog::Rejected);
}
