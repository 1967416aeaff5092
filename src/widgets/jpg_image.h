#pragma once
// TJpgImage: a picture control that decodes JPEG pictures with a set of decoding options (the
// fretboard wood is decoded by one). The options apply whenever the picture changes, and a
// changed option decodes the picture again. Progressive display and its smoothing are kept for
// callers that set them; Qt decodes a whole picture at once, so they change nothing.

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
    bool ProgressiveDisplay = false;
    bool Smoothing = true;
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

    const JpegOptions& JPEGProperties() const { return options_; }
    void SetPixelFormat(JpegPixelFormat format);
    void SetScale(JpegScale scale);
    void SetGrayScale(bool gray);
    void SetPerformance(JpegPerformance performance);
    void SetProgressiveDisplay(bool progressive);
    void SetSmoothing(bool smoothing);

    // Draws the picture scaled to the control instead of at its own size.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    // The picture changed (also after an option other than progressive display changed it).
    std::function<void(TJpgImage& sender)> OnChange;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void OptionChanged(bool notify);

    std::string bytes_;
    QImage picture_;
    JpegOptions options_;
    bool stretch_ = false;
};

}  // namespace kelwise
