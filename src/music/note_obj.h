#pragma once
// A spelled note: pitch, diatonic step (octave * 7 + degree) and accidental, kept consistent:
// pitch = natural pitch class of (step mod 7) + (step div 7) * 12 + accidental.

namespace kelwise {

class TNoteObj {
  public:
    int Pitch() const { return pitch_; }
    int Step() const { return step_; }
    int Accidental() const { return accidental_; }

    void SetPitch(int pitch, bool sharp);
    void SetStep(int step, int accidental);

    // Moves the spelling one step down (up) keeping the pitch; false and no change when the new
    // accidental would lie outside -2..+2.
    bool RespellDown();
    bool RespellUp();

    bool IsDoubleFlat() const { return accidental_ == -2; }
    bool IsFlat() const { return accidental_ == -1; }
    bool IsNatural() const { return accidental_ == 0; }
    bool IsSharp() const { return accidental_ == 1; }
    bool IsDoubleSharp() const { return accidental_ == 2; }

  private:
    bool Respell(int direction);

    int pitch_ = 0;
    int step_ = 0;
    int accidental_ = 0;
};

}  // namespace kelwise
