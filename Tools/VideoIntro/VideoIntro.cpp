// Draws the intro clip that opens every exported hand video and encodes it with the
// program's own VP8 encoder, writes the clip's MD5 digest into the source file the export
// dialog compiles, and draws the video service badge of the dialog.
//
//   VideoIntro <data folder> <digest source file>
//
// writes <data folder>/Videos/VNHandIntro.webm and <data folder>/Images/logo_youtube.png.

#include <cmath>
#include <cstdio>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "Core/Digests.h"
#include "Gui/Replayer/Video/WebMEncoder.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 48;  // about two seconds at 41 ms a frame

double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Coverage (0..1) of a spade centred at (cx, cy) of height s at the point, with a soft edge.
double spadeCoverage(double x, double y, double cx, double cy, double s)
{
    const double u = (x - cx) / s;  // -0.5 .. 0.5 across
    const double v = (y - cy) / s;  // -0.5 top .. 0.5 bottom
    const double edge = 1.5 / s;
    double inside = -1e9;
    // Two lobes and the point on top, drawn as a heart turned upside down.
    const double r = 0.24;
    const double d1 = r - std::hypot(u + 0.2, v - 0.08);
    const double d2 = r - std::hypot(u - 0.2, v - 0.08);
    inside = std::max(inside, std::max(d1, d2));
    // The upper triangle from the lobes' tops to the tip.
    if (v < 0.12 && v > -0.46) {
        const double half = (v + 0.46) / 0.58 * 0.42;
        inside = std::max(inside, std::min(half - std::fabs(u), std::min(v + 0.46, 0.12 - v)));
    }
    // The stem widening to its foot.
    if (v > 0.1 && v < 0.48) {
        const double half = 0.03 + (v - 0.1) / 0.38 * 0.14;
        inside = std::max(inside, std::min(half - std::fabs(u), std::min(v - 0.1, 0.48 - v)));
    }
    return clamp01(inside / edge + 0.5);
}

// Frame i: a felt-green ground lit from the centre, a white spade that grows and fades in,
// a gold ring that closes around it and four small spades that run in from the corners.
wxImage drawFrame(int i)
{
    const double t = static_cast<double>(i) / (kFrames - 1);
    const double appear = clamp01(t / 0.55);
    const double ease = 1 - (1 - appear) * (1 - appear);
    wxImage image(kWidth, kHeight, false);
    unsigned char* p = image.GetData();
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    const double spadeSize = 120 + 180 * ease;
    const double ringRadius = 260.0;
    const double ringSweep = clamp01((t - 0.2) / 0.6) * 2 * M_PI;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x, p += 3) {
            const double dist = std::hypot(x - cx, y - cy) / 760.0;
            const double light = (1 - 0.75 * dist) * (0.35 + 0.65 * clamp01(t / 0.3));
            double r = 12 * light, g = 96 * light, b = 52 * light;
            // The ring.
            const double ringDist = std::fabs(std::hypot(x - cx, y - cy) - ringRadius);
            if (ringDist < 8) {
                double angle = std::atan2(x - cx, -(y - cy));
                if (angle < 0)
                    angle += 2 * M_PI;
                if (angle <= ringSweep) {
                    const double a = clamp01(8 - ringDist) * 0.9;
                    r += (230 - r) * a;
                    g += (190 - g) * a;
                    b += (70 - b) * a;
                }
            }
            // The big spade.
            const double a = spadeCoverage(x, y, cx, cy - 10, spadeSize) * ease;
            if (a > 0) {
                r += (250 - r) * a;
                g += (250 - g) * a;
                b += (245 - b) * a;
            }
            p[0] = static_cast<unsigned char>(std::lround(std::min(255.0, r)));
            p[1] = static_cast<unsigned char>(std::lround(std::min(255.0, g)));
            p[2] = static_cast<unsigned char>(std::lround(std::min(255.0, b)));
        }
    }
    // Small spades running in from the corners.
    const double run = clamp01((t - 0.35) / 0.5);
    const double corners[4][2] = {{90, 80}, {kWidth - 90, 80}, {90, kHeight - 80}, {kWidth - 90, kHeight - 80}};
    for (const auto& corner : corners) {
        const double sx = corner[0] + (cx - corner[0]) * 0.55 * run;
        const double sy = corner[1] + (cy - corner[1]) * 0.55 * run;
        const int half = 40;
        for (int y = static_cast<int>(sy) - half; y < static_cast<int>(sy) + half; ++y)
            for (int x = static_cast<int>(sx) - half; x < static_cast<int>(sx) + half; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const double a = spadeCoverage(x, y, sx, sy, 70) * run;
                if (a <= 0)
                    continue;
                unsigned char* q = image.GetData() + (static_cast<size_t>(y) * kWidth + x) * 3;
                q[0] = static_cast<unsigned char>(q[0] + (230 - q[0]) * a);
                q[1] = static_cast<unsigned char>(q[1] + (190 - q[1]) * a);
                q[2] = static_cast<unsigned char>(q[2] + (70 - q[2]) * a);
            }
    }
    return image;
}

// The badge of the video service button: a red rounded box with a white play triangle,
// transparent outside the corners.
wxImage drawBadge()
{
    const int w = 72, h = 28, radius = 7;
    wxImage image(w, h, false);
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = std::max(0.0, std::max(radius - (x + 0.5), (x + 0.5) - (w - radius)));
            const double dy = std::max(0.0, std::max(radius - (y + 0.5), (y + 0.5) - (h - radius)));
            const double outside = std::hypot(dx, dy) - radius;
            const double alpha = clamp01(0.5 - outside);
            // The triangle: pointing right, centred.
            const double u = x + 0.5 - w / 2.0 + 3, v = y + 0.5 - h / 2.0;
            const bool play = u > -6 && u < 8 && std::fabs(v) < (8 - u) * 8.0 / 14.0;
            if (play)
                image.SetRGB(x, y, 255, 255, 255);
            else
                image.SetRGB(x, y, 218, 30, 28);
            image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(alpha * 255)));
        }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: VideoIntro <data folder> <digest source file>\n");
        return 2;
    }
    wxInitializer init;
    if (!init.IsOk())
        return 1;
    wxInitAllImageHandlers();
    const wxString data = wxString::FromUTF8(argv[1]);
    const wxString clip = data + "/Videos/VNHandIntro.webm";
    wxFileName::Mkdir(data + "/Videos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    WebMEncoder encoder;
    if (!encoder.initialize(clip, kWidth, kHeight)) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(clip.utf8_str()));
        return 1;
    }
    for (int i = 0; i < kFrames; ++i) {
        const wxImage frame = drawFrame(i);
        encoder.encodeFrame(&frame, 0.041);
    }
    while (encoder.encodeFrame(nullptr, 0)) {
    }
    const int frames = encoder.finalize();
    if (encoder.hasWriteError() || frames != kFrames) {
        std::fprintf(stderr, "writing %s failed\n", static_cast<const char*>(clip.utf8_str()));
        return 1;
    }

    const wxString digest = Md5::generateFileHash(clip);
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    std::fprintf(out,
                 "// Written by Tools/VideoIntro with the clip it makes; do not edit.\n"
                 "#include \"Gui/Replayer/Video/VideoIntroDigest.h\"\n\n"
                 "const char* introVideoDigest()\n{\n    return \"%s\";\n}\n",
                 static_cast<const char*>(digest.utf8_str()));
    if (std::fclose(out) != 0)
        return 1;

    if (!drawBadge().SaveFile(data + "/Images/logo_youtube.png", wxBITMAP_TYPE_PNG))
        return 1;
    std::printf("%s: %d frames, MD5 %s\n", static_cast<const char*>(clip.utf8_str()), frames,
                static_cast<const char*>(digest.utf8_str()));
    return 0;
}
