/*
 * Parses the --export-drill arguments, picks a seed, and calls ExportDrill once. It uses the data
 * folder's current profile, or a default item when there is none, and reports progress on err for
 * slow exports. Exit code 2 marks a usage error, 1 a failed export and 0 success.
 */
#include "app/drill_export_option.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <random>

#include "app/core/drill_export.h"
#include "app/profile_reading.h"
#include "storage/item_tree.h"

namespace kelwise {

namespace {

// An export that takes longer than this shows its progress, a line every tenth.
constexpr auto kLongExport = std::chrono::seconds(2);

}  // namespace

int RunDrillExport(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                   std::ostream& out, std::ostream& err) {
    std::string link;
    std::filesystem::path file;
    std::optional<std::uint64_t> chosenSeed;
    // Options may come in any order. A -o or --seed with no following word falls through: it is
    // taken as the link, or rejected as a second link.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            file = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            std::uint64_t value = 0;
            const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars alone would accept "12abc" as 12, so the end pointer must reach the
            // text's end. A sign, or a value above 2^64-1, also fails.
            if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
                err << "kelwise: --seed takes a whole number\n";
                return 2;
            }
            chosenSeed = value;
        } else if (link.empty()) {
            link = args[i];
        } else {
            err << "kelwise: --export-drill takes one link, -o FILE and --seed N\n";
            return 2;
        }
    }
    if (link.empty() || file.empty()) {
        err << "kelwise: --export-drill needs a drill link and -o FILE (.mid or .wav)\n";
        return 2;
    }
    // Without a user file the drill plays with the defaults of a new profile.
    TDataItem defaults;
    std::string error;
    bool written = false;
    // A seed of its own plays the questions in the order --listen-drill expects with it.
    const std::uint64_t seed = chosenSeed.value_or(std::random_device{}());
    const auto started = std::chrono::steady_clock::now();
    int shown = 0;
    const auto progress = [&](int percent) {
        // A line appears only when a new tenth is reached after two seconds. With shown at 0, 35%
        // after 3 s prints and sets shown to 35. Then 38% is skipped (3 is not above 3) and 40%
        // prints.
        if (percent / 10 > shown / 10 &&
            std::chrono::steady_clock::now() - started >= kLongExport) {
            shown = percent;
            err << "kelwise: writing " << file.string() << ": " << percent << "%\n" << std::flush;
        }
    };
    const auto exportFor = [&](const TDataItem& user) {
        written = ExportDrill(link, file, user, seed, error, progress);
    };
    // VisitCurrentProfile returns false without calling the lambda when the folder has no loadable
    // user file, so exportFor runs exactly once either way.
    if (!data.VisitCurrentProfile(exportFor)) {
        exportFor(defaults);
    }
    if (!written) {
        err << "kelwise: " << error << "\n";
        return 1;
    }
    out << "kelwise: wrote " << file.string() << "\n";
    return 0;
}

}  // namespace kelwise
