// Build-time tool: draws the program's built-in pictures.
//
//   draw_pictures [--staff] OUTDIR NAME...
//   draw_pictures --icons OUTDIR
//
// writes every picture as a bitmap file named after its collection entry into OUTDIR, and fails
// unless the names given are exactly the pictures it draws (so the build's list stays true).
// With --staff it draws the staff's symbols, which the program keeps apart from the collections,
// instead of the collections' pictures.
// With the environment variable KELWISE_PICTURE_PREVIEW set to a folder, PNG copies are written
// there for looking at. With --icons it draws the program's icon instead: OUTDIR/kelwise.svg and
// OUTDIR/SIZE/kelwise.png for every size of the desktop's icon theme folders.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <set>

#include "app_icon.h"
#include "chords/picture_file.h"
#include "drawing.h"

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

int WriteIcons(const QString& outDir) {
    std::ofstream svg((outDir + "/kelwise.svg").toStdString(), std::ios::trunc);
    svg << AppIconSvg();
    if (!svg.flush()) {
        std::fprintf(stderr, "draw_pictures: cannot write the SVG icon\n");
        return 1;
    }
    for (const int size : kIconSizes) {
        const QString folder = outDir + QString("/%1x%1").arg(size);
        if (!QDir().mkpath(folder) || !DrawAppIcon(size).save(folder + "/kelwise.png", "PNG")) {
            std::fprintf(stderr, "draw_pictures: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool staff = argc > 1 && std::string(argv[1]) == "--staff";
    if (staff) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_pictures [--staff] OUTDIR NAME... | --icons OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (std::string(argv[1]) == "--icons") {
        return argc == 3 ? WriteIcons(QString::fromLocal8Bit(argv[2])) : 2;
    }

    Pictures pictures;
    if (staff) {
        DrawStaffSymbols(pictures);
    } else {
        DrawDigitPictures(pictures);
        DrawSymbolPictures(pictures);
        DrawMapPictures(pictures);
        DrawStrokePictures(pictures);
        DrawStrumPictures(pictures);
        DrawSplashPicture(pictures);
        DrawCoursePictures(pictures);
    }

    std::set<std::string> drawn;
    for (const Picture& picture : pictures) {
        drawn.insert(picture.name);
    }
    const std::set<std::string> expected(argv + 2, argv + argc);
    if (drawn != expected || drawn.size() != pictures.size()) {
        for (const std::string& name : drawn) {
            if (!expected.count(name)) {
                std::fprintf(stderr, "draw_pictures: %s is drawn but not listed\n", name.c_str());
            }
        }
        for (const std::string& name : expected) {
            if (!drawn.count(name)) {
                std::fprintf(stderr, "draw_pictures: %s is listed but not drawn\n", name.c_str());
            }
        }
        return 1;
    }

    const std::string outDir = argv[1];
    const QString preview = qEnvironmentVariable("KELWISE_PICTURE_PREVIEW");
    if (!preview.isEmpty()) {
        QDir().mkpath(preview);
    }
    for (const Picture& picture : pictures) {
        std::ofstream file(outDir + "/" + picture.name, std::ios::binary | std::ios::trunc);
        const std::string bytes = kelwise::BmpFileBytes(picture.image, kelwise::kBuiltInPictureBmp);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", picture.name.c_str());
            return 1;
        }
        if (!preview.isEmpty()) {
            picture.image.save(preview + "/" + QString::fromStdString(picture.name) + ".png");
        }
    }
    return 0;
}
