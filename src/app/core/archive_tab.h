#pragma once
// The Archive tab: the chord list in HArchive, the chord opened from it (`WorkingChord`, its
// name and big diagram), its three drill links in HChordDrills, the help page beside the list,
// and the editor in which the user makes chords of their own ("New", "Copy", clicks on the big
// diagram, "OK", "Quit") and deletes them again (the right-click menu of an own chord).

#include <functional>
#include <optional>
#include <string>

#include "app/core/main_view.h"
#include "chords/chord_record.h"

namespace kelwise {

class AppContext;
class SystemPages;
struct ShellState;

// A mouse press on the big diagram.
struct DiagramClick {
    std::optional<int> string;  // 1..6, none outside the grid
    int column = 0;             // 0..4
    bool rightButton = false;
    bool ctrl = false;
};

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

    // A click on the big diagram: while browsing it plays a complete chord; while editing it
    // changes the cell under the pointer (none: outside the grid) and plays the result.
    void pbChordXMouseDown(const DiagramClick& click);
    void lblNameClick();

    // The editor. "New" starts from an empty chord, "Copy" from the chord shown.
    void btnChordNewClick();
    void CloneChord();
    // The name edit box changed.
    void eNameChange(std::string_view text);
    // "OK": the chord joins the archive as the user's own. False (nothing stored, still
    // editing) when it cannot be accepted; the user is told why.
    bool btnChordOKClick();
    // "Quit": editing ends and the chord is dropped.
    void btnChordCancelClick();
    // A click on a picture of HArchive; a right-click on one of the user's own chords opens the
    // menu "&Delete this chord". True when the menu was opened.
    bool HArchiveImageClick(std::string_view alt, bool rightButton);
    // "&Delete this chord" for the chord at `index`, after "Sure?". `record` is the chord as the
    // menu was opened for it; a list that changed meanwhile deletes nothing.
    void Deletethischord1Click(int index, const std::string& record);

    // Whether the name may be stored: not empty after trimming, not "New", and free of the
    // characters that separate record items, chords in group links and HTML.
    static bool AcceptableName(std::string_view name);
    static constexpr std::size_t kMaxNameLength = 16;

    // Stops every sound and drill (StopAll of the drill runner).
    std::function<void()> StopAll;
    // The user's chords changed (the finder's type list follows).
    std::function<void()> OnUserChordsChanged;
    // Takes the chord's marks off the fretboard.
    std::function<void()> ClearFretboard;

    // The drill links of a chord: finger training, sight reading and ear training, each with the
    // picture of its rating.
    std::string DrillLinksPage() const;

    TDAXChord WorkingChord;
    int EditState = 0;  // 0 browsing, 1 editing a new chord
    bool Editing = false;

  private:
    static void PrepareCopy(TDAXChord& chord);
    void EnterEditing(TDAXChord chord);
    void ClearWorkingChord();
    void UserChordsChanged();

    AppContext& context_;
    MainView& view_;
    SystemPages& help_;
    ShellState& state_;
};

}  // namespace kelwise
