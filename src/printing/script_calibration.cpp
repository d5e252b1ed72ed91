#include "script_calibration.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QFileInfo>
#include <QRegularExpression>

bool TScriptCalibration::LoadScript(const QString &fileName)
{
    m_lines.clear();
    m_entries.clear();
    m_fileName.clear();
    m_title = QStringLiteral("Formularz");
    m_selected = 0;
    const QString resolved = ResolvePath(fileName);
    QString text;
    if (!QFileInfo(resolved).isFile() || !ReadCp1250File(resolved, text))
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.split(lineBreak);
    // A final line break ends the last line; it does not begin another.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const QString upper = line.trimmed().toUpper();
        if (upper.startsWith(QLatin1String("NAME"))) {
            m_title = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        } else if (upper.startsWith(QLatin1String("PAGE"))) {
            const QStringList fields = upper.mid(4).trimmed().split(QLatin1Char(','));
            TPageEntry entry;
            entry.lineIndex = i;
            entry.x = ParseNumber(fields.value(0).trimmed());
            entry.y = ParseNumber(fields.value(1).trimmed());
            m_entries.append(entry);
        }
    }
    m_fileName = fileName;
    SelectPage(1);
    return true;
}

QString TScriptCalibration::pageLine(const TPageEntry &entry)
{
    return QStringLiteral("PAGE ") + FormatMask(QStringLiteral("#.##"), entry.x + entry.dx) + QLatin1Char(',')
         + FormatMask(QStringLiteral("#.##"), entry.y + entry.dy);
}

bool TScriptCalibration::SaveScript()
{
    if (m_fileName.isEmpty())
        return false;
    QStringList lines = m_lines;
    for (const TPageEntry &entry : std::as_const(m_entries)) {
        if (entry.lineIndex >= 0 && entry.lineIndex < lines.size())
            lines[entry.lineIndex] = pageLine(entry);
    }
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QStringLiteral("\r\n");
    return WriteCp1250File(m_fileName, text);
}

void TScriptCalibration::SelectPage(int page)
{
    m_selected = page >= 1 && page <= m_entries.size() ? page : 0;
}

const TScriptCalibration::TPageEntry *TScriptCalibration::selectedEntry() const
{
    return m_selected > 0 ? &m_entries.at(m_selected - 1) : nullptr;
}

bool TScriptCalibration::Shift(int page, double dx, double dy)
{
    if (page < 1 || page > m_entries.size())
        return false;
    m_entries[page - 1].dx += dx;
    m_entries[page - 1].dy += dy;
    return true;
}

void TScriptCalibration::move(double dx, double dy)
{
    Shift(m_selected, dx, dy);
}

QString TScriptCalibration::gridNumber(double value)
{
    const QString text = QString::asprintf("%.1f", value);
    // A shift rounded to nothing is no shift, whichever side it came from.
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}
