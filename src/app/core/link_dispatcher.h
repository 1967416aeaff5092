#pragma once
// The link dispatcher: a page's links are command words, and HHotSpotClick acts on them instead
// of navigating. Rows are tried in order; the first that matches acts:
//    1 "MIDIDEVICE_" n          MidiDeviceButton with n
//    2 "FINDSEL:", "FINDPLAY:"  show (and play) the chord the parameters describe
//    3 "HTTP:", "HTTPS:"        open the address with the version appended
//    4 "MAILTO:"                open the mail address
//    5 "PRINT"                  print the archive page
//    6 "CHORDDRILL@" k record   remember the drill and post LaunchPendingDrill
//    7 "CHORDDRILLX@" k list    start the list drill at once
//    7a "PROGRESSION@" params   start the progression drill at once (Ctrl: the rating page)
//    8 "EVAL:" d                close the rating page, record rating d
//    9 "MIXER"                  start the volume control
//   10 "CHORDVIEW:"             show and play the chord the parameters describe
//   11 any link of H100         the chord groups' link handler, then the page is rebuilt
//   12 "MSG:" code [, arg]      post the command
//   13 "FINDER_CHORD_KEY=" n    finder key
//   14 "FINDER:HELP"            finder help
//   15 "FINDER_CHORD_TYPE=" t   finder chord type
// Anything else is handled by doing nothing: the viewer never navigates. Only an empty link or an
// in-page anchor ("#...") is left to the viewer.
//
// Links are outside input: a number that does not read as one shows a short message and changes
// nothing. UI thread only.

#include <optional>
#include <string>
#include <string_view>

#include "app/core/main_view.h"
#include "base/command_codes.h"

namespace kelwise {

struct ShellState;

// What the rows ask of the rest of the program.
class LinkActions {
  public:
    virtual ~LinkActions() = default;
    virtual void PostCommand(CommandCode code, int argument) = 0;
    virtual void ShowParamChord(std::string_view text, bool play) = 0;
    virtual void OpenAddress(std::string_view address) = 0;
    virtual void PrintArchive() = 0;
    // Row 7: a list drill started at once.
    virtual void LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) = 0;
    // Row 7a: the whole link, prefix included.
    virtual void LaunchProgression(std::string_view link, bool ratingOnly) = 0;
    // The drill panel's "Show" choice: 0 fingers, 1 notes, 2 degrees.
    virtual void SetDrillDisplay(int choice) = 0;
    // Row 8: the rating link, with the character after "EVAL:" (empty for none).
    virtual void Evaluate(std::string_view rating) = 0;
    virtual void StartMixer() = 0;
    // Row 11.
    virtual void GroupLink(std::string_view link) = 0;
    virtual void SetFinderKey(int keyCode) = 0;
    virtual void SetFinderType(std::string_view type) = 0;
    virtual void ShowFinderHelp() = 0;
    virtual bool CtrlDown() const = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // A link whose argument is not what the row needs.
    virtual void ShowError(std::string_view text) = 0;
};

// The message for a link argument that is not a number.
std::string NotAnInteger(std::string_view text);

// The address with "v=" and the version text added as a query item.
std::string AddressWithVersion(std::string_view address, std::string_view version);

// The "Show" choice a drill link asks for with ";FRETBOARD=0;", "=1;" or "=2;"; none when it
// does not.
std::optional<int> DrillDisplaySwitch(std::string_view link);

class LinkDispatcher {
  public:
    LinkDispatcher(LinkActions& actions, ShellState& state) : actions_(actions), state_(state) {}

    // HHotSpotClick: true when handled.
    bool HHotSpotClick(ViewerId viewer, std::string_view name);

  private:
    bool DrillLink(std::string_view name, std::string_view argument, bool listForm);
    std::optional<int> Integer(std::string_view text);

    LinkActions& actions_;
    ShellState& state_;
};

}  // namespace kelwise
