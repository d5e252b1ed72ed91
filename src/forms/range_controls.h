/*
 * Each class maps Min, Max and Position onto its base widget's minimum(), maximum() and value(),
 * so range state stays in the toolkit widget. The kind and orientation enums translate to
 * Qt::Horizontal or Qt::Vertical in both directions. Only TProgressBar's Step and Smooth, and
 * TUpDown's associate, are held in members.
 */
#pragma once
// The controls layout descriptions create by class name that hold a position in a range:
// scroll bars, track bars, progress bars and up-down buttons.

#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

// Kind is the orientation seen through an enum: sbHorizontal when horizontal, sbVertical
// otherwise. SmallChange and LargeChange map to singleStep and pageStep, with no state of their
// own.
class TScrollBar : public QScrollBar
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(Vcl::TScrollBarKind Kind READ Kind WRITE setKind)
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ value WRITE setValue)
    Q_PROPERTY(int SmallChange READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int LargeChange READ pageStep WRITE setPageStep)
public:
    Q_INVOKABLE explicit TScrollBar(QWidget *parent = nullptr);
    Vcl::TScrollBarKind Kind() const { return orientation() == Qt::Horizontal ? Vcl::sbHorizontal : Vcl::sbVertical; }
    void setKind(Vcl::TScrollBarKind kind);
};

// Frequency is QSlider's tick interval, so Frequency 2 on the constructor's range of 0 to 10 draws
// a tick every two steps.
class TTrackBar : public QSlider
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ value WRITE setValue)
    Q_PROPERTY(int Frequency READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(Vcl::TTrackBarOrientation Orientation READ Orientation WRITE setOrientation)
public:
    Q_INVOKABLE explicit TTrackBar(QWidget *parent = nullptr);
    Vcl::TTrackBarOrientation Orientation() const { return orientation() == Qt::Horizontal ? Vcl::trHorizontal : Vcl::trVertical; }
    void setOrientation(Vcl::TTrackBarOrientation o) { QSlider::setOrientation(o == Vcl::trHorizontal ? Qt::Horizontal : Qt::Vertical); }
};

// Step and Smooth are only stored, starting at 10 and false. No member here applies them to the
// bar.
class TProgressBar : public QProgressBar
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ value WRITE setValue)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(bool Smooth READ Smooth WRITE setSmooth)
    Q_PROPERTY(Vcl::TProgressBarOrientation Orientation READ Orientation WRITE setOrientation)
public:
    Q_INVOKABLE explicit TProgressBar(QWidget *parent = nullptr);
    int Step() const { return m_step; }
    void setStep(int step) { m_step = step; }
    bool Smooth() const { return m_smooth; }
    void setSmooth(bool on) { m_smooth = on; }
    Vcl::TProgressBarOrientation Orientation() const { return orientation() == Qt::Horizontal ? Vcl::pbHorizontal : Vcl::pbVertical; }
    void setOrientation(Vcl::TProgressBarOrientation o) { QProgressBar::setOrientation(o == Vcl::pbHorizontal ? Qt::Horizontal : Qt::Vertical); }

private:
    int m_step = 10;
    bool m_smooth = false;
};

// Derives from QSpinBox, with Increment mapped to singleStep. Associate is held in a QPointer, so
// it reads null once the bound widget is destroyed.
class TUpDown : public QSpinBox
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ value WRITE setValue)
    Q_PROPERTY(int Increment READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QWidget *Associate READ Associate WRITE setAssociate)
public:
    Q_INVOKABLE explicit TUpDown(QWidget *parent = nullptr);
    QWidget *Associate() const { return m_associate; }
    void setAssociate(QWidget *control);

private:
    QPointer<QWidget> m_associate;
};
