#pragma once
// TfmSplash: the window that covers the start-up. Borderless, on top, centred, 403 × 305 white,
// with the splash picture, "Version ..." and a yellow line of progress text.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "app/core/main_view.h"

namespace kelwise {

class TFileColl;

class TfmSplash final : public QWidget {
  public:
    static constexpr int kWidth = 403;
    static constexpr int kHeight = 305;

    // The picture "KEL_SPLASH.BMP" comes from `pictures` (the collection "FileColl1").
    explicit TfmSplash(const TFileColl& pictures);

    // Shows the text in the progress line and paints it at once.
    void SetProgress(const QString& text);
    QString Progress() const;

  private:
    QLabel* pnlInfo_;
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
