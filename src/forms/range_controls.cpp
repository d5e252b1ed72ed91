/*
 * The constructors give each range control its starting size, range and display settings. TUpDown
 * also moves next to the control it is bound to.
 */
#include "forms/range_controls.h"

TScrollBar::TScrollBar(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    resize(121, 16);
    setRange(0, 100);
}

void TScrollBar::setKind(Vcl::TScrollBarKind kind)
{
    setOrientation(kind == Vcl::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}

TTrackBar::TTrackBar(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    resize(150, 45);
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
}

TProgressBar::TProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    resize(150, 16);
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

TUpDown::TUpDown(QWidget *parent)
    : QSpinBox(parent)
{
    resize(15, 25);
    setRange(0, 100);
}

void TUpDown::setAssociate(QWidget *control)
{
    m_associate = control;
    // Moves only when both widgets share a parent, because x() and y() are in parent coordinates.
    // An associate at (10,20) that is 80 wide puts the up-down at (90,20).
    if (control && control->parentWidget() == parentWidget())
        move(control->x() + control->width(), control->y());
}
