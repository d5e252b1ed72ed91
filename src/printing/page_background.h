#pragma once
// The scan of a pre-printed form that a template page may name as its background: the
// designer shows it under the page at its true size, so that each field can be dragged
// onto the box it belongs in. Backgrounds are never printed.

#include <QImage>
#include <QSizeF>
#include <QString>

struct TPageBackground
{
    QImage image;  // at most about 150 dots per inch, whatever the scan's resolution
    QSizeF sizeMM; // the paper the scan shows, in millimetres
};

// The background's file: as written when it has a directory, else beside the template.
QString PageBackgroundPath(const QString &background, const QString &templateFile);

// Reads a PNG or JPEG scan (its size from the resolution the scanner stored in it) or a
// page of a PDF (from 1; its size from the page). False with a Polish message for a file
// that is missing, too large, not a picture, or a PDF without that page.
bool LoadPageBackground(const QString &file, int page, TPageBackground &out, QString &error);
