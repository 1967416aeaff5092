/*
 * Tests JPEG decoding options and the TJpgImage widget on pictures that Qt encodes while the test
 * runs, so no image files are read. Encoded paints two flat colour halves and saves them in the
 * requested format. The decoding test checks how the scale, grey-scale, pixel-format and speed
 * options affect the result. The widget tests check that a successful SetPicture raises OnChange
 * once, and that bytes that fail to decode leave the earlier picture in place.
 */
#include "widgets/jpg_image.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include "testing/widget_events.h"

namespace kelwise {
namespace {

// The red and green halves keep the picture from being grey, so a grey-scale decode has something
// to change.
std::string Encoded(const char* format, int width = 64, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(200, 40, 20));
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(20, 160, 60));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(JpegDecoding, AppliesTheOptions) {
    testing_support::App();
    const std::string jpeg = Encoded("JPG");
    ASSERT_TRUE(IsJpeg(jpeg));

    JpegOptions options;
    QImage full = DecodePicture(jpeg, options);
    EXPECT_EQ(full.size(), QSize(64, 48));
    EXPECT_FALSE(full.isGrayscale());

    struct Case {
        JpegScale scale;
        QSize size;
    };
    // Each scale divides both sides of the 64x48 picture: half gives 32x24, a quarter 16x12 and an
    // eighth 8x6.
    for (const Case c : {Case{JpegScale::jsHalf, {32, 24}}, Case{JpegScale::jsQuarter, {16, 12}},
                         Case{JpegScale::jsEighth, {8, 6}}}) {
        options.Scale = c.scale;
        EXPECT_EQ(DecodePicture(jpeg, options).size(), c.size);
    }

    // The options are reset before each check, so each check tests one setting with every other
    // option at its default.
    options = {};
    options.GrayScale = true;
    EXPECT_TRUE(DecodePicture(jpeg, options).isGrayscale());
    options = {};
    options.PixelFormat = JpegPixelFormat::jf8Bit;
    EXPECT_EQ(DecodePicture(jpeg, options).format(), QImage::Format_Indexed8);
    options = {};
    options.Performance = JpegPerformance::jpBestSpeed;
    EXPECT_EQ(DecodePicture(jpeg, options).size(), QSize(64, 48));

    options.Scale = JpegScale::jsHalf;  // other formats are read as they are
    EXPECT_EQ(DecodePicture(Encoded("PNG"), options).size(), QSize(64, 48));
    // These bytes begin like a JPEG but hold no picture, and the decode is expected to give a null
    // image.
    EXPECT_TRUE(DecodePicture("\xFF\xD8\xFF not really", options).isNull());
}

TEST(JpgImage, NewPicturesAreAnnounced) {
    testing_support::App();
    TJpgImage image;
    int changes = 0;
    image.OnChange = [&](TJpgImage&) { ++changes; };
    ASSERT_TRUE(image.SetPicture(Encoded("JPG")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(image.Picture().size(), QSize(64, 48));
}

TEST(JpgImage, UndecodableBytesKeepThePreviousPicture) {
    testing_support::App();
    TJpgImage image;
    ASSERT_TRUE(image.SetPicture(Encoded("JPG", 20, 10)));
    // A broken JPEG header and an empty string both return false, and the 20x10 picture from the
    // first call stays in place.
    EXPECT_FALSE(image.SetPicture("\xFF\xD8\xFF\xE0 broken"));
    EXPECT_FALSE(image.SetPicture(""));
    EXPECT_EQ(image.Picture().size(), QSize(20, 10));
}

}  // namespace
}  // namespace kelwise
