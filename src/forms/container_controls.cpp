/*
 * Implements container controls on Qt widgets: a top-level form, hand-painted bevelled panels and
 * bars, group and radio boxes, page and tab controls, and a scroll box. TCustomContainer turns its
 * bevel and border settings into content margins and paints the same rings in paintEvent, so
 * children aligned through Vcl::Realign sit inside the drawn frame; panel, page, header, status
 * bar and splitter differ in defaults and in extra painting or mouse handling. A tab sheet
 * remembers its page control and adds, renames, moves and removes its own tab, and the page
 * control detaches its sheets before it dies. PlaceControl puts a control into a parent, routing
 * sheets into page controls.
 */
#include "forms/container_controls.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace Vcl {

void PlaceControl(QWidget *control, QWidget *parent)
{
    if (!control || !parent)
        return;
    // A sheet placed on a page control becomes one of its tabs rather than a plain child; any
    // other control goes into the parent's client area.
    auto *sheet = qobject_cast<TTabSheet *>(control);
    auto *pages = qobject_cast<TPageControl *>(parent);
    if (sheet && pages) {
        sheet->setPageControl(pages);
        return;
    }
    control->setParent(ClientArea(parent));
}

} // namespace Vcl

namespace {

void drawBevel(QPainter &p, QRect r, Vcl::TBevelCut cut, int width)
{
    // bvSpace paints nothing here, yet updateMargins and paintEvent still reserve its width, as
    // they skip only bvNone.
    if (cut == Vcl::bvNone || cut == Vcl::bvSpace)
        return;
    const QColor light = Vcl::ToQColor(Vcl::clSystemColor | 20);
    const QColor dark = Vcl::ToQColor(Vcl::clSystemColor | 16);
    // Raised puts the light colour top-left and the dark bottom-right, lowered swaps them; each
    // pass shrinks the rectangle by a pixel, so a width of w draws w nested rings.
    const QColor topLeft = cut == Vcl::bvRaised ? light : dark;
    const QColor bottomRight = cut == Vcl::bvRaised ? dark : light;
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

// --- the form ----------------------------------------------------------------------------

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    resize(640, 480);
}

// --- panels and bars ---------------------------------------------------------------------

TCustomContainer::TCustomContainer(QWidget *parent, Vcl::TBevelCut outer, const QString &caption)
    : QFrame(parent)
    , m_caption(caption)
    , m_bevelOuter(outer)
{
    resize(185, 41);
    updateMargins();
}

void TCustomContainer::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TCustomContainer::setAlignment(Vcl::TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TCustomContainer::setBevelInner(Vcl::TBevelCut cut)
{
    m_bevelInner = cut;
    updateMargins();
}

void TCustomContainer::setBevelOuter(Vcl::TBevelCut cut)
{
    m_bevelOuter = cut;
    updateMargins();
}

void TCustomContainer::setBevelWidth(int width)
{
    // Bevel width is kept within 1..100, border width within 0..100.
    m_bevelWidth = qBound(1, width, 100);
    updateMargins();
}

void TCustomContainer::setBorderWidth(int width)
{
    m_borderWidth = qBound(0, width, 100);
    updateMargins();
}

void TCustomContainer::setBorderStyle(Vcl::TFormBorderStyle style)
{
    m_borderStyle = style;
    updateMargins();
}

void TCustomContainer::updateMargins()
{
    // Border width plus one bevel width per bevel, plus 2 for a border style: border 0, a raised
    // outer bevel of width 1, no inner bevel and a border style give 0+1+2 = 3 pixels on every
    // side.
    int m = m_borderWidth;
    if (m_bevelOuter != Vcl::bvNone)
        m += m_bevelWidth;
    if (m_bevelInner != Vcl::bvNone)
        m += m_bevelWidth;
    if (m_borderStyle != Vcl::bsNone)
        m += 2;
    // Aligned children stay inside the bevels, as the client area is.
    setContentsMargins(m, m, m, m);
    // Aligned children are laid out again so they follow the new margins.
    Vcl::Realign(this);
    update();
}

void TCustomContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    // Painted in the order the margins add up: the 2-pixel border ring, the outer bevel, the
    // border-width gap, then the inner bevel.
    if (m_borderStyle != Vcl::bsNone) {
        drawBevel(p, r, Vcl::bvLowered, 2);
        r.adjust(2, 2, -2, -2);
    }
    drawBevel(p, r, m_bevelOuter, m_bevelWidth);
    if (m_bevelOuter != Vcl::bvNone)
        r.adjust(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    drawBevel(p, r, m_bevelInner, m_bevelWidth);
    // The caption sits vertically centred inside the margins, aligned horizontally by the
    // alignment setting.
    if (m_showCaption && !m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(contentsRect(), int(Vcl::HorizontalAlignment(m_alignment) | Qt::AlignVCenter), Vcl::DisplayText(m_caption));
    }
}

TPanel::TPanel(QWidget *parent)
    : TCustomContainer(parent, Vcl::bvRaised)
{
}

TPage::TPage(QWidget *parent)
    : TCustomContainer(parent, Vcl::bvNone)
{
    // Pages keep a caption (TNotebook sets it) but never paint it.
    m_showCaption = false;
}

THeader::THeader(QWidget *parent)
    : TCustomContainer(parent, Vcl::bvRaised)
{
    m_showCaption = false;
    resize(250, 25);
}

void THeader::setSections(const QString &sections)
{
    m_sections = sections;
    update();
}

void THeader::paintEvent(QPaintEvent *event)
{
    TCustomContainer::paintEvent(event);
    // The sections share the width equally: 250 px with 3 sections gives cells of 83 px, the last
    // pixel unused; a line separates each section after the first.
    const QStringList parts = Vcl::SplitLines(m_sections);
    if (parts.isEmpty())
        return;
    QPainter p(this);
    const int w = width() / int(parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        const QRect cell(i * w, 0, w, height());
        p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
        if (i > 0)
            p.drawLine(cell.topLeft(), cell.bottomLeft());
    }
}

TStatusBar::TStatusBar(QWidget *parent)
    : TCustomContainer(parent, Vcl::bvLowered)
{
    setAlignment(Vcl::taLeftJustify);
    resize(200, 19);
    // Status bars default to the bottom edge.
    Vcl::SetAlign(this, Vcl::alBottom);
}

TSplitter::TSplitter(QWidget *parent)
    : TCustomContainer(parent, Vcl::bvNone)
{
    m_showCaption = false;
    resize(3, 100);
    setCursor(Qt::SplitHCursor);
    // Splitters default to a 3-pixel strip on the left edge.
    Vcl::SetAlign(this, Vcl::alLeft);
}

void TSplitter::setBeveled(bool on)
{
    m_beveled = on;
    setBevelOuter(on ? Vcl::bvRaised : Vcl::bvNone);
}

QWidget *TSplitter::neighbour() const
{
    // The control it resizes: the nearest one aligned the same way on its left or top.
    QWidget *best = nullptr;
    if (!parentWidget())
        return nullptr;
    for (QObject *o : parentWidget()->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == this || w->isHidden() || Vcl::Align(w) != Vcl::Align(this))
            continue;
        // "Before" means the control ends above the splitter for top or bottom alignment,
        // otherwise left of it; among those the largest x + y, the nearest, wins.
        const bool before = Vcl::Align(this) == Vcl::alTop || Vcl::Align(this) == Vcl::alBottom
                                ? w->geometry().bottom() < y() + 1
                                : w->geometry().right() < x() + 1;
        if (before && (!best || w->x() + w->y() > best->x() + best->y()))
            best = w;
    }
    return best;
}

void TSplitter::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->globalPosition().toPoint();
    if (QWidget *n = neighbour())
        m_startSize = (Vcl::Align(this) == Vcl::alTop || Vcl::Align(this) == Vcl::alBottom) ? n->height() : n->width();
}

void TSplitter::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *n = neighbour();
    if (!n || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint d = event->globalPosition().toPoint() - m_pressPos;
    if (Vcl::Align(this) == Vcl::alTop || Vcl::Align(this) == Vcl::alBottom)
        n->resize(n->width(), qMax(m_minSize, m_startSize + d.y()));
    else
        n->resize(qMax(m_minSize, m_startSize + d.x()), n->height());
    Vcl::Realign(parentWidget());
}

TStatusPanel::TStatusPanel(QObject *parent)
    : QObject(parent)
{
}

// --- boxes -------------------------------------------------------------------------------

TGroupBox::TGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    resize(185, 105);
}

void TGroupBox::setCaption(const QString &caption)
{
    m_caption = caption;
    setTitle(Vcl::DisplayText(caption));
}

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
    resize(185, 105);
}

void TRadioGroup::setCaption(const QString &caption)
{
    m_caption = caption;
    setTitle(Vcl::DisplayText(caption));
}

void TRadioGroup::setItems(const QString &items)
{
    m_items = Vcl::SplitLines(items);
    // Rebuilding deletes the old buttons; the selected index survives if still in range, otherwise
    // it becomes -1.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        // Each button records its own index when checked; unchecking leaves the index.
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_itemIndex = i;
        });
        b->show();
        m_buttons << b;
    }
    if (m_itemIndex >= m_items.size())
        m_itemIndex = -1;
    if (m_itemIndex >= 0)
        m_buttons[m_itemIndex]->setChecked(true);
    arrange();
}

void TRadioGroup::setItemIndex(int index)
{
    // Clamped to -1..count-1: 7 with 3 buttons selects the last one.
    index = qBound(-1, index, int(m_buttons.size()) - 1);
    m_itemIndex = index;
    if (index < 0) {
        for (QRadioButton *b : std::as_const(m_buttons)) {
            // Auto-exclusive buttons cannot be unchecked singly, so exclusivity is switched off
            // around the uncheck.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else {
        m_buttons[index]->setChecked(true);
    }
}

void TRadioGroup::setColumns(int columns)
{
    // 1 to 16 columns.
    m_columns = qBound(1, columns, 16);
    arrange();
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    arrange();
}

void TRadioGroup::arrange()
{
    if (m_buttons.isEmpty())
        return;
    // The first row starts below the title line.
    const int top = fontMetrics().height() + 2;
    // Buttons fill column by column: 5 buttons in 2 columns give 3 rows, buttons 0 to 2 in the
    // first column and 3 and 4 in the second; 8 pixels are kept on each side.
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int cellW = qMax(1, (width() - 16) / m_columns);
    const int cellH = qMax(1, (height() - top - 4) / qMax(1, rows));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int col = i / rows;
        const int row = i % rows;
        m_buttons[i]->setGeometry(8 + col * cellW, top + row * cellH, cellW, qMin(cellH, m_buttons[i]->sizeHint().height()));
    }
}

// --- pages -------------------------------------------------------------------------------

TNotebook::TNotebook(QWidget *parent)
    : QStackedWidget(parent)
{
    resize(150, 150);
    // A new notebook has one page, "Default".
    setPages(QStringLiteral("Default"));
}

QString TNotebook::Pages() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << widget(i)->windowTitle();
    return Vcl::JoinLines(out);
}

void TNotebook::setPages(const QString &captions)
{
    // Every old page is deleted, with whatever controls it holds.
    while (count() > 0) {
        QWidget *w = widget(0);
        removeWidget(w);
        delete w;
    }
    for (const QString &c : Vcl::SplitLines(captions)) {
        auto *page = new TPage(this);
        // The window title is what Pages, ActivePage and setActivePage read.
        page->setWindowTitle(c);
        page->setCaption(c);
        addWidget(page);
    }
}

QString TNotebook::ActivePage() const
{
    return currentWidget() ? currentWidget()->windowTitle() : QString();
}

void TNotebook::setActivePage(const QString &caption)
{
    for (int i = 0; i < count(); ++i) {
        // The first page of exactly that title; an unknown title changes nothing.
        if (widget(i)->windowTitle() == caption) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TNotebook::setPageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

TTabControl::TTabControl(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    // Only a tab bar: switching tabs shows no pages of its own.
    resize(289, 193);
}

QString TTabControl::Tabs() const
{
    QStringList out;
    for (int i = 0; i < m_bar->count(); ++i)
        out << m_bar->tabText(i);
    return Vcl::JoinLines(out);
}

void TTabControl::setTabs(const QString &tabs)
{
    while (m_bar->count() > 0)
        m_bar->removeTab(0);
    for (const QString &t : Vcl::SplitLines(tabs))
        m_bar->addTab(t);
    // The bar spans the full width at its preferred height; resizeEvent keeps this.
    m_bar->resize(width(), m_bar->sizeHint().height());
}

void TTabControl::setTabIndex(int index)
{
    // -1 is allowed and means no tab.
    if (index >= -1 && index < m_bar->count())
        m_bar->setCurrentIndex(index);
}

void TTabControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bar->resize(width(), m_bar->sizeHint().height());
}

TTabSheet::TTabSheet(QWidget *parent)
    : QWidget(parent)
{
}

TTabSheet::~TTabSheet()
{
    // The tab goes before the sheet, so the control is not left with a tab for a destroyed page.
    if (m_pageControl) {
        const int i = m_pageControl->indexOf(this);
        if (i >= 0)
            m_pageControl->removeTab(i);
    }
}

void TTabSheet::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_pageControl) {
        const int i = m_pageControl->indexOf(this);
        if (i >= 0)
            m_pageControl->setTabText(i, Vcl::DisplayText(caption));
    }
}

void TTabSheet::setPageControl(TPageControl *pageControl)
{
    if (pageControl == m_pageControl)
        return;
    if (m_pageControl) {
        const int i = m_pageControl->indexOf(this);
        if (i >= 0)
            m_pageControl->removeTab(i);
    }
    m_pageControl = pageControl;
    if (pageControl) {
        const int i = pageControl->addTab(this, Vcl::DisplayText(m_caption));
        // The tab's visibility is stored on the sheet, so it is applied whenever the sheet joins a
        // control.
        pageControl->setTabVisible(i, m_tabVisible);
    } else {
        // A detached sheet loses its parent but is not deleted.
        setParent(nullptr);
    }
}

void TTabSheet::setTabVisible(bool visible)
{
    m_tabVisible = visible;
    if (m_pageControl) {
        const int i = m_pageControl->indexOf(this);
        if (i >= 0)
            m_pageControl->setTabVisible(i, visible);
    }
}

int TTabSheet::PageIndex() const
{
    return m_pageControl ? m_pageControl->indexOf(const_cast<TTabSheet *>(this)) : -1;
}

void TTabSheet::setPageIndex(int index)
{
    if (!m_pageControl)
        return;
    const int from = m_pageControl->indexOf(this);
    if (from < 0 || index < 0 || index >= m_pageControl->count() || index == from)
        return;
    // Moving the tab moves the page with it, as QTabWidget follows its bar's moves.
    m_pageControl->tabBar()->moveTab(from, index);
}

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    resize(289, 193);
}

TPageControl::~TPageControl()
{
    // Sheets forget the control before it dies, so their destructors, run later by the child
    // deletion, do not reach back into it.
    for (int i = 0; i < count(); ++i)
        if (auto *sheet = qobject_cast<TTabSheet *>(widget(i)))
            sheet->forgetPageControl();
}

TTabSheet *TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}

void TPageControl::setActivePage(TTabSheet *sheet)
{
    if (sheet && indexOf(sheet) >= 0)
        setCurrentWidget(sheet);
}

void TPageControl::setActivePageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

Vcl::TTabPosition TPageControl::TabPosition() const
{
    switch (tabPosition()) {
    case QTabWidget::South: return Vcl::tpBottom;
    case QTabWidget::West: return Vcl::tpLeft;
    case QTabWidget::East: return Vcl::tpRight;
    default: return Vcl::tpTop;
    }
}

void TPageControl::setTabPosition(Vcl::TTabPosition position)
{
    static const QTabWidget::TabPosition map[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East};
    // The position is used as an index into North, South, West and East, clamped to 0..3.
    QTabWidget::setTabPosition(map[qBound(0, int(position), 3)]);
}

TScrollBox::TScrollBox(QWidget *parent)
    : QScrollArea(parent)
{
    resize(185, 41);
    // The content is not resized by the area (widgetResizable is false); fitContent sizes it.
    auto *inner = new QWidget;
    inner->installEventFilter(this);
    setWidget(inner);
    setWidgetResizable(false);
}

void TScrollBox::setAutoScroll(bool on)
{
    m_autoScroll = on;
    // With autoscroll off both scroll bars stay hidden.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TScrollBox::eventFilter(QObject *watched, QEvent *event)
{
    // The filter watches both the content widget and every widget added to it.
    if (watched == widget()) {
        // A layout file places a control only after it was added, so the content also
        // follows every later move and resize of its controls: a control set below the
        // first size would otherwise lie outside the content and never show.
        if (event->type() == QEvent::ChildAdded) {
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        }
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
            fitContent();
    } else if (watched->parent() == widget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        fitContent();
    }
    return QScrollArea::eventFilter(watched, event);
}

void TScrollBox::fitContent()
{
    QWidget *inner = widget();
    // Never smaller than the viewport: viewport 200x100 and a child at (150, 80) sized 100x50
    // unite to right 249, bottom 129, so the content becomes 250x130.
    QRect bounds(0, 0, viewport()->width(), viewport()->height());
    for (QObject *o : inner->children()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            bounds = bounds.united(w->geometry());
    }
    // QRect's right and bottom are inclusive, hence the +1.
    inner->resize(bounds.right() + 1, bounds.bottom() + 1);
}
