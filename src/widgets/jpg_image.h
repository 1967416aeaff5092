#pragma once
// TJpgImage: a picture control (the splash window's picture), and the JPEG decoding with its
// options (scale, grey, 8-bit pixels, speed) that pictures are read with.

#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QWidget>

namespace kelwise {

enum class JpegPixelFormat { jf24Bit, jf8Bit };
enum class JpegScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum class JpegPerformance { jpBestQuality, jpBestSpeed };

struct JpegOptions {
    JpegPixelFormat PixelFormat = JpegPixelFormat::jf24Bit;
    JpegScale Scale = JpegScale::jsFullSize;
    bool GrayScale = false;
    JpegPerformance Performance = JpegPerformance::jpBestQuality;
    bool operator==(const JpegOptions&) const = default;
};

bool IsJpeg(std::string_view bytes);

// The picture in `bytes`: a JPEG decoded with the options, any other format Qt reads as it is.
// A null image when the bytes are no picture.
QImage DecodePicture(std::string_view bytes, const JpegOptions& options);

class TJpgImage : public QWidget {
  public:
    explicit TJpgImage(QWidget* parent = nullptr);

    // Takes new picture bytes; false, with the previous picture kept, when they are no picture.
    bool SetPicture(std::string_view bytes);
    const QImage& Picture() const { return picture_; }

    // Draws the picture scaled to the control instead of at its own size.
    void SetStretch(bool stretch);

    // The picture changed.
    std::function<void(TJpgImage& sender)> OnChange;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    bool stretch_ = false;
};

}  // namespace kelwise
