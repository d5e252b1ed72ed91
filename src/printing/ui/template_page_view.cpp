/*
 * Draws one template page at a chosen zoom and lets the mouse and keyboard add, select, move,
 * resize and delete its objects. The view edits the page through the pointer given to setPage and
 * keeps only the index of the selected object; positions are millimetres from the margin corner,
 * turned into pixels by m_scale. Painting uses a cached pixmap of paper, scan, margins and every
 * object except the selected one, which is drawn live on top. Before each edit the beforeChange
 * hook runs and objectsChanged follows; new objects first pass prepareNewObject, which may refuse
 * them.
 */
#include "printing/ui/template_page_view.h"

#include "printing/barcode.h"
#include "printing/print_fonts.h"
#include "printing/print_engine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPageGap = 12;   // pixels around the paper
constexpr double kHandle = 7;     // pixels, the resize handle
constexpr double kMinSize = 1;    // mm, the least a box may be
constexpr double kGrid = 0.5;     // mm, the mouse moves objects by this step

// Rounds to the nearest grid step, halves away from zero: 12.3 mm gives 24.6 steps, rounded to 25,
// so 12.5 mm.
double snap(double mm)
{
    return std::round(mm / kGrid) * kGrid;
}

// Size in mm that a new object starts with; a line gets height 0, so it begins as a horizontal
// stroke from the click point. A value outside the listed kinds falls back to 10 by 10.
QSizeF defaultSize(TTemplateObjectKind kind)
{
    switch (kind) {
    case TTemplateObjectKind::Text:
        return {40, 6};
    case TTemplateObjectKind::Line:
        return {40, 0};
    case TTemplateObjectKind::Rectangle:
        return {40, 20};
    case TTemplateObjectKind::Picture:
        return {30, 30};
    case TTemplateObjectKind::CheckBox:
        return {5, 5};
    case TTemplateObjectKind::Barcode:
        return {40, 15};
    }
    return {10, 10};
}

} // namespace

TTemplatePageView::TTemplatePageView(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets arrows, Delete and Esc reach keyPressEvent; mouse tracking delivers moves
    // without a pressed button, so the cursor can change on hover.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Rendered once from a fixed sample number and drawn for every barcode object, whatever its
    // own content.
    m_barcode = RenderEan13(u"5901234123457"_s);
}

// Only the pointer is kept, so the page must stay alive and at the same address while it is shown;
// a null page shows a blank 210 by 297 mm sheet. The selection is cleared and announced even when
// nothing was selected.
void TTemplatePageView::setPage(TTemplatePage *page)
{
    m_page = page;
    m_selected = -1;
    m_drag = None;
    pageChanged();
    emit selectionChanged(-1);
}

void TTemplatePageView::setZoom(double zoom)
{
    m_zoom = zoom > 0 ? zoom : 1.0;
    // Pixels per millimetre at 96 dpi: zoom 1 gives 96 / 25.4, about 3.78, so a 210 mm wide page
    // takes about 794 pixels plus the gaps.
    m_scale = m_zoom * 96 / 25.4;
    pageChanged();
}

// Called after the page was changed from outside, such as by undo: a selection that now points
// past the last object is dropped, the widget is resized to the paper and the cache is rebuilt on
// the next paint.
void TTemplatePageView::pageChanged()
{
    m_backgroundValid = false;
    if (m_selected >= 0 && (!m_page || m_selected >= int(m_page->objects.size())))
        m_selected = -1;
    setFixedSize(sizeHint());
    update();
}

void TTemplatePageView::setScan(const QImage &image, const QSizeF &sizeMM)
{
    m_scan = image;
    // The scan is drawn from the paper's top-left corner at this physical size, not stretched to
    // fit the paper.
    m_scanMM = sizeMM;
    m_backgroundValid = false;
    update();
}

QSize TTemplatePageView::sizeHint() const
{
    const QSizeF paper = m_page ? m_page->paperSizeMM() : QSizeF(210, 297);
    return QSize(int(std::ceil(paper.width() * m_scale + 2 * kPageGap)), int(std::ceil(paper.height() * m_scale + 2 * kPageGap)));
}

void TTemplatePageView::setSelected(int index)
{
    if (!m_page || index < 0 || index >= int(m_page->objects.size()))
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    // The cached background leaves out the selected object, so it has to be rebuilt whenever the
    // selection changes.
    m_backgroundValid = false;
    update();
    emit selectionChanged(index);
}

QRectF TTemplatePageView::pageRect() const
{
    const QSizeF paper = m_page ? m_page->paperSizeMM() : QSizeF(210, 297);
    return QRectF(kPageGap, kPageGap, paper.width() * m_scale, paper.height() * m_scale);
}

QRectF TTemplatePageView::marginRect() const
{
    if (!m_page)
        return pageRect();
    return pageRect().adjusted(m_page->marginLeft * m_scale, m_page->marginTop * m_scale, -m_page->marginRight * m_scale,
                               -m_page->marginBottom * m_scale);
}

QPointF TTemplatePageView::toWidget(const QPointF &mm) const
{
    const QPointF origin = marginRect().topLeft();
    // With a 10 mm left margin at 3.78 px/mm the origin lies at 12 + 37.8 = 49.8 px, so an object
    // at 5 mm starts at 68.7 px.
    return origin + mm * m_scale;
}

QPointF TTemplatePageView::toMM(const QPointF &p) const
{
    return (p - marginRect().topLeft()) / m_scale;
}

QRectF TTemplatePageView::objectRect(int index) const
{
    if (!m_page || index < 0 || index >= int(m_page->objects.size()))
        return QRectF();
    const QRectF r = m_page->objects[size_t(index)].rect;
    // Normalised so that a line drawn up or to the left, with negative width or height, still
    // yields a positive box for hit tests and repaint regions.
    return QRectF(toWidget(r.topLeft()), r.size() * m_scale).normalized();
}

const QImage &TTemplatePageView::pictureOf(const TTemplateObject &object)
{
    // The embedded bytes are the cache key, or the file name when there are none. Only embedded
    // bytes are decoded, so a picture given by file name alone caches a null image and is drawn as
    // a placeholder.
    const QByteArray key = object.picture.isEmpty() ? object.pictureFile.toUtf8() : object.picture;
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) {
        QImage image;
        if (!object.picture.isEmpty())
            image.loadFromData(object.picture);
        it = m_pictures.insert(key, image);
    }
    return it.value();
}

void TTemplatePageView::paintObject(QPainter &p, const TTemplateObject &o)
{
    // r keeps the signed size so that a line keeps its direction; every other kind is drawn in the
    // normalised box.
    const QRectF r(toWidget(o.rect.topLeft()), o.rect.size() * m_scale);
    const QRectF box = r.normalized();
    auto pen = [&](double widthMM, const QColor &color) {
        QPen pn(color.isValid() ? color : QColor(Qt::black));
        pn.setWidthF(std::max(1.0, widthMM * m_scale));
        return pn;
    };
    switch (o.kind) {
    case TTemplateObjectKind::Text: {
        if (o.fill.isValid())
            p.fillRect(box, o.fill);
        TMWFontInfo info;
        info.name = o.fontName;
        info.size = o.fontSize;
        info.style = o.fontStyle;
        QFont font = MakeFormFont(info);
        // Point sizes are 1/72 inch; the page is drawn at m_scale pixels a millimetre.
        font.setPixelSize(std::max(1, int(std::lround(o.fontSize / 72.0 * 25.4 * m_scale))));
        p.setFont(font);
        p.setPen(o.fontColor);
        int flags = o.hAlign == TTemplateHAlign::Right ? Qt::AlignRight
                    : o.hAlign == TTemplateHAlign::Center ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        flags |= o.vAlign == TTemplateVAlign::Bottom ? Qt::AlignBottom
                 : o.vAlign == TTemplateVAlign::Center ? Qt::AlignVCenter
                                                       : Qt::AlignTop;
        if (o.wordWrap)
            flags |= Qt::TextWordWrap;
        p.save();
        // Text that overflows is cut at the box, with one pixel of slack around it, and the text
        // area is inset 0.5 mm on the left and the right.
        p.setClipRect(box.adjusted(-1, -1, 1, 1));
        p.drawText(box.adjusted(0.5 * m_scale, 0, -0.5 * m_scale, 0), flags, o.text);
        p.restore();
        if (o.frame) {
            p.setPen(pen(o.frameWidth, o.frameColor));
            // Each side of the frame is its own bit, so any combination of edges can be drawn.
            if (o.frame & tfTop)
                p.drawLine(box.topLeft(), box.topRight());
            if (o.frame & tfRight)
                p.drawLine(box.topRight(), box.bottomRight());
            if (o.frame & tfBottom)
                p.drawLine(box.bottomLeft(), box.bottomRight());
            if (o.frame & tfLeft)
                p.drawLine(box.topLeft(), box.bottomLeft());
        } else {
            // An unframed text still shows where it lies.
            QPen dotted(QColor(160, 160, 160));
            dotted.setStyle(Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(box);
        }
        break;
    }
    case TTemplateObjectKind::Line:
        p.setPen(pen(o.frameWidth, o.frameColor));
        // Drawn corner to corner of the signed rect: height 0 gives a horizontal line, width 0 a
        // vertical one, and negative sizes point left or up.
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case TTemplateObjectKind::Rectangle:
        if (o.fill.isValid())
            p.fillRect(box, o.fill);
        p.setPen(o.frame ? pen(o.frameWidth, o.frameColor) : QPen(Qt::NoPen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        break;
    case TTemplateObjectKind::Picture: {
        const QImage &image = pictureOf(o);
        if (!image.isNull()) {
            QRectF target = box;
            if (o.keepAspect) {
                const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                // Fits and centres the image: a 300 by 100 pixel image in a 30 by 30 mm box
                // becomes 30 by 10 mm, with 10 mm left free above and below.
                target = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            }
            p.drawImage(target, image);
        } else {
            p.fillRect(box, QColor(230, 230, 230));
            p.setPen(Qt::darkGray);
            p.drawText(box, Qt::AlignCenter, o.pictureFile.isEmpty() ? u"obraz"_s : o.pictureFile);
        }
        QPen dotted(QColor(160, 160, 160));
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.drawRect(box);
        break;
    }
    case TTemplateObjectKind::CheckBox:
        if (o.fill.isValid())
            p.fillRect(box, o.fill);
        p.setPen(pen(o.frameWidth, o.frameColor));
        p.drawRect(box);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(2, 2));
        p.drawLine(box.bottomLeft() + QPointF(2, -2), box.topRight() + QPointF(-2, 2));
        break;
    case TTemplateObjectKind::Barcode:
        if (!m_barcode.isNull())
            p.drawImage(box, m_barcode);
        else
            p.fillRect(box, Qt::gray);
        break;
    }
}

void TTemplatePageView::rebuildBackground()
{
    const qreal dpr = devicePixelRatioF();
    m_background = QPixmap((QSizeF(size()) * dpr).toSize());
    m_background.setDevicePixelRatio(dpr);
    m_background.fill(QColor(128, 128, 128));
    QPainter p(&m_background);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(pageRect(), Qt::white);
    if (!m_scan.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(pageRect());
        p.setOpacity(0.45);
        p.drawImage(QRectF(pageRect().topLeft(), m_scanMM * m_scale), m_scan);
        p.restore();
    }
    QPen margin(QColor(120, 160, 220));
    margin.setStyle(Qt::DashLine);
    p.setPen(margin);
    p.drawRect(marginRect());
    if (m_page) {
        for (size_t i = 0; i < m_page->objects.size(); ++i)
            if (int(i) != m_selected)
                paintObject(p, m_page->objects[i]);
    }
    // Remembers which object was left out, so paintEvent can tell when the selection no longer
    // matches the cache.
    m_backgroundWithout = m_selected;
    m_backgroundValid = true;
}

void TTemplatePageView::paintSelection(QPainter &p)
{
    if (m_selected < 0)
        return;
    const QRectF r = objectRect(m_selected).adjusted(-1, -1, 1, 1);
    QPen pen(QColor(0, 90, 220));
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.fillRect(QRectF(r.bottomRight() - QPointF(kHandle, kHandle), QSizeF(kHandle, kHandle)), QColor(0, 90, 220));
}

void TTemplatePageView::paintEvent(QPaintEvent *)
{
    // Rebuilt when invalidated, when the selection differs from the one left out, or when the
    // widget size no longer matches, as after a zoom.
    if (!m_backgroundValid || m_backgroundWithout != m_selected || m_background.size() / devicePixelRatioF() != size())
        rebuildBackground();
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
    // Objects above the selected one are drawn again so the stacking stays as printed.
    if (m_page && m_selected >= 0) {
        // The selected object is drawn live on every paint, which is why a drag can repaint just
        // its strip without touching the cache.
        paintObject(p, m_page->objects[size_t(m_selected)]);
        const QRectF sel = objectRect(m_selected);
        for (size_t i = size_t(m_selected) + 1; i < m_page->objects.size(); ++i)
            if (objectRect(int(i)).intersects(sel))
                paintObject(p, m_page->objects[i]);
    }
    paintSelection(p);
}

// The 3 px tolerance on every side lets a line of height 0 be hit.
int TTemplatePageView::objectAt(const QPointF &point) const
{
    if (!m_page)
        return -1;
    // The topmost object wins: the last drawn.
    for (int i = int(m_page->objects.size()) - 1; i >= 0; --i)
        if (objectRect(i).adjusted(-3, -3, 3, 3).contains(point))
            return i;
    return -1;
}

bool TTemplatePageView::onHandle(const QPointF &point) const
{
    if (m_selected < 0)
        return false;
    const QRectF r = objectRect(m_selected);
    // The hit square is twice the size of the drawn handle and centred on the corner, so it
    // reaches kHandle past the box as well as inside it.
    return QRectF(r.bottomRight() - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle)).contains(point);
}

void TTemplatePageView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (!m_page || event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    m_pressMM = toMM(pos);
    m_dragChanged = false;
    if (m_tool != Select) {
        TTemplateObject o;
        // Indexed by the tool's value, so the order must follow the tool enum; two of the entries
        // give Text.
        static const TTemplateObjectKind kinds[] = {TTemplateObjectKind::Text, TTemplateObjectKind::Text,
                                                    TTemplateObjectKind::Line, TTemplateObjectKind::Rectangle,
                                                    TTemplateObjectKind::Picture, TTemplateObjectKind::CheckBox,
                                                    TTemplateObjectKind::Barcode};
        o.kind = kinds[m_tool];
        if (o.kind == TTemplateObjectKind::Rectangle || o.kind == TTemplateObjectKind::CheckBox)
            o.frame = tfAll;
        if (o.kind == TTemplateObjectKind::Line)
            o.frameWidth = 0.3;
        o.rect = QRectF(QPointF(snap(m_pressMM.x()), snap(m_pressMM.y())), defaultSize(o.kind));
        // A refused object switches the tool back to Select and leaves the page untouched, with no
        // call to beforeChange.
        if (prepareNewObject && !prepareNewObject(o)) {
            m_tool = Select;
            return;
        }
        // The hook runs before push_back, so whatever it records is the state before the new
        // object.
        if (beforeChange)
            beforeChange();
        m_page->objects.push_back(o);
        m_tool = Select;
        m_backgroundValid = false;
        setSelected(int(m_page->objects.size()) - 1);
        // Create keeps the drag going: moving with the button held sizes the new object from its
        // click point, through the resize branch of mouseMoveEvent.
        m_drag = Create;
        m_startRect = o.rect;
        emit objectsChanged();
        update();
        return;
    }
    if (onHandle(pos)) {
        m_drag = Resize;
    } else {
        setSelected(objectAt(pos));
        m_drag = m_selected >= 0 ? Move : None;
    }
    if (m_selected >= 0)
        m_startRect = m_page->objects[size_t(m_selected)].rect;
}

void TTemplatePageView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_drag == None) {
        setCursor(onHandle(pos) ? Qt::SizeFDiagCursor : objectAt(pos) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (!m_page || m_selected < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = toMM(pos) - m_pressMM;
    QRectF r = m_startRect;
    if (m_drag == Move) {
        // The snap applies to the resulting position: starting at x 20 mm, a pointer moved 3.3 mm
        // gives 23.3, snapped to 23.5.
        r.moveTopLeft(QPointF(snap(m_startRect.x() + delta.x()), snap(m_startRect.y() + delta.y())));
    } else {
        const bool line = m_page->objects[size_t(m_selected)].kind == TTemplateObjectKind::Line;
        double w = snap(m_startRect.width() + delta.x());
        double h = snap(m_startRect.height() + delta.y());
        // Lines may shrink to zero or negative size, which flips their direction; other objects
        // keep at least kMinSize.
        if (!line) {
            w = std::max(kMinSize, w);
            h = std::max(kMinSize, h);
        }
        r.setSize(QSizeF(w, h));
    }
    TTemplateObject &o = m_page->objects[size_t(m_selected)];
    if (r == o.rect)
        return;
    // The hook runs once per drag, at the first real change; a Create drag already ran it in
    // mousePressEvent.
    if (!m_dragChanged && m_drag != Create && beforeChange)
        beforeChange();
    m_dragChanged = true;
    const QRectF before = objectRect(m_selected);
    o.rect = r;
    // Only the strip the object left and the one it now covers are painted again.
    update(before.united(objectRect(m_selected)).adjusted(-kHandle - 4, -kHandle - 4, kHandle + 4, kHandle + 4).toAlignedRect());
}

void TTemplatePageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool changed = m_dragChanged;
    m_drag = None;
    m_dragChanged = false;
    if (changed)
        emit objectsChanged();
}

// Applies one edit to the selected object as a single change: the hook runs first, then the edit,
// then a repaint of the old and new area and objectsChanged. Nothing happens when no object is
// selected.
void TTemplatePageView::changeSelected(const std::function<void(TTemplateObject &)> &change)
{
    if (!m_page || m_selected < 0)
        return;
    if (beforeChange)
        beforeChange();
    const QRectF before = objectRect(m_selected);
    change(m_page->objects[size_t(m_selected)]);
    update(before.united(objectRect(m_selected)).adjusted(-kHandle - 4, -kHandle - 4, kHandle + 4, kHandle + 4).toAlignedRect());
    emit objectsChanged();
}

void TTemplatePageView::keyPressEvent(QKeyEvent *event)
{
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Delete:
        if (m_page && m_selected >= 0) {
            if (beforeChange)
                beforeChange();
            // Erasing shifts the indexes of the later objects, so the cache that holds all the
            // other objects must be rebuilt.
            m_page->objects.erase(m_page->objects.begin() + m_selected);
            m_selected = -1;
            m_backgroundValid = false;
            update();
            emit selectionChanged(-1);
            emit objectsChanged();
        }
        return;
    case Qt::Key_Escape:
        // Esc first drops a chosen tool or the selection; only when there is neither does the key
        // pass on to the parent, which may close the window.
        if (m_tool != Select || m_selected >= 0) {
            m_tool = Select;
            setSelected(-1);
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_selected < 0)
        return;
    // Arrows move by a millimetre; with Shift they change the size instead.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    // Every arrow press goes through changeSelected, so each press is its own undo step; the steps
    // are whole millimetres without snapping, and with Shift a line may go below zero size.
    changeSelected([&](TTemplateObject &o) {
        if (resize) {
            const bool line = o.kind == TTemplateObjectKind::Line;
            const double w = o.rect.width() + dx;
            const double h = o.rect.height() + dy;
            o.rect.setWidth(line ? w : std::max(kMinSize, w));
            o.rect.setHeight(line ? h : std::max(kMinSize, h));
        } else {
            o.rect.translate(dx, dy);
        }
    });
}
