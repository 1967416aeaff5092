#include "chords/builtin_texts.h"

#include "embedded/BeginnersGroupsData.h"
#include "embedded/BuiltInChordsData.h"
#include "embedded/HundredGroupsData.h"

namespace kelwise {

namespace {

// The data files are kept with plain line ends; group texts use CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string_view BuiltInChordRecords() {
    return embedded::BuiltInChordsData();
}

std::string BeginnersGroupText() {
    return WithCrLf(embedded::BeginnersGroupsData());
}

std::string HundredGroupText() {
    return WithCrLf(embedded::HundredGroupsData());
}

}  // namespace kelwise
