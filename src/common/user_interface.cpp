/*
 * Routes every question to the user through one shared state. Presets queued by tests answer
 * first, then the registered TUserInterface is asked, and with neither the call falls back to a
 * default answer and stderr. Every box, notice and reported error is recorded on the way, so tests
 * can read back what was shown. The same state also holds a fixed clock for Now and Today, and the
 * folder last used per file kind is kept in the registry between sessions.
 */
#include "user_interface.h"

#include "app_paths.h"
#include "registry.h"

#include <QFileInfo>
#include <QQueue>

#include <cstdio>

namespace {

// Function-local static state shared by every routine here and by DialogSeam; the queues are
// consumed first-in first-out.
struct Seam
{
    TUserInterface *ui = nullptr;
    QQueue<int> boxAnswers;
    QQueue<QString> folders;
    QQueue<QString> fileNames;
    QQueue<QPair<bool, QString>> inputs;
    QList<TShownBox> shown;
    QStringList notices;
    QStringList reported;
    QString lastBrowseStart;
    QString lastSaveStart;
    QDateTime now;
};

Seam &seam()
{
    static Seam s;
    return s;
}

// The folder last used to save each kind of file (named by its suffix, "pdf", "rtf").
const QString kSaveFoldersKey = QStringLiteral("Software\\Zelto\\Varko\\Folders");

// The kind names the registry value: " PDF " gives "pdf", and an empty suffix gives "other".
QString saveKind(const QString &defaultSuffix)
{
    const QString kind = defaultSuffix.trimmed().toLower();
    return kind.isEmpty() ? QStringLiteral("other") : kind;
}

QString rememberedSaveFolder(const QString &kind)
{
    TRegistry registry;
    QString dir;
    // A remembered folder is used only when it is stored, not empty and still an existing
    // directory; it is returned with a trailing "/" so the suggested name can simply be appended.
    if (registry.openKeyReadOnly(kSaveFoldersKey) && registry.readString(kind, dir) && !dir.isEmpty()
        && QFileInfo(dir).isDir())
        return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    return DocumentsDir();
}

void rememberSaveFolder(const QString &kind, const QString &fileName)
{
    TRegistry registry;
    if (registry.openKey(kSaveFoldersKey, true))
        registry.writeString(kind, QFileInfo(fileName).absolutePath());
}

void toStderr(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

QString BoxCaption(int kind)
{
    switch (kind) {
    case bkInformation:
        return QStringLiteral("Informacje");
    case bkError:
        return QStringLiteral("Błąd!");
    default:
        return QStringLiteral("Uwaga!");
    }
}

void SetUserInterface(TUserInterface *ui)
{
    seam().ui = ui;
}

TUserInterface *UserInterface()
{
    return seam().ui;
}

int ShowBox(int kind, const QString &text, const QString &caption, int defaultButton)
{
    Seam &s = seam();
    const QString title = caption.isEmpty() ? BoxCaption(kind) : caption;
    // Recorded before the answer is chosen, so preset answers also appear in shownBoxes.
    s.shown.append({kind, text, title, defaultButton});
    if (!s.boxAnswers.isEmpty())
        return s.boxAnswers.dequeue();
    if (s.ui)
        return s.ui->showBox(kind, text, title, defaultButton);
    toStderr(title + QStringLiteral(": ") + text);
    // With no preset and no interface, a Yes/No or Yes/No/Cancel question (kind 3 or 4) answers
    // mrNo (7) and every other kind mrOk (1).
    return kind >= bkYesNo ? mrNo : mrOk;
}

void ShowNotice(const QString &text)
{
    Seam &s = seam();
    s.notices.append(text);
    if (s.ui)
        s.ui->showNotice(text);
}

void HideNotice()
{
    if (seam().ui)
        seam().ui->hideNotice();
}

QString BrowseFolder(const QString &title, const QString &startDir)
{
    Seam &s = seam();
    s.lastBrowseStart = startDir;
    if (!s.folders.isEmpty())
        return s.folders.dequeue();
    return s.ui ? s.ui->browseFolder(title, startDir) : QString();
}

QString AskSaveFileName(const QString &title, const QString &suggested, const QString &defaultSuffix,
                        const QString &filter)
{
    Seam &s = seam();
    // A bare file name starts in the user's folders, never in the program directory.
    const QString kind = saveKind(defaultSuffix);
    // A suggestion "report.pdf" with suffix "pdf" starts at the remembered pdf folder plus
    // "report.pdf"; a suggestion with a "/" is used exactly as given.
    const QString start = suggested.contains(QLatin1Char('/')) ? suggested : rememberedSaveFolder(kind) + suggested;
    s.lastSaveStart = start;
    QString chosen;
    if (!s.fileNames.isEmpty())
        chosen = s.fileNames.dequeue();
    else if (s.ui)
        chosen = s.ui->saveFileName(title, start, defaultSuffix, filter);
    // A preset name is remembered too, so tests that preset save names write the chosen folder
    // into the registry.
    if (!chosen.isEmpty())
        rememberSaveFolder(kind, chosen);
    return chosen;
}

QString AskOpenFileName(const QString &title, const QString &startDir, const QString &filter)
{
    Seam &s = seam();
    // Open and save dialogs take their presets from the same queue, in the order they are asked.
    if (!s.fileNames.isEmpty())
        return s.fileNames.dequeue();
    return s.ui ? s.ui->openFileName(title, startDir, filter) : QString();
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    Seam &s = seam();
    if (!s.inputs.isEmpty()) {
        const auto answer = s.inputs.dequeue();
        // presetInput(true) with the default null value reports OK but leaves the caller's preset
        // text unchanged; presetInput(false, ...) never changes it.
        if (answer.first && !answer.second.isNull())
            value = answer.second;
        return answer.first;
    }
    return s.ui ? s.ui->inputQuery(caption, prompt, value) : false;
}

void ReportUnhandledError(const QString &message)
{
    seam().reported << message;
    if (seam().ui)
        seam().ui->reportUnhandledError(message);
    else
        toStderr(message);
}

namespace DialogSeam {

void presetBoxAnswer(int result)
{
    seam().boxAnswers.enqueue(result);
}

void presetFolder(const QString &dir)
{
    seam().folders.enqueue(dir);
}

void presetFileName(const QString &fileName)
{
    seam().fileNames.enqueue(fileName);
}

void presetInput(bool ok, const QString &value)
{
    seam().inputs.enqueue({ok, value});
}

const QList<TShownBox> &shownBoxes()
{
    return seam().shown;
}

QStringList notices()
{
    return seam().notices;
}

QString lastBrowseStart()
{
    return seam().lastBrowseStart;
}

QStringList reportedErrors()
{
    return seam().reported;
}

QString lastSaveStart()
{
    return seam().lastSaveStart;
}

void clear()
{
    Seam &s = seam();
    s.boxAnswers.clear();
    s.folders.clear();
    s.fileNames.clear();
    s.inputs.clear();
    s.shown.clear();
    s.notices.clear();
    s.reported.clear();
    s.lastBrowseStart.clear();
    s.lastSaveStart.clear();
}

} // namespace DialogSeam

QDateTime Now()
{
    const QDateTime &fixed = seam().now;
    // An invalid (default) stored moment means the real clock.
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetNowForTesting(const QDateTime &now)
{
    seam().now = now;
}
