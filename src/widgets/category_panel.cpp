/*
 * Builds a collapsible section: a bold title tool button toggles a content widget on and off. The
 * collapsed state is simply whether the content is hidden, and the arrow on the title follows it.
 * Callers put their widgets into contentLayout().
 */
#include "category_panel.h"

#include <QToolButton>
#include <QVBoxLayout>

TCategoryPanel::TCategoryPanel(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QToolButton(this);
    m_title->setText(title);
    m_title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setAutoRaise(false);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 4px; }"));
    layout->addWidget(m_title);
    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(12, 6, 6, 8);
    layout->addWidget(m_content);
    connect(m_title, &QToolButton::clicked, this, &TCategoryPanel::toggle);
    // Every panel starts folded, and this emits collapsedChanged before any receiver can have
    // connected.
    setCollapsed(true);
}

bool TCategoryPanel::isCollapsed() const
{
    // isHidden reflects the panel's own flag, so the answer is right even while the panel itself
    // is not shown.
    return m_content->isHidden();
}

void TCategoryPanel::setCollapsed(bool collapsed)
{
    m_content->setHidden(collapsed);
    m_title->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    // Emitted on every call, even when the state did not change.
    emit collapsedChanged(collapsed);
}
