/*
 * Maps a clicked link to calls on LinkActions. Most prefixes are tested on an upper-cased copy,
 * but arguments are cut from the link as written, so their case survives. Integer parses numbers
 * and reports one that does not read through ShowError, after which the row does nothing more.
 * Drill links also leave LastDrillLink in the ShellState, and the single form also leaves Pending,
 * for the runner that LaunchPendingDrill starts.
 */
#include "app/core/link_dispatcher.h"

#include "app/core/page_variables.h"
#include "app/core/shell_state.h"
#include "base/text_util.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// A progression link never needs more: its chords are at most a few hundred bytes.
constexpr std::size_t kProgressionLinkLength = 4000;

// The text after the first `separator`, cut to `length`.
std::string_view After(std::string_view name, char separator, std::size_t length) {
    // No separator gives an empty view; After("MIDIDEVICE_3", '_', 10) gives "3".
    const std::size_t at = name.find(separator);
    return at == std::string_view::npos ? std::string_view() : name.substr(at + 1, length);
}

}  // namespace

std::string NotAnInteger(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    return message;
}

std::string AddressWithVersion(std::string_view address, std::string_view version) {
    // An address that already holds a query gets '&': "x/?p=2" becomes "x/?p=2&v=" plus the
    // version.
    const char joint = address.find('?') == std::string_view::npos ? '?' : '&';
    return std::string(address) + joint + "v=" + std::string(version);
}

std::optional<int> DrillDisplaySwitch(std::string_view link) {
    const std::string upper = UpperCase(link);
    if (upper.find(";FRETBOARD=") == std::string::npos) {
        return std::nullopt;
    }
    // Only 0, 1 or 2 followed by ';' counts, so ";FRETBOARD=0" at the very end gives none.
    for (int choice = 0; choice <= 2; ++choice) {
        if (upper.find(";FRETBOARD=" + std::to_string(choice) + ";") != std::string::npos) {
            return choice;
        }
    }
    return std::nullopt;
}

std::optional<int> LinkDispatcher::Integer(std::string_view text) {
    const std::optional<int> value = ParseInt(text);
    if (!value) {
        actions_.ShowError(NotAnInteger(text));
    }
    return value;
}

bool LinkDispatcher::DrillLink(std::string_view name, std::string_view argument, bool listForm) {
    // The kind is the argument's first character; an empty argument yields an empty text and so
    // the message with ''.
    const std::optional<int> kind = Integer(argument.substr(0, 1));
    if (!kind) {
        return true;
    }
    const std::string_view text = argument.substr(1);
    // Written only once the kind has read, so a bad link leaves the last drill as it was.
    state_.LastDrillLink = std::string(name);
    if (const std::optional<int> choice = DrillDisplaySwitch(name)) {
        actions_.SetDrillDisplay(*choice);
    }
    const bool ctrl = actions_.CtrlDown();
    // The list form starts now; the single form waits in Pending for the posted command, whose
    // argument carries Ctrl as kRatingAtOnce.
    if (listForm) {
        actions_.LaunchDrill(*kind, text, ctrl, true);
    } else {
        state_.Pending = {*kind, std::string(text), false};
        actions_.PostCommand(CommandCode::LaunchPendingDrill, ctrl ? kRatingAtOnce : 0);
    }
    return true;
}

bool LinkDispatcher::HHotSpotClick(ViewerId viewer, std::string_view name) {
    if (name.empty() || name.front() == '#') {
        return false;
    }
    const std::string upper = UpperCase(name);
    const auto prefix = [&upper](std::string_view p) { return upper.starts_with(p); };

    if (prefix("MIDIDEVICE_")) {
        if (const std::optional<int> n = Integer(After(name, '_', 10))) {
            actions_.PostCommand(CommandCode::MidiDeviceButton, *n);
        }
    } else if (prefix("FINDSEL:") || prefix("FINDPLAY:")) {
        // Keeps everything up to the first colon plus 1010 characters; only a link written
        // "FINDPLAY" in capitals plays.
        actions_.ShowParamChord(name.substr(0, name.find(':') + 1 + 1010),
                                name.starts_with("FINDPLAY"));
    } else if (prefix("HTTP:") || prefix("HTTPS:") || prefix("MAILTO:")) {
        actions_.OpenAddress(prefix("MAILTO:") ? std::string(name)
                                               : AddressWithVersion(name, VersionNumber()));
    } else if (name == "PRINT") {
        actions_.PrintArchive();
    } else if (prefix("CHORDDRILL@")) {
        // "CHORDDRILLX@" cannot match the "CHORDDRILL@" test, since X stands where @ is expected.
        DrillLink(name, After(name, '@', 1001), false);
    } else if (prefix("CHORDDRILLX@")) {
        DrillLink(name, After(name, '@', 10000), true);
    } else if (prefix("PROGRESSION@")) {
        // The link is kept whole: its parameters are read where it is planned.
        const std::string_view link = name.substr(0, kProgressionLinkLength);
        state_.LastDrillLink = std::string(link);
        actions_.LaunchProgression(link, actions_.CtrlDown());
    } else if (prefix("EVAL:")) {
        actions_.BeginBusy();
        // Only the one character after "EVAL:" is passed, empty when there is none.
        actions_.Evaluate(name.substr(5, 1));
        actions_.EndBusy();
    } else if (upper == "MIXER") {
        actions_.StartMixer();
    } else if (prefix("CHORDVIEW:")) {
        // 10 is the length of "CHORDVIEW:", so the prefix plus 1001 characters are kept.
        actions_.ShowParamChord(name.substr(0, 10 + 1001), true);
    } else if (viewer == ViewerId::Hundred) {
        actions_.GroupLink(name);
    } else if (prefix("MSG:")) {
        const std::string_view argument = name.substr(4, 1001);
        const std::size_t comma = argument.find(',');
        const std::optional<int> code = Integer(argument.substr(0, comma));
        if (!code) {
            return true;
        }
        // Without a comma the value is 0: "msg:141" posts 141 with 0.
        std::optional<int> value = 0;
        if (comma != std::string_view::npos) {
            value = Integer(argument.substr(comma + 1, 101));
        }
        if (value) {
            actions_.BeginBusy();
            // Any number may come from a page; the handlers ignore codes the table lacks.
            actions_.PostCommand(static_cast<CommandCode>(*code), *value);
            actions_.EndBusy();
        }
    } else if (prefix("FINDER_CHORD_KEY=")) {
        if (const std::optional<int> key = Integer(After(name, '=', 1001))) {
            actions_.SetFinderKey(*key);
        }
    } else if (prefix("FINDER:HELP")) {
        actions_.ShowFinderHelp();
    } else if (prefix("FINDER_CHORD_TYPE=")) {
        actions_.SetFinderType(After(name, '=', 1001));
    }
    return true;
}

}  // namespace kelwise
