#pragma once

#include "forms/layout_vocabulary.h"

#include <QAction>

// A command: a caption, a hint and an action to run. Windows publish theirs as owned
// components, so the catalogue and help pages can run them by name.
class TAction : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)
    Q_PROPERTY(QString Category READ Category WRITE setCategory)
public:
    Q_INVOKABLE explicit TAction(QObject *parent = nullptr);
    TAction(const QString &name, const QString &caption, QObject *owner);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString Hint() const { return m_hint; }
    void setHint(const QString &hint);
    int Tag() const { return Vcl::StoredTag(this); }
    void setTag(int tag) { Vcl::SetTag(this, tag); }
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }
    QString Category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }

    // Runs the command; false when it is disabled.
    bool Execute();

private:
    QString m_caption;
    QString m_hint;
    int m_imageIndex = -1;
    QString m_category;
};
