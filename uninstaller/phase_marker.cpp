// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/phase_marker.h"

#include <QImage>

#include <array>

namespace qbuninst {
namespace {

// Draws a phase marker pixel by pixel from the character maps below. markerPicture fills the image
// with the button colour and, unless the phase is pending, stamps the chosen map twice through
// drawShape, once as shadow and once in red.
constexpr int kWidth = 11;
constexpr int kHeight = 8;
// The shapes fill 10 × 7 pixels; the shadow lies one pixel right and down.
using Shape = std::array<const char*, 7>;
constexpr Shape kArrow = {
    "......#...", "......##..", "#########.", "##########",
    "#########.", "......##..", "......#...",
};
constexpr Shape kCheck = {
    ".........#", "........##", "#......##.", "##....##..",
    ".##..##...", "..####....", "...##.....",
};

void drawShape(QImage& image, const Shape& shape, int dx, int dy, QRgb colour) {
    for (int y = 0; y < static_cast<int>(shape.size()); ++y) {
        for (int x = 0; shape[y][x] != '\0'; ++x) {
            if (shape[y][x] == '#') {
                image.setPixel(x + dx, y + dy, colour);
            }
        }
    }
}

}  // namespace

QPixmap markerPicture(MarkerState state, const QPalette& palette) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Button));
    if (state != MarkerState::Pending) {
        const Shape& shape = state == MarkerState::Current ? kArrow : kCheck;
        // The shadow goes first, since the red pass must overwrite it where the two overlap. Its
        // furthest pixels are x 9 + 1 = 10 and y 6 + 1 = 7, the image's last column and row.
        drawShape(image, shape, 1, 1, palette.color(QPalette::Dark).rgb());
        drawShape(image, shape, 0, 0, qRgb(0x80, 0x00, 0x00));
    }
    return QPixmap::fromImage(image);
}

}  // namespace qbuninst
