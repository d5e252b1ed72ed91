#include "page_background.h"

#include "common/path_resolver.h"
#include "common/regular_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxBackgroundFile = 64 * 1024 * 1024;
constexpr double kShownDpi = 150;
constexpr int kMaxSide = 20000; // pixels of a scan before it is scaled down

QSize shownPixels(const QSizeF &mm)
{
    return QSize(qMax(1, int(std::lround(mm.width() / 25.4 * kShownDpi))),
                 qMax(1, int(std::lround(mm.height() / 25.4 * kShownDpi))));
}

bool loadPdfPage(const QByteArray &bytes, int page, TPageBackground &out, QString &error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    if (pdf.status() != QPdfDocument::Status::Ready) {
        error = u"Plik PDF tła jest uszkodzony albo chroniony hasłem."_s;
        return false;
    }
    if (page < 1 || page > pdf.pageCount()) {
        error = u"Plik PDF tła nie ma strony %1 (ma stron: %2)."_s.arg(page).arg(pdf.pageCount());
        return false;
    }
    const QSizeF points = pdf.pagePointSize(page - 1);
    if (points.isEmpty() || points.width() > 14400 || points.height() > 14400) {
        error = u"Strona %1 pliku PDF tła ma niepoprawny rozmiar."_s.arg(page);
        return false;
    }
    out.sizeMM = points * (25.4 / 72.0);
    out.image = pdf.render(page - 1, shownPixels(out.sizeMM));
    if (out.image.isNull()) {
        error = u"Nie udało się narysować strony %1 pliku PDF tła."_s.arg(page);
        return false;
    }
    return true;
}

bool loadScan(const QByteArray &bytes, TPageBackground &out, QString &error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize pixels = reader.size();
    if (!reader.canRead() || pixels.isEmpty() || pixels.width() > kMaxSide || pixels.height() > kMaxSide) {
        error = u"Plik tła nie jest obrazem PNG ani JPEG, albo jest za duży."_s;
        return false;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        error = u"Nie udało się odczytać obrazu tła: %1"_s.arg(reader.errorString());
        return false;
    }
    // The resolution the scanner stored gives the paper's size (a picture that stores none
    // reads as 96 dots per inch, Qt's default).
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : dpmX;
    out.sizeMM = QSizeF(pixels.width() / dpmX * 1000, pixels.height() / dpmY * 1000);
    const QSize shown = shownPixels(out.sizeMM);
    out.image = shown.width() < image.width() ? image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image;
    return true;
}

} // namespace

QString PageBackgroundPath(const QString &background, const QString &templateFile)
{
    if (IsAbsolutePath(background))
        return ResolvePath(background);
    return ResolvePathIn(QFileInfo(templateFile).absolutePath(), background);
}

bool LoadPageBackground(const QString &file, int page, TPageBackground &out, QString &error)
{
    out = TPageBackground();
    QByteArray bytes;
    if (!ReadRegularFile(file, kMaxBackgroundFile, bytes)) {
        error = u"Nie można odczytać pliku tła %1."_s.arg(QFileInfo(file).fileName());
        return false;
    }
    if (bytes.startsWith("%PDF"))
        return loadPdfPage(bytes, page, out, error);
    return loadScan(bytes, out, error);
}
