#pragma once
// Number editors: an edit box with an up/down button pair inside its right edge. TNumEdit shows an
// integer (optionally with a fixed number of decimal places and comments before and after it);
// TNoteEdit (note_edit.h) shows note names. The shared behaviour lives in TCustomNumEdit.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

#include "storage/error_log.h"
#include "widgets/spin_button.h"

namespace kelwise {

// `value` within min..max; equal limits mean no limits. With `loop` a value past one end becomes
// the other end.
int LimitValue(int value, int min, int max, bool loop);

// The digits of `value` with a "." before the last `comma` of them, padded with leading zeros
// ("0.05" for 5 with two places).
std::string FormatNumber(int value, int comma);

// The number in an editor's text: the comments taken off, only digits and "-" kept, read as an
// integer (nothing left reads as 0). None when what is left is no integer.
std::optional<int> ReadNumber(std::string_view text, std::string_view commentLeft,
                              std::string_view commentRight);

class TCustomNumEdit : public QLineEdit {
  public:
    TCustomNumEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent = nullptr);

    // The value shown, read back from the text when typing is allowed.
    int Value() const;
    void SetValue(int value);
    void SetRange(int min, int max);
    int ValueMin() const { return valueMin_; }
    int ValueMax() const { return valueMax_; }

    // Text after the number ("x" in "4 x").
    void SetCommentRight(std::string_view text);
    // Whether typing is allowed (off by default: the value changes only by steps).
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled);
    // A read-only editor refuses steps with a beep.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // The step of Page Up and Page Down (10 unless set).
    void SetIncrementPage(int step) { incrementPage_ = step; }

    // One step as the arrow keys and the spin buttons make it.
    void Step(int delta);

    TSpinBtn& SpinButtons() { return spin_; }

    // May replace the text written for a value; the value is then no longer read from the text.
    std::function<void(int value, std::string& text)> OnCustomWrite;
    // The text changed.
    std::function<void()> OnChange;
    // Sounds the refusal beep; the desktop's beep when unset.
    std::function<void()> OnBeep;

    QSize sizeHint() const override;

  protected:
    // The text for a value before OnCustomWrite sees it.
    virtual std::string TextOf(int value) const;
    virtual int Limit(int value) const;
    // Where a step of `delta` from `value` goes before limiting.
    virtual int StepTarget(int value, int delta) const { return value + delta; }
    // Called before the value changes from `from` to `to`; `direction` is the sign of the step
    // or of the change.
    virtual void ValueChanging(int from, int to, int direction);
    // Whether Value() reads the text back (true unless the text is not a number).
    virtual bool ReadsItsText() const { return !OnCustomWrite; }

    // Shows the stored value again.
    void WriteValue();
    void Beep();

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void ChangeTo(int target, int direction);
    void UpdateTyping();

    ErrorLog& log_;
    TSpinBtn spin_;
    int value_ = 0;
    int valueMin_ = 0;
    int valueMax_ = 0;
    std::string commentRight_;
    bool editorEnabled_ = false;
    bool readOnly_ = false;
    int incrementPage_ = 10;
};

class TNumEdit : public TCustomNumEdit {
  public:
    TNumEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent = nullptr);

  protected:
    std::string TextOf(int value) const override;
};

}  // namespace kelwise
