/*
 * Declares three QWidget subclasses. Each gets the shared control properties through
 * TW_CONTROL_PROPERTIES, with clBtnFace as the default colour, plus its own published properties.
 * Because the constructors are Q_INVOKABLE, the meta-object can create these controls from a class
 * name. Every setter other than the plain flag ones is defined in graphic_controls.cpp and
 * triggers a repaint.
 */
#pragma once
// The drawn controls that layout descriptions create by class name: shapes, bevels and pictures.

#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QPixmap>
#include <QWidget>

class TShape : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(Vcl::TShapeType Shape READ Shape WRITE setShape)
    Q_PROPERTY(TBrush *Brush READ Brush)
    Q_PROPERTY(TPen *Pen READ Pen)
public:
    Q_INVOKABLE explicit TShape(QWidget *parent = nullptr);
    Vcl::TShapeType Shape() const { return m_shape; }
    void setShape(Vcl::TShapeType shape);
    TBrush *Brush() const { return m_brush; }
    TPen *Pen() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Drawn as a plain rectangle until Shape is set.
    Vcl::TShapeType m_shape = Vcl::stRectangle;
    // Both are created in the constructor as QObject children of the shape and live as long as it
    // does.
    TBrush *m_brush;
    TPen *m_pen;
};

class TBevel : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(Vcl::TBevelShape Shape READ Shape WRITE setShape)
    Q_PROPERTY(Vcl::TBevelStyle Style READ Style WRITE setStyle)
public:
    Q_INVOKABLE explicit TBevel(QWidget *parent = nullptr);
    Vcl::TBevelShape Shape() const { return m_shape; }
    void setShape(Vcl::TBevelShape shape);
    Vcl::TBevelStyle Style() const { return m_style; }
    void setStyle(Vcl::TBevelStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A lowered box until Shape or Style is set.
    Vcl::TBevelShape m_shape = Vcl::bsBox;
    Vcl::TBevelStyle m_style = Vcl::bsLowered;
};

class TImage : public QWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clBtnFace)
    Q_PROPERTY(QString Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool Center READ Center WRITE setCenter)
    Q_PROPERTY(bool Proportional READ Proportional WRITE setProportional)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
public:
    Q_INVOKABLE explicit TImage(QWidget *parent = nullptr);
    // The picture's file, relative to the program directory unless absolute.
    QString Picture() const { return m_picture; }
    void setPicture(const QString &file);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // Null when no picture is set or the last one failed to load.
    const QPixmap &pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QPixmap m_pixmap;
    bool m_stretch = false;
    bool m_center = false;
    bool m_proportional = false;
    bool m_transparent = false;
    // AutoSize resizes only when it is switched on or when a picture loads while it is on.
    bool m_autoSize = false;
};
