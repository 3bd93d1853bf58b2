// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>

#include <vector>

namespace kobaru {

// A silver panel with a lowered bevel that shows texts in white over a black
// copy of themselves, shifted down and to the right: the product's name and
// version as the main window and the About dialog show them.
class TitleBox : public QFrame {
    Q_OBJECT

  public:
    explicit TitleBox(QWidget* parent = nullptr);

    // `white` is the white text's top-left corner; the black copy is drawn
    // `shadow` pixels away. A text wider than `maxWidth` (where given) is
    // narrowed to fit, as a stand-in font may run wider than the design's.
    void addShadowedText(const QString& text, const QFont& font, QPoint white, QPoint shadow,
                         int maxWidth = 0);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct ShadowedText {
        QString text;
        QFont font;
        QPoint white;
        QPoint shadow;
    };
    std::vector<ShadowedText> texts;
};

}  // namespace kobaru
