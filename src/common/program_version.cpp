#include "program_version.h"

#include "app_paths.h"
#include "code_page.h"
#include "path_resolver.h"

#include <QRegularExpression>

QString ProgramVersionText()
{
    QString text = QStringLiteral(" Wersja ") + ProgramVersion();
    QString extra;
    if (ReadCp1250File(ResolvePathIn(AppDir(), QStringLiteral("podwersja.ini")), extra)) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        QStringList lines = extra.split(lineBreak);
        // A final line break ends the last line; it does not begin an empty one.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        text += lines.join(QLatin1Char('\n'));
    }
    return text;
}
