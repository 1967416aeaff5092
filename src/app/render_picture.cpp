/*
 * Handles `kelwise --render`: it reads a picture name and an output file from the arguments, draws
 * that picture and writes it to disk. Progress names get the current profile's practice chart,
 * notation names get notation pictures, and every other name goes to the chord pictures. All of
 * them use the profile's diagram settings, or the defaults when there are none. A QGuiApplication
 * on the offscreen platform is created only when none exists yet. Exit codes are 2 for usage
 * errors, 1 when nothing is drawn or the save fails, and 0 on success.
 */
#include "app/render_picture.h"

#include <memory>
#include <optional>

#include <QGuiApplication>

#include "app/core/notation_pictures.h"
#include "app/practice_report.h"
#include "app/profile_reading.h"
#include "base/system_clock.h"
#include "base/text_util.h"
#include "chords/chord_pictures.h"
#include "chords/picture_file.h"
#include "practice/progress_pictures.h"
#include "storage/item_tree.h"
#include "storage/safe_file.h"

namespace kelwise {

namespace {

// Prints the message with the usage line and returns exit code 2.
int Usage(std::ostream& err, const std::string& message) {
    err << "kelwise: " << message << "\nUsage: kelwise --render NAME -o FILE\n";
    return 2;
}

// The chart of the current profile's practice, today; a new learner's without a profile.
QImage ProgressChartOf(const std::string& name, const ReadOnlyDataFolder& data) {
    const SystemClock clock;
    QImage chart;
    // When the visit reports false, the chart is drawn from an empty item, as for a learner with
    // no practice.
    if (!data.VisitCurrentProfile([&](const TDataItem& profile) {
            chart = ProgressPicture(name, ProfileProgressView(profile, clock));
        })) {
        chart = ProgressPicture(name, ProfileProgressView(TDataItem(), clock));
    }
    return chart;
}

}  // namespace

int RenderPicture(const std::vector<std::string>& args, const ReadOnlyDataFolder& data,
                  std::ostream& err) {
    std::optional<std::string> name;
    std::optional<std::string> file;
    // "-o" takes the next argument as the file; the first other argument is the name, and a second
    // one is refused. For {"x", "-o"}, the trailing "-o" has no file, so it is taken as a second
    // name and refused.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            file = args[++i];
        } else if (!name) {
            name = args[i];
        } else {
            return Usage(err, "unexpected argument '" + args[i] + "'");
        }
    }
    if (!name || !file) {
        return Usage(err, "--render needs a picture name and -o FILE");
    }

    // Pictures are drawn without a screen.
    int argc = 3;
    char program[] = "kelwise";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (QGuiApplication::instance() == nullptr) {
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    const DiagramSettings settings =
        data.CurrentProfileDiagramSettings().value_or(DiagramSettings{});
    ChordPictures pictures(settings.vertical);
    std::optional<QImage> picture;
    // A progress or notation name whose image comes back null leaves `picture` empty, so it ends
    // in the "no picture is drawn" error.
    if (IsProgressPictureName(*name)) {
        if (QImage chart = ProgressChartOf(*name, data); !chart.isNull()) {
            picture = std::move(chart);
        }
    } else if (IsNotationPictureName(*name)) {
        if (QImage notation = NotationPicture(*name, settings.notation); !notation.isNull()) {
            picture = std::move(notation);
        }
    } else {
        picture = pictures.PictureFor(*name, settings);
    }
    if (!picture) {
        err << "kelwise: no picture is drawn for '" << *name << "'\n";
        return 1;
    }
    // The suffix test ignores case, so "A.PNG" is written as PNG; any other name is written as
    // BMP.
    const bool png = LowerCase(*file).ends_with(".png");
    const std::string bytes = png ? PngFileBytes(*picture) : BmpFileBytes(*picture);
    // The failure line carries SaveFile's reason, e.g. "File too large" when a file-size limit
    // stops the write.
    if (const SaveResult saved = SaveFile(*file, bytes); !saved.Saved()) {
        err << "kelwise: cannot write '" << *file << "': " << saved.Reason() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kelwise
