/*
 * Reads and writes named string values in one of two stores, chosen by m_store: a registry key or
 * a section of a settings file. Every call opens the store afresh, and nothing is cached between
 * calls. The integer accessors are built on the string ones. save writes a window's geometry and
 * state together, and restore reads them back and fits the window onto a screen.
 */
#include "form_placement.h"

#include "common/app_paths.h"
#include "common/ini_file.h"
#include "common/registry.h"
#include "common/shared_routines.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

TFormPlacement::TFormPlacement(Store store, const QString &keyOrFile, const QString &section)
    : m_store(store), m_keyOrFile(keyOrFile), m_section(section)
{
}

QString TFormPlacement::settingsFileName() const
{
    // With no location set, the file sits in ConfigDir(); otherwise it sits in the given
    // directory, with a backslash appended when needed.
    const QString dir = m_location.isEmpty() ? ConfigDir() : IncludeTrailingBackslash(m_location);
    return dir + m_keyOrFile;
}

QString TFormPlacement::registryKey() const
{
    // Trailing backslashes are dropped before the section is appended: "Software\Zelto\Varko\"
    // with "Sumator" gives "Software\Zelto\Varko\Sumator".
    QString key = m_keyOrFile;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key + QLatin1Char('\\') + m_section;
}

bool TFormPlacement::writeString(const QString &name, const QString &value) const
{
    if (m_store == Registry) {
        TRegistry registry(m_location);
        // The key is created if missing (the true argument).
        return registry.openKey(registryKey(), true) && registry.writeString(name, value);
    }
    TIniFile ini(settingsFileName());
    // Loading first keeps the file's other sections and values when it is saved back. A failed
    // load, for example when there is no file yet, is ignored.
    ini.load();
    ini.writeString(m_section, name, value);
    return ini.save();
}

QString TFormPlacement::readString(const QString &name, const QString &defaultValue) const
{
    if (m_store == Registry) {
        TRegistry registry(m_location);
        QString value;
        // A missing key or value yields defaultValue.
        if (registry.openKeyReadOnly(registryKey()) && registry.readString(name, value))
            return value;
        return defaultValue;
    }
    TIniFile ini(settingsFileName());
    ini.load();
    return ini.readString(m_section, name, defaultValue);
}

bool TFormPlacement::writeInteger(const QString &name, int value) const
{
    return writeString(name, QString::number(value));
}

int TFormPlacement::readInteger(const QString &name, int defaultValue) const
{
    bool ok = false;
    // A missing value reads as "", which fails toInt and gives defaultValue. "  640 " gives 640,
    // and "abc" gives the default.
    const int v = readString(name).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool TFormPlacement::save(const QWidget *window) const
{
    // An inactive store or a null window writes nothing and returns false.
    if (!m_active || !window)
        return false;
    // A maximised window stores its normal geometry, so un-maximising after a restore returns to a
    // sensible size.
    const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
    const QList<std::pair<QString, int>> values = {
        {QStringLiteral("Left"), g.x()},
        {QStringLiteral("Top"), g.y()},
        {QStringLiteral("Width"), g.width()},
        {QStringLiteral("Height"), g.height()},
        {QStringLiteral("State"), window->isMaximized() ? 2 : 0},
    };
    // The five values go to the store in one write, so a placement is never stored half old
    // and half new.
    if (m_store == Registry) {
        TRegistry registry(m_location);
        TRegistry::Batch batch(registry);
        if (!registry.openKey(registryKey(), true))
            return false;
        bool ok = true;
        for (const auto &[name, value] : values)
            ok &= registry.writeString(name, QString::number(value));
        // True only if the commit and every single write succeed.
        return batch.commit() && ok;
    }
    TIniFile ini(settingsFileName());
    ini.load();
    for (const auto &[name, value] : values)
        ini.writeInteger(m_section, name, value);
    // The five values are written in memory and reach the file in this one save.
    return ini.save();
}

bool TFormPlacement::restore(QWidget *window) const
{
    if (!m_active || !window)
        return false;
    const int width = readInteger(QStringLiteral("Width"), -1);
    const int height = readInteger(QStringLiteral("Height"), -1);
    // Without a stored positive size nothing changes and false is returned, so the window keeps
    // its own geometry.
    if (width <= 0 || height <= 0)
        return false;
    // A missing Left or Top falls back to the window's current position.
    QRect g(readInteger(QStringLiteral("Left"), window->x()), readInteger(QStringLiteral("Top"), window->y()), width, height);
    bool onScreen = false;
    for (const QScreen *s : QGuiApplication::screens())
        onScreen |= s->availableGeometry().intersects(g);
    if (!onScreen && QGuiApplication::primaryScreen())
        g.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    // A place remembered on a larger screen, or before the desktop's scale grew, is brought
    // inside the screen's available area: no part of the window is out of reach.
    const QScreen *screen = QGuiApplication::screenAt(g.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        g.setSize(g.size().boundedTo(area.size()));
        // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, an
        // 800-wide window at 1500 moves to 1120. The size was bounded first, so the upper limit is
        // never below the lower one.
        g.moveLeft(std::clamp(g.left(), area.left(), area.right() + 1 - g.width()));
        g.moveTop(std::clamp(g.top(), area.top(), area.bottom() + 1 - g.height()));
    }
    window->move(g.topLeft());
    // The minimum size still wins, even when it is larger than the screen area.
    window->resize(g.size().expandedTo(window->minimumSize()));
    if (readInteger(QStringLiteral("State"), 0) == 2)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}
