/*
 * Routes the program's dialogs and desktop actions either to the desktop through Qt or, for a run
 * that nobody watches, to a text stream. MessageBoxes switches for good to StreamDialogs once
 * AnswerUnattended has given it a stream. Otherwise it shows modal Qt boxes between arming and
 * disarming its placer. QtDesktop opens only the addresses that OpenableAddress accepts, and it
 * starts the first volume control from the list that it can find and launch.
 */
#include "app/window/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/core/app_core.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// Message boxes come up 10 pixels below and right of the pointer.
constexpr int kNearPointer = 3;

QUrl AddressUrl(std::string_view address) {
    // Surrounding blanks are cut and the parse is tolerant, so OpenableAddress and OpenAddress
    // judge and open the same URL.
    return QUrl(FromBytes(address).trimmed(), QUrl::TolerantMode);
}

}  // namespace

void MessageBoxes::ShowMessage(std::string_view text) {
    if (unattended_ != nullptr) {
        StreamDialogs(*unattended_).ShowMessage(text);
        return;
    }
    // The box is modal, so Disarm runs only after the user has closed it.
    placer_.Arm(0, kNearPointer);
    QMessageBox::information(parent_, FromBytes(kApplicationTitle), FromBytes(text));
    placer_.Disarm();
}

bool MessageBoxes::Confirm(std::string_view text) {
    if (unattended_ != nullptr) {
        // A StreamDialogs always prints the question and answers no.
        return StreamDialogs(*unattended_).Confirm(text);
    }
    placer_.Arm(0, kNearPointer);
    const QMessageBox::StandardButton answer =
        QMessageBox::question(parent_, FromBytes(kApplicationTitle), FromBytes(text),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    placer_.Disarm();
    return answer == QMessageBox::Yes;
}

void CloseOpenDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // qobject_cast gives null for top-level widgets that are not dialogs. Those, and hidden
        // dialogs, are left alone.
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

void StreamDialogs::ShowMessage(std::string_view text) {
    err_ << "kelwise: " << text << "\n" << std::flush;
}

bool StreamDialogs::Confirm(std::string_view text) {
    err_ << "kelwise: " << text << " [answered: no]\n" << std::flush;
    return false;
}

bool DryRunDesktop::OpenAddress(std::string_view address) {
    err_ << "kelwise: would open " << address << "\n" << std::flush;
    return true;
}

bool DryRunDesktop::StartMixer(std::string&) {
    err_ << "kelwise: would start the volume control\n" << std::flush;
    return true;
}

bool QtKeyState::AltDown() const {
    // The modifiers are asked for at the moment of the call, not taken from the last input event.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool QtKeyState::CtrlDown() const {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool OpenableAddress(std::string_view address) {
    const QUrl url = AddressUrl(address);
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https") {
        return !url.host().isEmpty();
    }
    // Any scheme other than these three, "file" for example, is refused. "mailto:a@b" passes
    // because "a@b" is its path.
    return scheme == "mailto" && !url.path().isEmpty();
}

bool QtDesktop::OpenAddress(std::string_view address) {
    // The check runs first, so openUrl only ever sees an http, https or mailto address.
    return OpenableAddress(address) && QDesktopServices::openUrl(AddressUrl(address));
}

bool QtDesktop::StartMixer(std::string& advice) {
    // findExecutable searches the PATH. A program that is missing, or that fails to start, lets
    // the next one in the list be tried.
    for (const char* program : kMixerPrograms) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) {
            return true;
        }
    }
    // The advice is written only when every program in the list has failed.
    advice =
        "No volume control was found. Install one to set the volume of the sound output, for "
        "example the package pavucontrol.";
    return false;
}

}  // namespace kelwise
