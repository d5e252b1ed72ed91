#include "engine_messages.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

namespace {

const QRegularExpression &missingRight()
{
    static const QRegularExpression re(QStringLiteral("no permission for (\\w+) access to (\\w+) \"?([^\"\\s]+)\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString rightName(const QString &right)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("SELECT"), QStringLiteral("odczytu (SELECT)")},
        {QStringLiteral("INSERT"), QStringLiteral("dopisywania (INSERT)")},
        {QStringLiteral("UPDATE"), QStringLiteral("zmiany (UPDATE)")},
        {QStringLiteral("DELETE"), QStringLiteral("usuwania (DELETE)")},
        {QStringLiteral("USAGE"), QStringLiteral("użycia (USAGE)")},
        {QStringLiteral("EXECUTE"), QStringLiteral("wykonania (EXECUTE)")},
    };
    const QString r = right.toUpper();
    return names.value(r, r);
}

QString objectName(const QString &kind, const QString &name)
{
    const QString k = kind.toUpper();
    if (k == QLatin1String("TABLE"))
        return QStringLiteral("tabeli %1").arg(name);
    if (k == QLatin1String("GENERATOR") || k == QLatin1String("SEQUENCE")) {
        if (name.compare(QLatin1String("SEQ_ID"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("generatora %1, z którego nowe dokumenty biorą numery").arg(name);
        return QStringLiteral("generatora %1").arg(name);
    }
    if (k == QLatin1String("VIEW"))
        return QStringLiteral("widoku %1").arg(name);
    if (k == QLatin1String("PROCEDURE"))
        return QStringLiteral("procedury %1").arg(name);
    return QStringLiteral("obiektu %1").arg(name);
}

bool containsAny(const QString &lower, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (lower.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

const QString &lockConflictSentence()
{
    static const QString sentence =
        QStringLiteral("Inny użytkownik zmienia w tej chwili te same dane. Spróbuj ponownie za chwilę.");
    return sentence;
}

QString engineWords(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

bool IsLockConflict(const QString &text)
{
    return text.contains(lockConflictSentence())
           || containsAny(text.toLower(), {"lock conflict", "deadlock", "update conflicts with concurrent update"});
}

bool IsMissingRight(const QString &engineText)
{
    return missingRight().match(engineText).hasMatch();
}

QString DescribeEngineText(const QString &engineText)
{
    const QString text = engineText.simplified();
    const QString lower = text.toLower();
    const QRegularExpressionMatch right = missingRight().match(text);
    if (right.hasMatch()) {
        static const QRegularExpression effective(QStringLiteral("effective user is (\\S+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch user = effective.match(text);
        const QString who = user.hasMatch() ? QStringLiteral("Użytkownik %1 nie ma").arg(user.captured(1))
                                            : QStringLiteral("Brak");
        return QStringLiteral("%1 na serwerze bazy danych prawa %2 %3. Prawa nadaje administrator serwera.")
            .arg(who, rightName(right.captured(1)), objectName(right.captured(2), right.captured(3)));
    }
    // The server went away: stopped, crashed, or the network between is gone.
    if (containsAny(lower, {"connection shutdown", "error reading data from the connection",
                            "error writing data to the connection", "connection lost", "lost connection",
                            "unable to complete network request", "connection reset", "broken pipe",
                            "connection refused", "connection rejected"}))
        return QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane: serwer przestał działać albo "
                              "sieć jest niedostępna. Spróbuj ponownie, gdy serwer znów będzie dostępny.");
    // "database /srv/firma.gdb shutdown": the administrator shut it down (a broken
    // connection, "connection shutdown", was told above).
    if (containsAny(lower, {"shutdown", "shut down"}))
        return QStringLiteral("Baza danych na serwerze została wyłączona przez administratora.");
    if (IsLockConflict(text))
        return lockConflictSentence();
    if (containsAny(lower, {"user name and password are not defined", "your user name and password"}))
        return QStringLiteral("Serwer bazy danych nie przyjął nazwy użytkownika lub hasła.");
    if (text.isEmpty())
        return QStringLiteral("Silnik bazy danych nie podał przyczyny.");
    return QStringLiteral("Silnik bazy danych zgłosił: „%1”.").arg(text);
}

QString DescribeEngineError(const QSqlError &error)
{
    return DescribeEngineText(engineWords(error));
}

QString DescribeStatementError(const QString &heading, const QSqlError &error)
{
    const QString words = engineWords(error);
    if (IsMissingRight(words))
        return DescribeEngineText(words);
    return heading + u'\n' + DescribeEngineText(words);
}
