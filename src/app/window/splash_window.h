#pragma once
// TfmSplash: the window that covers the start-up. Borderless, on top, centred, 403 × 305 white,
// with the splash picture, "Version ..." and a yellow line of progress text.

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "app/core/main_view.h"

namespace kelwise {

class TFileColl;
class TJpgImage;

class TfmSplash final : public QWidget {
  public:
    static constexpr int kWidth = 403;
    static constexpr int kHeight = 305;

    // The picture "KEL_SPLASH.BMP" comes from `pictures` (the collection "FileColl1"); on a
    // screen of `pixelRatio` above 1 its twice as fine "KEL_SPLASH@2x.BMP", shown at the same
    // size.
    explicit TfmSplash(const TFileColl& pictures, double pixelRatio = 1.0);
    const QImage& Picture() const;

    // Shows the text in the progress line and paints it at once.
    void SetProgress(const QString& text);
    QString Progress() const;

  private:
    QLabel* pnlInfo_;
    TJpgImage* image_;
};

// The splash window behind the core's start-up calls. The window frees itself when it is closed
// by any means; the reference then reads empty.
class SplashControl final : public SplashScreen {
  public:
    explicit SplashControl(const TFileColl& pictures) : pictures_(pictures) {}
    ~SplashControl() override;

    void Show() override;
    void Progress(std::string_view text) override;
    void Close() override;
    TfmSplash* Window() const { return splash_; }

  private:
    const TFileColl& pictures_;
    QPointer<TfmSplash> splash_;
};

}  // namespace kelwise
