#pragma once
// The Archive tab while browsing: the chord list in HArchive, the chord opened from it
// (`WorkingChord`, its name and big diagram), its three drill links in HChordDrills, the editor
// buttons and the help page beside the list. Making and deleting chords build on this.

#include <string>

#include "app/core/main_view.h"
#include "chords/chord_record.h"

namespace kelwise {

class AppContext;
class SystemPages;
struct ShellState;

class ArchiveTab {
  public:
    ArchiveTab(AppContext& context, MainView& view, SystemPages& help, ShellState& state);

    // HArchive gets the list (with skill pictures when the profile asks for them), keeping its
    // scroll position; then the big diagram and the drill links follow.
    void RebuildArchivePage();
    // OpenArchiveChord: the chord at `index` becomes WorkingChord at fret 1 and is played.
    void OpenChord(int index);
    // ShowArchiveSkills and HideArchiveSkills.
    void SetSkillPictures(bool on);
    // Leaves the editor (the state at start-up).
    void LeaveEditMode();
    // The buttons, and the help page that follows them.
    void UpdateButtons();
    void RebuildDrillLinks();
    void ShowHelp();

    // A click on the big diagram or the name while browsing plays a complete chord.
    void pbChordXMouseDown();
    void lblNameClick();

    // The drill links of a chord: finger training, sight reading and ear training, each with the
    // picture of its rating.
    std::string DrillLinksPage() const;

    TDAXChord WorkingChord;
    int EditState = 0;  // 0 browsing, 1 editing a new chord
    bool Editing = false;

  private:
    AppContext& context_;
    MainView& view_;
    SystemPages& help_;
    ShellState& state_;
};

}  // namespace kelwise
