// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace kobaru {

// The application's style with the thumb of one track bar sized to its
// ThumbLength: the thumb's extent across the channel, its length along the
// channel following in proportion.
class TrackBarStyle : public QProxyStyle {
    Q_OBJECT

  public:
    TrackBarStyle();

    int thumbLength() const { return length; }
    void setThumbLength(int pixels) { length = pixels; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

  private:
    int length = 20;
};

}  // namespace kobaru
