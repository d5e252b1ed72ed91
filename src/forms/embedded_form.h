#pragma once
// Windows shown inside another window: a form embedded in a container of the window that
// shows it, aligned there the way layout descriptions align controls.

#include "forms/layout_vocabulary.h"

#include <QColor>

class QWidget;

// Puts a window into a container: the container becomes its parent, the colour is applied
// unless invalid, the window moves to 0,0 and loses its caption bar and frame unless
// keepBorder, then it takes the alignment (alClient fills the container) and keeps it when
// the container changes size.
void EmbedForm(QWidget *window, QWidget *parent, Vcl::TAlign align, bool keepBorder, const QColor &color = QColor());
