/*
 * Reads, checks and writes progression links, and turns their tempo fields into the tempo of each
 * time round. ParseProgressionLink strips the optional prefix and reads each parameter through
 * IntParam and ReadTempos. It then parses the chords through LinkProgression, so a link that reads
 * also plans. FormatProgressionLink writes every field back, so its text parses to an equal link.
 * ProgressionSkillKey names the record a link's ratings are kept under.
 */
#include "practice/progression_link.h"

#include <algorithm>

#include "base/text_util.h"
#include "playback/tempo.h"
#include "practice/progression_records.h"
#include "storage/params.h"

namespace kelwise {

namespace {

std::string Number(int value) {
    return std::to_string(value);
}

// An integer parameter: `fallback` when absent, an error naming the key when not a number.
Parsed<int> IntParam(std::string_view text, std::string_view key, int fallback) {
    const std::optional<std::string> value = FindParam(text, key);
    if (!value) {
        return fallback;
    }
    // The value is trimmed before reading. A number too large for an int also fails here, so
    // MM=900000000000 is reported as not a whole number.
    const std::optional<int> number = ParseInt(Trim(*value));
    if (!number) {
        std::string message(key);
        message += "= must be a whole number, not \"";
        message += *value;
        message += "\".";
        return ProgressionError{std::move(message)};
    }
    return *number;
}

bool TempoInRange(int tempo) {
    return tempo >= kTempoLow && tempo <= kTempoHigh;
}

ProgressionError TempoError(std::string_view key, int tempo) {
    std::string message(key);
    message += '=';
    message += Number(tempo);
    message += " is not a tempo between " + Number(kTempoLow) + " and " + Number(kTempoHigh) + ".";
    return ProgressionError{std::move(message)};
}

// Checks and completes the tempo part: MMEnd defaults to MM, MMStep to kDefaultProgressionStep
// when the tempo rises.
std::optional<ProgressionError> ReadTempos(std::string_view text, ProgressionLink& link) {
    // The fallbacks matter only for MM and MMEnd. MMStep's -1 is never used, because an absent
    // step is replaced further down.
    const Parsed<int> mm = IntParam(text, "MM", 0);
    const Parsed<int> mmEnd = IntParam(text, "MMEnd", 0);
    const Parsed<int> mmStep = IntParam(text, "MMStep", -1);
    for (const Parsed<int>* value : {&mm, &mmEnd, &mmStep}) {
        if (!*value) {
            return value->error();
        }
    }
    // Ranges are checked only for keys that are present, so the 0 fallback of an absent MMEnd is
    // not a range error.
    if (FindParam(text, "MM") && !TempoInRange(*mm)) {
        return TempoError("MM", *mm);
    }
    if (FindParam(text, "MMEnd") && !TempoInRange(*mmEnd)) {
        return TempoError("MMEnd", *mmEnd);
    }
    // An absent MM leaves all three link fields at 0, meaning the caller's default tempo and no
    // rise. An explicit MM=0 has already failed the range check above.
    if (*mm == 0) {
        if (FindParam(text, "MMEnd") || FindParam(text, "MMStep")) {
            return ProgressionError{"MMEnd= and MMStep= need a start tempo MM=."};
        }
        return std::nullopt;
    }
    link.mm = *mm;
    // For example, MM=80 alone gives an mmEnd of 80, no rise and an mmStep of 0.
    link.mmEnd = *mmEnd == 0 ? *mm : *mmEnd;
    if (link.mmEnd < link.mm) {
        return ProgressionError{"The end tempo MMEnd=" + Number(link.mmEnd) +
                                " lies below the start tempo MM=" + Number(link.mm) + "."};
    }
    const bool rises = link.mmEnd > link.mm;
    const bool stepGiven = FindParam(text, "MMStep").has_value();
    // A given step is kept as written for the range check, even when the tempo does not rise. An
    // absent step is kDefaultProgressionStep on a rise and 0 otherwise.
    link.mmStep = stepGiven ? *mmStep : (rises ? kDefaultProgressionStep : 0);
    if (link.mmStep < 0 || link.mmStep > kMaxProgressionStep || (rises && link.mmStep == 0)) {
        return ProgressionError{"MMStep=" + Number(link.mmStep) + " must lie between 1 and " +
                                Number(kMaxProgressionStep) + " when the tempo rises."};
    }
    // With no rise, a valid given step is dropped. So MM=80;MMEnd=80;MMStep=3 reads as step 0 and
    // formats back to an equal link.
    if (!rises) {
        link.mmStep = 0;
    }
    return std::nullopt;
}

}  // namespace

// Hundred, and any value outside the listed cases, falls through to "hundred".
std::string_view VoicingSetName(VoicingSet set) {
    switch (set) {
        case VoicingSet::Archive:
            return "archive";
        case VoicingSet::Own:
            return "own";
        case VoicingSet::Hundred:
            break;
    }
    return "hundred";
}

std::optional<VoicingSet> ParseVoicingSet(std::string_view text) {
    for (VoicingSet set : {VoicingSet::Hundred, VoicingSet::Archive, VoicingSet::Own}) {
        if (EqualsNoCase(Trim(text), VoicingSetName(set))) {
            return set;
        }
    }
    return std::nullopt;
}

int ProgressionLink::TempoOfRound(int round, int startTempo) const {
    // The end is never below startTempo, which may differ from mm when the caller resolved a
    // default. Round 0 and a zero step both keep the start tempo.
    const int end = std::max(startTempo, mmEnd);
    if (mmStep <= 0 || round <= 0) {
        return startTempo;
    }
    // Rounds past the end tempo stay there; the product cannot overflow before the cap.
    const int rounds = std::min(round, (end - startTempo) / mmStep + 1);
    // Example: start 60, end 72, step 5 caps the count at 12/5+1 = 3 rounds. Round 1 gives 65, and
    // round 3 or any later round gives min(72, 75) = 72.
    return std::min(end, startTempo + rounds * mmStep);
}

int ProgressionLink::RoundsToEnd(int startTempo) const {
    const int end = std::max(startTempo, mmEnd);
    if (mmStep <= 0 || end <= startTempo) {
        return 1;
    }
    // The steps are rounded up, plus one for the first round. From 60 to 72 by 5 this gives
    // (12+4)/5+1 = 4 rounds: 60, 65, 70 and 72.
    return (end - startTempo + mmStep - 1) / mmStep + 1;
}

bool IsProgressionLink(std::string_view link) {
    return StartsWithNoCase(link, kProgressionLinkPrefix);
}

Parsed<ProgressionLink> ParseProgressionLink(std::string_view link) {
    std::string_view text = link;
    // The prefix is optional and matched in any case, so "progression@..." and a bare "Chords=..."
    // both read.
    if (IsProgressionLink(text)) {
        text.remove_prefix(kProgressionLinkPrefix.size());
    }
    ProgressionLink out;
    const std::optional<std::string> chords = FindParam(text, "Chords");
    if (!chords || Trim(*chords).empty()) {
        return ProgressionError{"The progression link names no chords (Chords=)."};
    }
    out.chords = std::string(Trim(*chords));
    const Parsed<MusicalKey> key = ParseKey(ParamText(text, "Key", "C").value);
    if (!key) {
        return key.error();
    }
    out.key = *key;
    // Beats is only checked for being a number here; its range is left to the chord parse at the
    // end.
    const Parsed<int> beats = IntParam(text, "Beats", out.beats);
    if (!beats) {
        return beats.error();
    }
    out.beats = *beats;
    // Checks run in order and the first failure is returned: chords, key, beats, tempos, voicings,
    // form, then the chords' parse.
    if (std::optional<ProgressionError> error = ReadTempos(text, out)) {
        return *error;
    }
    if (const std::optional<std::string> set = FindParam(text, "Voicings")) {
        const std::optional<VoicingSet> voicings = ParseVoicingSet(*set);
        if (!voicings) {
            return ProgressionError{"Voicings= must be hundred, archive or own, not \"" + *set +
                                    "\"."};
        }
        out.voicings = *voicings;
    }
    if (const std::optional<std::string> formText = FindParam(text, "Form")) {
        const std::optional<ChordForm> form = ParseChordForm(*formText);
        if (!form) {
            return ProgressionError{"Form= must be written, triads, sevenths or extended, not \"" +
                                    *formText + "\"."};
        }
        out.form = *form;
    }
    // The progression is parsed only so that a link which would not plan is refused; the parsed
    // result itself is discarded.
    if (const Parsed<Progression> progression = LinkProgression(out); !progression) {
        return progression.error();
    }
    return out;
}

Parsed<Progression> LinkProgression(const ProgressionLink& link) {
    Parsed<Progression> progression = ParseProgression(link.chords, KeyName(link.key), link.beats);
    if (!progression) {
        return progression;
    }
    // The key as the link holds it, also its spelling.
    progression.value().key = link.key;
    return WithForm(progression.value(), link.form);
}

std::string FormatProgressionLink(const ProgressionLink& link) {
    std::string text(kProgressionLinkPrefix);
    text += "Chords=" + link.chords + ";Key=" + KeyName(link.key) + ";Beats=" + Number(link.beats) +
            ";";
    // The tempo part is written only with a start tempo, since ReadTempos refuses MMEnd or MMStep
    // without MM. An mmEnd of 0 is written as the start tempo, so it still passes the check that
    // MMEnd is not below MM.
    if (link.mm > 0) {
        text += "MM=" + Number(link.mm) + ";MMEnd=" + Number(std::max(link.mm, link.mmEnd)) +
                ";MMStep=" + Number(link.mmStep) + ";";
    }
    text += "Voicings=" + std::string(VoicingSetName(link.voicings)) + ";";
    text += "Form=" + std::string(ChordFormName(link.form)) + ";";
    return text;
}

std::string ProgressionSkillKey(const ProgressionLink& link) {
    // The key is made from the resolved chords, so tempo and voicings never change it. Dm7 G7
    // Cmaj7 and ii7 V7 Imaj7 in C therefore share one record.
    if (const Parsed<Progression> progression = LinkProgression(link)) {
        return ProgressionRecordKey(*progression);
    }
    // Such a link is refused before anything is stored; the key only has to be stable.
    return std::string(kProgressionKeyPrefix) + link.chords + "@" + KeyName(link.key);
}

}  // namespace kelwise
