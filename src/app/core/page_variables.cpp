/*
 * Supplies the values of CALC tag variables by name. Value compares the first token exactly and
 * case-sensitively against the fixed names; anything else falls through to the ListChords check,
 * and then to an empty string. The AutoInc counter lives in this object, so its numbers run on
 * across every request. ListChords picks the archive chords of one type, orders them by family and
 * writes each as a play link around a diagram moved to its C position.
 */
#include "app/core/page_variables.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/version.h"
#include "base/command_codes.h"
#include "base/day_numbers.h"
#include "base/text_util.h"
#include "chords/chord_order.h"
#include "chords/diagram_names.h"

namespace kelwise {

namespace {

// The earliest year a page may show.
constexpr int kFirstYear = 2004;

}  // namespace

std::string VersionNumber() {
    const std::string_view version = kVersion;
    // An empty version text gives "N/A", never an empty value.
    return version.empty() ? "N/A" : std::string(version);
}

PageVariables::PageVariables(AppContext& context, std::function<int()> visibleTabs)
    : context_(context), visibleTabs_(std::move(visibleTabs)) {}

std::string PageVariables::Value(const std::vector<std::string>& tokens) {
    const std::string name = tokens.empty() ? std::string() : tokens.front();
    if (name == "year") {
        // The year never goes below kFirstYear: a clock reading 1999 gives "2004".
        return std::to_string(
            std::max(kFirstYear, CivilTimeOf(context_.platform.clock.Now()).year));
    }
    if (name == "MidiDevicesSelection") {
        std::vector<std::string> names;
        ListMidiDeviceNames(context_.midiDevices, names);
        return MidiDeviceButtonsHtml(context_.CurrentUser(), names);
    }
    if (name == "version_number") {
        return VersionNumber();
    }
    if (name == "AutoInc") {
        // The counter is shared by all requests of this object, so successive "AutoInc" requests
        // count up.
        return autoInc_.NextNumber(true);
    }
    if (name == "TabSheetCount") {
        // Without a callback the count is 0.
        return std::to_string(visibleTabs_ ? visibleTabs_() : 0);
    }
    // All tokens are joined and upper-cased, so "LISTCHORDS" in any case, anywhere in any token,
    // selects the chord list.
    std::string parameters;
    for (const std::string& token : tokens) {
        parameters += token + " ";
    }
    if (UpperCase(parameters).find("LISTCHORDS") != std::string::npos) {
        for (const std::string& token : tokens) {
            // The first token whose part before '=' matches ListChords case-insensitively gives
            // the type, which is then compared exactly; "listchords=maj7" lists maj7,
            // "ListChords=MAJ7" lists nothing.
            const std::size_t equals = token.find('=');
            if (equals != std::string::npos &&
                EqualsNoCase(token.substr(0, equals), "ListChords")) {
                return ListChords(std::string_view(token).substr(equals + 1));
            }
        }
        // With no such token, as with a bare "LISTCHORDS", the list holds the chords whose Name is
        // empty.
        return ListChords("");
    }
    return {};
}

std::string PageVariables::ListChords(std::string_view type) const {
    std::vector<int> indexes;
    for (int i = 0; i < context_.archive.Count(); ++i) {
        if (context_.archive.Get(i)->Name == type) {
            indexes.push_back(i);
        }
    }
    // The stable sort keeps archive order among chords of equal family order; a type with no
    // chords gives just "<p>".
    std::stable_sort(indexes.begin(), indexes.end(), [this](int a, int b) {
        return FamilyOrder(*context_.archive.Get(a), *context_.archive.Get(b)) < 0;
    });
    // Every shape of a list is drawn and played where it sounds C, as the course shows its
    // shapes, with the fret number to find it on the neck.
    std::string html = "<p>";
    for (int i : indexes) {
        // Only the copy moves to its C position. The link still plays the archive chord by its
        // index `i`, so the diagram and the played entry differ in fret only.
        TDAXChord inC = *context_.archive.Get(i);
        inC.Fret = PositionInC(inC);
        html += " <a href=" + CommandLink(CommandCode::PlayArchiveChord, i) + ">" +
                BigDiagramTag(inC, true) + "</a>";
    }
    return html;
}

}  // namespace kelwise
