// Build-time tool: draws the fretboard woods and the nut picture kept in data/woods.
//
//   make_woods OUTPUT_DIR
//
// writes 10_MAPLE.jpg, 04_WOOD.jpg, MAHOGANY.JPG, 05_EBONY.jpg, 30_MAHOGANY.jpg (1200 × 200,
// grain running along the neck) and NUT.png (12 × 320, bone). Everything is drawn from fixed
// seeds, so running it again gives the same pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QImage>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 200;

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 374761393u + static_cast<std::uint32_t>(x) * 668265263u +
                      static_cast<std::uint32_t>(y) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Lattice(int x, int y, std::uint32_t seed) {
    return (Hash(x, y, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double Smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise in 0..1.
double Noise(double x, double y, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
    const double c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double Fbm(double x, double y, std::uint32_t seed, std::uint32_t octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (std::uint32_t i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, seed + 97u * i);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

struct Wood {
    const char* file;
    std::uint32_t seed;
    Rgb light;       // the lighter streaks
    Rgb dark;        // the darker streaks
    double streaks;  // contrast of the broad streaks
    double fine;     // contrast of the fine fibres
    double warp;     // how far the streaks wander across the board
    double pores;    // depth of the open pores (dark dashes)
    double ribbon;   // broad light and dark bands (quartered mahogany)
    double blotch;   // slow colour changes
    double flame;    // faint curl across the grain (maple)
};

// A fretboard seen from above: long streaks run along the neck (x) and wander a little across
// it. The board is lit from above and slightly rounded, so the middle is brightest.
QImage DrawWood(const Wood& w) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const double v = static_cast<double>(y) / kHeight;
        const double across = 2 * v - 1;
        const double light = 1.03 - 0.14 * across * across - 0.02 * across;
        for (int x = 0; x < kWidth; ++x) {
            const double u = static_cast<double>(x) / kWidth;
            // Where this pixel lies across the grain, after the grain's slow wandering.
            const double g = v + w.warp * (Fbm(u * 1.2, v * 2.0, w.seed, 4) - 0.5) +
                             0.15 * w.warp * (Fbm(u * 6, v * 4, w.seed + 3, 3) - 0.5);
            double t = 0.5;
            t += w.streaks * (Fbm(u * 2.5, g * 28, w.seed + 5, 4) - 0.5) * 2;
            t += w.fine * (Fbm(u * 9, g * 160, w.seed + 11, 3) - 0.5) * 2;
            t += w.blotch * (Fbm(u * 1.5, v * 1.2, w.seed + 23, 3) - 0.5) * 2;
            Rgb c = Mix(w.light, w.dark, t);
            if (w.ribbon > 0) {
                const double band =
                    std::sin((g * 4.5 + 0.5 * Fbm(u * 1.6, v, w.seed + 31, 3)) * 2 * M_PI);
                c = Scale(c, 1 + w.ribbon * band);
            }
            if (w.flame > 0) {
                const double curl =
                    std::sin((u * 70 + 2.5 * Fbm(u * 3, v * 5, w.seed + 41, 3)) * 2 * M_PI);
                c = Scale(c, 1 + w.flame * curl);
            }
            if (w.pores > 0) {
                const double p = Noise(u * 420, g * 130, w.seed + 53);
                if (p > 0.80) {
                    c = Scale(c, 1 - w.pores * (p - 0.80) / 0.20);
                }
            }
            c = Scale(c, light);
            image.setPixel(x, y,
                           qRgb(std::clamp(static_cast<int>(std::lround(c.r)), 0, 255),
                                std::clamp(static_cast<int>(std::lround(c.g)), 0, 255),
                                std::clamp(static_cast<int>(std::lround(c.b)), 0, 255)));
        }
    }
    return image;
}

// The bone nut seen from above: a rounded top, lit from the board side, with faint streaks.
QImage DrawNut() {
    QImage nut(12, 320, QImage::Format_RGB32);
    static constexpr std::array<double, 12> kProfile = {0.66, 0.80, 0.90, 0.97, 1.02, 1.04,
                                                        1.03, 1.00, 0.95, 0.88, 0.79, 0.66};
    const Rgb bone{236, 228, 204};
    for (int y = 0; y < nut.height(); ++y) {
        const double end = std::min(y, nut.height() - 1 - y) < 2 ? 0.85 : 1.0;
        for (int x = 0; x < nut.width(); ++x) {
            const double streak = 0.97 + 0.06 * Fbm(x * 0.7, y * 0.05, 777, 3);
            const Rgb c = Scale(bone, kProfile[static_cast<std::size_t>(x)] * streak * end);
            nut.setPixel(x, y,
                         qRgb(std::clamp(static_cast<int>(std::lround(c.r)), 0, 255),
                              std::clamp(static_cast<int>(std::lround(c.g)), 0, 255),
                              std::clamp(static_cast<int>(std::lround(c.b)), 0, 255)));
        }
    }
    return nut;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_woods OUTPUT_DIR\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string dir = argv[1];
    // clang-format off
    const std::array<Wood, 5> woods = {{
        // file            seed  light            dark           streak fine  warp  pores ribbon blotch flame
        {"10_MAPLE.jpg",    11, {240, 218, 170}, {212, 178, 122}, 0.35, 0.25, 0.04, 0.10, 0.00, 0.20, 0.025},
        {"04_WOOD.jpg",     23, {112, 64, 38},   {46, 24, 15},    0.55, 0.30, 0.06, 0.45, 0.00, 0.25, 0.0},
        {"MAHOGANY.JPG",    37, {160, 76, 44},   {104, 44, 26},   0.40, 0.30, 0.03, 0.35, 0.06, 0.20, 0.0},
        {"05_EBONY.jpg",    41, {50, 43, 38},    {14, 12, 11},    0.40, 0.30, 0.05, 0.25, 0.00, 0.30, 0.0},
        {"30_MAHOGANY.jpg", 59, {124, 60, 36},   {68, 30, 19},    0.50, 0.30, 0.05, 0.40, 0.04, 0.25, 0.0},
    }};
    // clang-format on
    for (const Wood& w : woods) {
        const std::string path = dir + "/" + w.file;
        if (!DrawWood(w).save(QString::fromStdString(path), "JPG", 90)) {
            std::fprintf(stderr, "make_woods: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string nutPath = dir + "/NUT.png";
    if (!DrawNut().save(QString::fromStdString(nutPath), "PNG")) {
        std::fprintf(stderr, "make_woods: cannot write %s\n", nutPath.c_str());
        return 1;
    }
    return 0;
}
