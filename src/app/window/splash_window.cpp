/*
 * Builds the borderless start-up window and the control that drives it. The window shows a
 * stretched splash picture taken from a file collection, a version label and a yellow progress
 * line, and is centred on the primary screen. SplashControl creates that window only on Show,
 * passes progress text to it and closes it. The window deletes itself on close, and the QPointer
 * in SplashControl then reads null. Show, Progress and Close all check that pointer first, so a
 * Show after a Close builds a new window.
 */
#include "app/window/splash_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/core/page_variables.h"
#include "content/file_coll.h"
#include "widgets/jpg_image.h"
#include "widgets/qt_text.h"

namespace kelwise {

TfmSplash::TfmSplash(const TFileColl& pictures, double pixelRatio)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // close() frees the window, so callers hold it only through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    image_ = new TJpgImage(this);
    image_->setGeometry(0, 0, kWidth, kHeight);
    // Stretched to the window: a finer picture fills it at the screen's own pixels.
    image_->SetStretch(true);
    std::string bytes;
    // On a ratio above 1 the @2x picture is tried first, falling back to the plain one. On a ratio
    // of 1 only the plain one is tried. If neither is found the image stays empty.
    if ((pixelRatio > 1.0 && pictures.GetFile("KEL_SPLASH@2x.BMP", bytes)) ||
        pictures.GetFile("KEL_SPLASH.BMP", bytes)) {
        image_->SetPicture(bytes);
    }

    auto* version = new QLabel(FromBytes("Version " + VersionNumber()), this);
    version->setGeometry(12, 276, 66, 20);
    QFont small("Arial");
    small.setPixelSize(11);
    version->setFont(small);
    version->setStyleSheet("color: #b8c4d8; background: transparent;");

    pnlInfo_ = new QLabel("... Loading archive ...", this);
    pnlInfo_->setGeometry(80, 270, 314, 27);
    pnlInfo_->setAlignment(Qt::AlignCenter);
    QFont bold("Arial");
    bold.setPixelSize(16);
    bold.setBold(true);
    pnlInfo_->setFont(bold);
    pnlInfo_->setAutoFillBackground(true);
    QPalette info = pnlInfo_->palette();
    info.setColor(QPalette::Window, QColor(255, 255, 0));
    pnlInfo_->setPalette(info);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // With a 1920 × 1080 screen at the origin, center() is (959, 539) and rect().center() is
        // (201, 152), so the window moves to (758, 387).
        move(screen->geometry().center() - rect().center());
    }
}

const QImage& TfmSplash::Picture() const {
    return image_->Picture();
}

void TfmSplash::SetProgress(const QString& text) {
    pnlInfo_->setText(text);
    // repaint paints now rather than waiting for the event loop, which start-up work may keep from
    // running.
    pnlInfo_->repaint();
}

QString TfmSplash::Progress() const {
    return pnlInfo_->text();
}

SplashControl::~SplashControl() {
    Close();
}

void SplashControl::Show() {
    // A Show while a window is open does nothing.
    if (splash_) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The pixel ratio decides which picture the window loads; without a primary screen it counts
    // as 1.
    splash_ = new TfmSplash(pictures_, screen != nullptr ? screen->devicePixelRatio() : 1.0);
    splash_->show();
    splash_->repaint();
}

void SplashControl::Progress(std::string_view text) {
    if (splash_) {
        splash_->SetProgress(FromBytes(text));
        // Without a window manager to honour "stays on top", the main window shown during
        // start-up would cover the splash.
        splash_->raise();
    }
}

void SplashControl::Close() {
    if (splash_) {
        splash_->close();  // deletes itself
        // Cleared here because the deletion that close starts is deferred, and until it runs the
        // QPointer would still point at the closing window.
        splash_ = nullptr;
    }
}

}  // namespace kelwise
