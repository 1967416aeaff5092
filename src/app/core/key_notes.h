#pragma once
// Single notes played from the piano keyboard and the staff of the chord panels: on their own
// channel, at a fixed velocity and at the pitch of the key (the concert-pitch offset is already in
// the notes the panels show), sounding from the press until the release. UI thread only.

namespace kelwise {

class AppContext;

inline constexpr int kKeyboardChannel = 13;
inline constexpr int kKeyboardVelocity = 90;

class KeyNotes {
  public:
    explicit KeyNotes(AppContext& context) : context_(context) {}
    ~KeyNotes();
    KeyNotes(const KeyNotes&) = delete;
    KeyNotes& operator=(const KeyNotes&) = delete;

    // Sounds `note` (nothing for a note outside 0..127, such as -1 for a press off the keys),
    // releasing a note still held first.
    void KeyDown(int note);
    // Releases the note that sounds, whichever key the mouse is over by then.
    void KeyUp();
    int HeldNote() const { return held_; }

  private:
    AppContext& context_;
    int held_ = -1;
};

}  // namespace kelwise
