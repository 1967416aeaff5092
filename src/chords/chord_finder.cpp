/*
 * Builds the finder page's HTML. KeyTypeSelector writes a row of key links from kFinderKeyCodes
 * and rows of chord-type links. PositionList runs the archive's FindForKey and turns each match
 * into an image link carrying its record. FinderPage joins the two for one key code, split into
 * pitch class (code / 10) and spelling (odd = sharp). PositionList also rewrites the Fret of each
 * matched archive chord, so the chords stay moved after the page is built.
 */
#include "chords/chord_finder.h"

#include "chords/diagram_names.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

constexpr std::string_view kTypeRowStart = "<table cellpadding=4 cellspacing=1><tr>";
// A row of type cells ends after the cell that takes its width in characters past this.
constexpr int kTypeRowWidth = 52;

// Key code 61 gives pitch class 6, spelt with a sharp since it is odd; 60 is the same pitch spelt
// flat.
std::string KeyName(int code, Notation notation) {
    return std::string(NoteName(notation, code / 10, code % 2 != 0));
}

// The current type is highlighted and carries no link.
std::string TypeCell(std::string_view prefix, std::string_view type, std::string_view current) {
    if (type == current) {
        return "<td bgcolor=yellow>" + std::string(type) + "</td>";
    }
    return "<td><a href=" + std::string(prefix) + "CHORD_TYPE=" + std::string(type) + ">" +
           std::string(type) + "</a></td>";
}

// Length of the first UTF-8 character of a non-empty text.
std::size_t FirstCharacterLength(std::string_view text) {
    // Skips continuation bytes, the ones whose top bits are 10.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

}  // namespace

std::string KeyTypeSelector(std::string_view prefix, int currentKey, std::string_view currentType,
                            const std::vector<std::string>& typeNames, Notation notation) {
    std::string html =
        "<table  cellspacing=0 cellpadding=3 xbgcolor=f0f0f0 xwidth=100%><tr bgcolor=e0e0e0><td>";
    html += kTypeRowStart;
    for (int code : kFinderKeyCodes) {
        const std::string name = KeyName(code, notation);
        if (code == currentKey) {
            html += "<td bgcolor=yellow><b>" + name + "</b></td>";
        } else {
            html += "<td><a href=" + std::string(prefix) + "CHORD_KEY=" + std::to_string(code) +
                    "><b>" + name + "</b></a></td>";
        }
    }
    html += "</tr></table>";
    html += "</td></tr><tr bgcolor=f0f0f0><td>";

    const std::size_t n = typeNames.size();
    if (n > 0) {
        html += kTypeRowStart;
        html += TypeCell(prefix, typeNames[0], currentType);
        // Each name counts its characters plus 2 toward the row width.
        std::size_t width = typeNames[0].size() + 2;
        // The last two names share the last row whatever its width.
        const std::size_t tail = n >= 3 ? n - 2 : 1;
        for (std::size_t i = 1; i < tail; ++i) {
            html += TypeCell(prefix, typeNames[i], currentType);
            width += typeNames[i].size() + 2;
            // The row ends after the cell that pushes the width past 52, so that cell stays on the
            // row that grew too wide.
            if (width > kTypeRowWidth) {
                html += "</table>";
                html += kTypeRowStart;
                width = 0;
            }
        }
        for (std::size_t i = tail; i < n; ++i) {
            html += TypeCell(prefix, typeNames[i], currentType);
        }
        html += "</table>";
    }
    html += "</td></tr></table>";
    return html;
}

std::string ChordTitle(const TDAXChord& chord, Notation notation) {
    // A chord with its own Nome shows that name's first character large and the rest smaller.
    if (!chord.Nome.empty()) {
        const std::size_t first = FirstCharacterLength(chord.Nome);
        return "<font size=5>" + chord.Nome.substr(0, first) + "</font><font size=4>" +
               chord.Nome.substr(first) + "</font>";
    }
    // Fret + Root is the sounding root once FindForKey has moved the chord.
    return "<font size=5>" + NoteNameHtml(notation, chord.Fret + chord.Root, chord.Sharp) +
           "</font><font size=4>" + chord.Name + "</font>";
}

std::string PositionList(TDAXChords& archive, std::string_view linkPrefix,
                         std::string_view playPrefix, std::string_view typeNames, int key, int low,
                         int high, bool sharp, bool withTitle, const DiagramSettings& settings) {
    archive.FindForKey(typeNames, key, low, high);
    // A right-click falls back to the same prefix as a click.
    if (playPrefix.empty()) {
        playPrefix = linkPrefix;
    }
    constexpr int kLastFret = 15;
    std::string html;
    // The first pass lists every shape at its lowest position, the second once more an octave
    // higher where it still fits.
    for (int octave = 0; octave < 2; ++octave) {
        for (TDAXChord* chord : archive.Matches()) {
            if (!chord->Nut) {
                // An open-position chord stays at the nut.
                chord->Fret = Modulo(chord->Fret, 12) + 12 * octave;
            } else if (octave > 0) {
                continue;
            }
            // Positions that FitsFrets rejects for frets 0..15 are left out of this pass.
            if (!chord->FitsFrets(chord->Fret, 0, kLastFret)) {
                continue;
            }
            // The title comes from the first chord actually listed, so a list with nothing in it
            // has no title.
            if (withTitle && html.empty()) {
                html += "<b>" + ChordTitle(*chord, settings.notation) + "</b><p>";
            }
            // The caller's spelling is appended to the record in both link targets.
            const std::string record = chord->ToText() + "Sharp=" + (sharp ? "1" : "0") + ";";
            html += "<a href=\"" + std::string(linkPrefix) + "ADDCHORD:" + record + "\">" +
                    "<img src=" + FinderDiagramName(*chord, sharp, settings) + " Alt=\"" +
                    std::string(playPrefix) + "ADDCHORD:" + record + "\" border=0 transp></a> ";
        }
    }
    return html;
}

std::string FinderPage(TDAXChords& archive, int keyCode, std::string_view typeName,
                       const DiagramSettings& settings) {
    // The key code's tens give the pitch class and its odd units the sharp spelling; the search
    // covers frets 0..15.
    return KeyTypeSelector("FINDER_", keyCode, typeName, archive.TypeNames(), settings.notation) +
           PositionList(archive, "FINDSEL:", "FINDPLAY:", typeName, keyCode / 10, 0, 15,
                        keyCode % 2 != 0, true, settings);
}

}  // namespace kelwise
