/*
 * Builds the navigation pad as a grid of tool buttons from one static table. Each arrow or zoom
 * button emits Navigate with its chart code, and the centre button emits ResetView.
 */
#include "gui/navigation_pad.h"

#include <QGridLayout>
#include <QToolButton>

#include "chart/navigation.h"

namespace vantor::gui {

NavigationPad::NavigationPad(QWidget* parent) : QWidget(parent) {
    // The panels keep their natural height; the chart gets the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // One table row per button: its glyph, tooltip, code and grid cell. The code -1 marks the
    // reset button.
    struct Button {
        const char* glyph;
        const char* tip;
        int code;  // -1: reset
        int row;
        int column;
    };
    // The arrows fill a 3×3 grid with the reset button at its centre; zoom in and zoom out sit in
    // column 3, on the top and bottom rows.
    static constexpr Button kButtons[] = {
        {"↖", "Up and left", chart::kNavigateUpLeft, 0, 0},
        {"↑", "Up", chart::kNavigateUp, 0, 1},
        {"↗", "Up and right", chart::kNavigateUpRight, 0, 2},
        {"←", "Left", chart::kNavigateLeft, 1, 0},
        {"⌂", "Reset the view", -1, 1, 1},
        {"→", "Right", chart::kNavigateRight, 1, 2},
        {"↙", "Down and left", chart::kNavigateDownLeft, 2, 0},
        {"↓", "Down", chart::kNavigateDown, 2, 1},
        {"↘", "Down and right", chart::kNavigateDownRight, 2, 2},
        {"+", "Zoom in", chart::kNavigateZoomIn, 0, 3},
        {"−", "Zoom out", chart::kNavigateZoomOut, 2, 3},
    };
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    for (const Button& b : kButtons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(tr(b.tip));
        // Only navigation buttons auto-repeat, so holding an arrow keeps panning while the reset
        // button fires once.
        button->setAutoRepeat(b.code >= 0);
        button->setMinimumSize(32, 32);
        // Each button gets an object name, "navigate" plus its code or "resetView", so it can be
        // found by name.
        button->setObjectName(b.code >= 0 ? QStringLiteral("navigate%1").arg(b.code)
                                          : QStringLiteral("resetView"));
        grid->addWidget(button, b.row, b.column);
        if (b.code >= 0) {
            // The code is captured by value, so each button sends its own code.
            connect(button, &QToolButton::clicked, this,
                    [this, code = b.code] { emit Navigate(code); });
        } else {
            connect(button, &QToolButton::clicked, this, &NavigationPad::ResetView);
        }
    }
    // Keeps the zoom column at least 40 pixels wide beside the arrows.
    grid->setColumnMinimumWidth(3, 40);
}

}  // namespace vantor::gui
