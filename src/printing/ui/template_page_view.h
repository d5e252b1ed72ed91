#pragma once
// The page of a report template drawn at scale in the designer: objects are placed with
// the chosen tool, selected, moved and resized with the mouse (the handle at the bottom
// right corner resizes) and with the arrow keys (Shift resizes). While an object moves
// only it is drawn anew; the rest of the page comes from a picture kept between changes,
// so a page with hundreds of objects still follows the mouse.

#include "printing/report_template.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

class TTemplatePageView : public QWidget
{
    Q_OBJECT

public:
    // The tool a click on the page uses: selecting, or adding an object of a kind.
    enum TTool { Select, AddText, AddLine, AddRectangle, AddPicture, AddCheckBox, AddBarcode };

    explicit TTemplatePageView(QWidget *parent = nullptr);

    // The page shown; the view edits it in place. None: an empty view.
    void setPage(TTemplatePage *page);
    TTemplatePage *page() const { return m_page; }
    // Pixels per millimetre.
    double scale() const { return m_scale; }
    void setZoom(double zoom);
    void setTool(TTool tool) { m_tool = tool; }
    TTool tool() const { return m_tool; }

    int selected() const { return m_selected; }
    void setSelected(int index);
    // The whole page is drawn again (after a change made elsewhere).
    void pageChanged();
    // The scan shown under the page, from the paper's top-left corner at its size in
    // millimetres, faded so the objects stay readable. A null image: none.
    void setScan(const QImage &image, const QSizeF &sizeMM);
    const QImage &scan() const { return m_scan; }

    // Where an object of the page lies on the widget.
    QRectF objectRect(int index) const;
    QPointF toWidget(const QPointF &mm) const;
    QPointF toMM(const QPointF &widgetPoint) const;

    // Called before every change the view makes, so the window can keep it for undo.
    std::function<void()> beforeChange;
    // Makes the object a tool adds (the window fills in its name and, for pictures, asks for
    // the file); false: nothing is added.
    std::function<bool(TTemplateObject &)> prepareNewObject;

signals:
    void selectionChanged(int index);
    // An object's place, size or presence changed through the view.
    void objectsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QSize sizeHint() const override;

private:
    void rebuildBackground();
    void paintObject(QPainter &painter, const TTemplateObject &object);
    void paintSelection(QPainter &painter);
    int objectAt(const QPointF &point) const;
    bool onHandle(const QPointF &point) const;
    QRectF pageRect() const;
    QRectF marginRect() const;
    void changeSelected(const std::function<void(TTemplateObject &)> &change);
    const QImage &pictureOf(const TTemplateObject &object);

    TTemplatePage *m_page = nullptr;
    double m_zoom = 1.0;
    double m_scale = 96 / 25.4;
    TTool m_tool = Select;
    int m_selected = -1;
    QPixmap m_background;
    int m_backgroundWithout = -2; // the object the background leaves out
    bool m_backgroundValid = false;
    QHash<QByteArray, QImage> m_pictures;
    QImage m_scan;
    QSizeF m_scanMM;
    QImage m_barcode;

    enum TDrag { None, Move, Resize, Create };
    TDrag m_drag = None;
    QPointF m_pressMM;
    QRectF m_startRect;
    bool m_dragChanged = false;
};
