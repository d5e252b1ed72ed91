/*
 * Keeps a TAction's caption and hint in its own fields, mirrored into the QAction's text and tips;
 * Execute triggers only while enabled.
 */
#include "forms/command_action.h"

TAction::TAction(QObject *parent)
    : QAction(parent)
{
}

TAction::TAction(const QString &name, const QString &caption, QObject *owner)
    : QAction(owner)
{
    setObjectName(name);
    setCaption(caption);
}

void TAction::setCaption(const QString &caption)
{
    m_caption = caption;
    setText(caption);
}

void TAction::setHint(const QString &hint)
{
    m_hint = hint;
    // The hint serves as tooltip and status-bar text.
    setToolTip(hint);
    setStatusTip(hint);
}

bool TAction::Execute()
{
    if (!isEnabled())
        return false;
    trigger();
    return true;
}
