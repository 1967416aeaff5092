/*
 * Keeps an integer in value_ and shows it in a QLineEdit with a spin-button pair at its right
 * edge. Every change, from SetValue or from Step, goes through Limit and then ChangeTo. ChangeTo
 * lets a subclass see the change in ValueChanging, stores it, and rewrites the text from TextOf,
 * the right comment and OnCustomWrite. While ReadsItsText holds, Value() reads the number back
 * from the text, so typed text counts in steps and on focus loss.
 */
#include "widgets/num_edit.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include "storage/params.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

constexpr int kButtonGap = 2;  // between the text and the buttons
// The step of the arrow keys and the spin buttons.
constexpr int kStep = 1;

}  // namespace

// A loop jumps to the opposite end, not by the overshoot: 16 in 7..15 becomes 7, not 8. Limits of
// 0..0, a fresh editor's, leave any value as it is.
int LimitValue(int value, int min, int max, bool loop) {
    if (min == max) {
        return value;
    }
    if (value < min) {
        return loop ? max : min;
    }
    if (value > max) {
        return loop ? min : max;
    }
    return value;
}

std::string FormatNumber(int value, int comma) {
    // Widening first lets llabs take INT_MIN: -2147483648 gives the digits "2147483648", and the
    // sign is added separately.
    const long long wide = value;
    std::string digits = std::to_string(std::llabs(wide));
    std::string text = value < 0 ? "-" : "";
    if (comma > 0) {
        const auto places = static_cast<std::size_t>(std::min(comma, 12));
        // Pads to one digit more than the places so that a zero stands before the point: 5 with 2
        // places becomes "005", split into "0", "." and "05".
        if (digits.size() <= places) {
            digits = std::string(places + 1 - digits.size(), '0') + digits;
        }
        text += std::string_view(digits).substr(0, digits.size() - places);
        text += '.';
        text += std::string_view(digits).substr(digits.size() - places);
    } else {
        text += digits;
    }
    return text;
}

std::optional<int> ReadNumber(std::string_view text, std::string_view commentLeft,
                              std::string_view commentRight) {
    if (!commentLeft.empty() && text.starts_with(commentLeft)) {
        text.remove_prefix(commentLeft.size());
    }
    if (!commentRight.empty() && text.ends_with(commentRight)) {
        text.remove_suffix(commentRight.size());
    }
    std::string kept;
    // The decimal point is dropped along with the other characters, so "0.05" reads as 5, the
    // stored integer.
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '-') {
            kept += c;
        }
    }
    // A text that was empty or only the comments reads as 0. Digits that ParseInt refuses, such as
    // "12-3" or a number beyond int, give none.
    if (kept.empty()) {
        return 0;
    }
    return ParseInt(kept);
}

TCustomNumEdit::TCustomNumEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent)
    : QLineEdit(parent), log_(log), spin_(scheduler, this) {
    // Each click focuses the editor and then steps by kStep, as the arrow keys do.
    spin_.OnUpClick = [this] {
        setFocus();
        Step(kStep);
    };
    spin_.OnDownClick = [this] {
        setFocus();
        Step(-kStep);
    };
    spin_.setCursor(Qt::ArrowCursor);
    setTextMargins(0, 0, TSpinBtn::kWidth + kButtonGap, 0);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) {
            OnChange();
        }
    });
    // Typing starts disabled, so Qt's own read-only flag is on from the start.
    UpdateTyping();
    resize(75, sizeHint().height());
}

QSize TCustomNumEdit::sizeHint() const {
    return {75, std::max(QLineEdit::sizeHint().height(), TSpinBtn::kHeight + 4)};
}

int TCustomNumEdit::Value() const {
    if (!ReadsItsText()) {
        return value_;
    }
    const auto read = ReadNumber(ToBytes(text()), "", commentRight_);
    // Unreadable text is logged and the stored value is returned. A readable text is limited but
    // not stored: typing 99 in 7..15 reads 15 while value_ keeps its old number.
    if (!read) {
        log_.LogError(0, "TNE.GV");
        return value_;
    }
    return Limit(*read);
}

void TCustomNumEdit::SetValue(int value) {
    const int from = value_;
    // The direction compares the requested value before limiting: with value_ at 15, SetValue(200)
    // passes direction 1 with target 15.
    ChangeTo(Limit(value), value > from ? 1 : (value < from ? -1 : 0));
}

void TCustomNumEdit::SetRange(int min, int max) {
    valueMin_ = min;
    valueMax_ = max;
    SetValue(value_);
}

void TCustomNumEdit::SetCommentRight(std::string_view text) {
    // Reads the value before the comment changes, since Value() strips only the current
    // commentRight_.
    const int value = Value();
    commentRight_ = text;
    SetValue(value);
}

void TCustomNumEdit::SetEditorEnabled(bool enabled) {
    editorEnabled_ = enabled;
    UpdateTyping();
}

void TCustomNumEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    UpdateTyping();
}

void TCustomNumEdit::UpdateTyping() {
    // Steps stay possible when only typing is off, since Step checks readOnly_ alone.
    setReadOnly(readOnly_ || !editorEnabled_);
}

void TCustomNumEdit::Step(int delta) {
    if (readOnly_) {
        Beep();
        return;
    }
    // Starts from Value(), so a typed number that is not yet stored is the base of the step.
    const int from = Value();
    ChangeTo(Limit(StepTarget(from, delta)), delta > 0 ? 1 : (delta < 0 ? -1 : 0));
}

void TCustomNumEdit::ChangeTo(int target, int direction) {
    // ValueChanging runs while value_ still holds the old number.
    ValueChanging(value_, target, direction);
    value_ = target;
    WriteValue();
}

void TCustomNumEdit::ValueChanging(int, int, int) {}

int TCustomNumEdit::Limit(int value) const {
    return LimitValue(value, valueMin_, valueMax_, false);
}

std::string TCustomNumEdit::TextOf(int value) const {
    return std::to_string(value);
}

void TCustomNumEdit::WriteValue() {
    std::string text = TextOf(value_) + commentRight_;
    if (OnCustomWrite) {
        OnCustomWrite(value_, text);
    }
    const QString shown = FromBytes(text);
    // Skipping an equal text leaves the line edit, and so OnChange, untouched when nothing shown
    // changes.
    if (shown != this->text()) {
        setText(shown);
    }
}

void TCustomNumEdit::Beep() {
    if (OnBeep) {
        OnBeep();
    } else {
        QApplication::beep();
    }
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            Step(kStep);
            return;
        case Qt::Key_Down:
            Step(-kStep);
            return;
        case Qt::Key_PageUp:
            Step(incrementPage_);
            return;
        case Qt::Key_PageDown:
            Step(-incrementPage_);
            return;
        default:
            break;
    }
    const QString typed = event->text();
    // Ctrl and Meta combinations pass on to QLineEdit unfiltered.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!typed.isEmpty() && !shortcut) {
        if (!editorEnabled_ || readOnly_) {
            event->accept();  // swallowed: typing is not allowed
            return;
        }
        const QChar c = typed.at(0);
        // Control characters are let through; any other character, such as a letter, beeps and is
        // swallowed.
        const bool accepted = c.isDigit() || c == '+' || c == '-' || c == '.' ||
                              c == QLocale().decimalPoint().at(0) ||
                              c.category() == QChar::Other_Control;
        if (!accepted) {
            Beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomNumEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    spin_.setGeometry(width() - TSpinBtn::kWidth - 2, (height() - TSpinBtn::kHeight) / 2,
                      TSpinBtn::kWidth, TSpinBtn::kHeight);
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (editorEnabled_ && !readOnly_) {
        // Value() limits the typed number, so 99 typed in 7..15 is stored and shown as 15.
        SetValue(Value());  // typed text is shown in the editor's own form
    }
}

TNumEdit::TNumEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent)
    : TCustomNumEdit(scheduler, log, parent) {
    // The text is written here because WriteValue reaches this TextOf only once the TNumEdit part
    // is built.
    WriteValue();
}

std::string TNumEdit::TextOf(int value) const {
    return FormatNumber(value, 0);
}

}  // namespace kelwise
