// Pictures a layout names (TImage.Picture, the glyphs of buttons): found below the program
// directory or at an absolute path, and read only from a regular file within the size
// bound, so a layout from outside cannot make the form wait on a FIFO or fill memory.

#include "common/app_paths.h"
#include "common/property_text.h"
#include "forms/graphic_controls.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

TEST(LayoutPictures, OnlyRegularFilesOfBoundedSizeAreShown)
{
    TTestDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QDir().mkpath(dir.file(QStringLiteral("Obrazy")));
    ASSERT_TRUE(image.save(dir.file(QStringLiteral("Obrazy/Logo.png"))));
    const QString large = dir.write(QStringLiteral("duzy.png"), "");
    ASSERT_TRUE(QFile::resize(large, qint64(33) << 20));
    TFifo fifo(dir.file(QStringLiteral("rura.png")));
    SetAppDirForTesting(dir.path());
    const struct
    {
        QString picture;
        QSize shown; // empty: nothing shown
    } cases[] = {
        {QStringLiteral("obrazy\\logo.png"), QSize(4, 3)},
        {dir.file(QStringLiteral("Obrazy/Logo.png")), QSize(4, 3)},
        {QStringLiteral("/dev/zero"), QSize()},
        {fifo.path(), QSize()},
        {large, QSize()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        TImage control;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(PropertyText::setFromText(&control, QStringLiteral("Picture"), c.picture));
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(control.pixmap().size(), c.shown.isEmpty() ? QSize(0, 0) : c.shown);
        EXPECT_EQ(control.Picture(), c.picture);
    }
    SetAppDirForTesting(QString());
}
