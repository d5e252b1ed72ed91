#include "forms/embedded_form.h"

#include <QPalette>
#include <QWidget>

void EmbedForm(QWidget *window, QWidget *parent, Vcl::TAlign align, bool keepBorder, const QColor &color)
{
    if (!window || !parent)
        return;
    const QSize size = window->size();
    window->setParent(parent, keepBorder ? window->windowFlags() : Qt::Widget);
    if (color.isValid()) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, color);
        window->setPalette(pal);
        window->setAutoFillBackground(true);
    }
    window->move(0, 0);
    window->resize(size);
    window->show();
    // Shown first: the vocabulary lays out only the visible among the aligned children.
    Vcl::SetAlign(window, align);
}
