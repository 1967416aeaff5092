/*
 * Runs one TMidiThread to its end on the calling thread, against the player's virtual clock and
 * recording output. Actions scheduled with At, StopAt and FailSendsFrom fire as that clock passes
 * their times. StopAt reaches the running thread through current_, which is set only while Play
 * runs.
 */
#include "playback/offline_player.h"

#include "playback/midi_thread.h"

namespace kelwise {

OfflinePlayer::OfflinePlayer(BeatClock& clock, CommandSink* target, RandomSource& random)
    : clock_(clock), target_(target), random_(random), bass_(random), output_(timing_) {}

void OfflinePlayer::StopAt(std::int64_t time) {
    timing_.At(time, [this] {
        if (current_) {
            current_->Terminate();
        }
    });
}

void OfflinePlayer::FailSendsFrom(std::int64_t time, int result) {
    timing_.At(time, [this, result] { output_.SetResult(result); });
}

std::vector<TimedMessage> OfflinePlayer::Play(int countInBeats) {
    output_.Clear();
    TMidiThread thread(
        {clock_, &output_, target_, timing_, bass_, random_, transposition_, countInBeats});
    // Set only for the length of Run, so a stop scheduled after the run has ended finds null and
    // does nothing.
    current_ = &thread;
    thread.Run();
    current_ = nullptr;
    dropped_ = thread.DroppedSubBeats();
    return output_.Messages();
}

}  // namespace kelwise
