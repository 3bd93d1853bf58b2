// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/track_bar_style.h"

#include <QApplication>
#include <QStyleFactory>

#include <algorithm>

namespace kobaru {

namespace {

constexpr int kThinnestThumb = 13;
constexpr int kShortestThumb = 9;

}  // namespace

TrackBarStyle::TrackBarStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_SliderThickness:
            // Thinner than this the style's thumb no longer stands out of
            // the channel.
            return std::max(length, kThinnestThumb);
        case PM_SliderLength:
            // A thin thumb is shorter too, but stays easy to grab.
            return std::clamp(length * 3 / 4, kShortestThumb, base);
        default:
            return base;
    }
}

}  // namespace kobaru
