// Developer tool: renders the fretboard to PNG pictures, for looking at the woods, the views
// and the labels.
//
//   render_fretboard OUTPUT_DIR [WIDTH HEIGHT]
//
// writes one picture per view (above, front, left-handed above, left-handed front) and wood,
// each with a barre chord labelled by fingers, notes and degrees, an open chord with a muted
// string, and a strip of enumerated marks; and one with the hover marker.
#include <cstdio>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "app/core/collection_woods.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"
#include "views/apply_wood.h"
#include "views/fretboard_painter.h"
#include "views/guitar.h"
#include "views/note_mark.h"
#include "views/show_shape.h"

namespace {

using namespace kelwise;

struct Chord {
    const char* name;
    const char* frets;
    const char* fingers;
    const char* roots;
    int baseFret;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: render_fretboard OUTPUT_DIR [WIDTH HEIGHT]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const std::string dir = argv[1];
    const int width = argc == 4 ? std::stoi(argv[2]) : 1071;
    const int height = argc == 4 ? std::stoi(argv[3]) : 181;

    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar(log, clock);
    FretboardPainter painter(guitar, log);
    BuiltInWoods woods;
    guitar.SetSize(width, height);
    guitar.SetFretMax(15);
    TVGuitar::Look look = guitar.GetLook();
    look.roundedCorner = 16;
    guitar.SetLook(look);

    // The E-shape barre at fret 5 (A major), and open C with string 6 muted.
    const Chord barre{"barre", "022100", "134211", "X-X--X", 5};
    const Chord open{"open", "-32010", "-32-1-", "-X--X-", 0};
    static const char* kModes[] = {"fingers", "degrees", "notes"};
    static const int kModeValue[] = {shape_label::kFingers, shape_label::kDegrees,
                                     shape_label::kNotes};
    static const char* kViews[] = {"above", "front", "lefthanded_above", "lefthanded_front"};

    int written = 0;
    for (int wood = 0; wood < kWoodCount; ++wood) {
        ApplyWood(guitar, painter, woods, wood);
        for (int view = 0; view < 4; ++view) {
            guitar.SetOption(guitar_option::kMirror, view == 1 || view == 2);
            guitar.SetOption(guitar_option::kFlip, view == 1 || view == 3);
            for (int m = 0; m < 3; ++m) {
                for (const Chord* chord : {&barre, &open}) {
                    ShowShape(chord->frets, chord->fingers, chord->roots, chord->baseFret, guitar,
                              false, false, kModeValue[m]);
                    painter.PaintAll();
                    const std::string path = dir + "/wood" + std::to_string(wood) + "_" +
                                             kViews[view] + "_" + chord->name + "_" + kModes[m] +
                                             ".png";
                    written += painter.Screen().save(QString::fromStdString(path)) ? 1 : 0;
                }
            }
        }
    }

    // Long labels: Italian note names with sharps, and a dominant seventh's flat degree.
    ApplyWood(guitar, painter, woods, 1);
    guitar.SetOption(guitar_option::kMirror, false);
    guitar.SetOption(guitar_option::kFlip, false);
    TVGuitar::Look italian = guitar.GetLook();
    italian.notation = Notation::Italian;
    guitar.SetLook(italian);
    ShowShape("022100", "134211", "X-X--X", 2, guitar, true, true, shape_label::kNotes);
    painter.PaintAll();
    written += painter.Screen().save(QString::fromStdString(dir + "/italian_sharps.png")) ? 1 : 0;
    ShowShape("-02020", "--2-3-", "-X----", 0, guitar, false, true, shape_label::kDegrees);
    painter.PaintAll();
    written += painter.Screen().save(QString::fromStdString(dir + "/dominant_degrees.png")) ? 1 : 0;
    ShowShape("022100", "134211", "X-X--X", 7, guitar, false, true, shape_label::kFingers);
    painter.PaintAll();
    written +=
        painter.Screen().save(QString::fromStdString(dir + "/highlight_fingers.png")) ? 1 : 0;
    italian.notation = Notation::English;
    guitar.SetLook(italian);

    // Enumerated marks and the hover marker, above view, rosewood.
    ApplyWood(guitar, painter, woods, 1);
    guitar.SetOption(guitar_option::kMirror, false);
    guitar.SetOption(guitar_option::kFlip, false);
    guitar.ClearAllMarks();
    const int marks[] = {mkDot,
                         mkRed,
                         mkCross,
                         mkSmallWhite,
                         mkSym1,
                         mkSym3,
                         mkSym5,
                         mkSym6,
                         mkFlatNotes + 1,
                         mkSharpYellowNotes + 6,
                         mk_FlatNotes + 3,
                         mk_W_DegreeNotes + 10,
                         mkXGrades + 5,
                         mkN0 + 3,
                         mkLimeN0 + 2,
                         mkInt_Y_Begin + 6};
    int fret = 1;
    for (int mark : marks) {
        guitar.SetGMark(1 + fret % 6, fret, mark);
        ++fret;
    }
    guitar.SetGMark(6, 0, mkCrossOut);
    guitar.SetHover(true);
    guitar.SetHoverStyle(9);
    painter.PaintAll();
    const GuitarPosition& p = guitar.Position(TVGuitar::IndexOf(3, 2));
    guitar.MouseMove(p.centreX, p.centreY);
    written += painter.Screen().save(QString::fromStdString(dir + "/enumerated_hover.png")) ? 1 : 0;

    std::printf("%d pictures written to %s\n", written, dir.c_str());
    if (!log.Empty()) {
        std::printf("log:\n%s\n", log.LogText().c_str());
    }
    return 0;
}
