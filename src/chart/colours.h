// The chart's pens and their colours: the brightness ramp of the stars, the
// background, the spectral colours, the fifteen user-editable palette slots
// of the chart elements and the status-line text pen, in normal and night
// (red-only) form.
#pragma once

#include <array>

#include "chart/raster.h"

namespace vantor::chart {

inline constexpr int kTextPen = 1;     // status line text: white
inline constexpr int kGroundPen = 2;   // the ground below the horizon
inline constexpr int kHorizonPen = 3;  // the horizon of the horizontal chart
inline constexpr int kCompassPen = 4;  // N, E, S, W on the horizon
// The Sun, the Moon and the planets in colours of their own, for their
// labels and their star-like marks: the Sun, the Moon, then Mercury to Pluto
// by PlanetIndex.
inline constexpr int kBodyFirstPen = 8;
inline constexpr int kBodyPenCount = 11;
inline constexpr int kRampFirstPen = 32;      // brightest star
inline constexpr int kRampLastPen = 63;       // faintest star
inline constexpr int kBackgroundPen = 64;     // black
inline constexpr int kSpectralFirstPen = 65;  // O, B, A, F, G, K, M: 65 to 71
inline constexpr int kPaletteFirstPen = 72;   // palette slot k is pen 72 + k
inline constexpr int kPaletteSlotCount = 15;
inline constexpr int kPenCount = kPaletteFirstPen + kPaletteSlotCount;

// The palette slots by use.
enum PaletteSlot : int {
    kSlotEquatorialGrid = 0,
    kSlotEclipticGrid = 1,
    kSlotHorizontalGrid = 2,
    kSlotGalacticGrid = 3,
    kSlotPlanets = 4,
    kSlotFigures = 5,  // also the orbits of the solar-system view
    kSlotBoundaries = 6,
    kSlotConstellationNames = 7,
    kSlotStarNames = 8,
    kSlotDeepSkyLabels = 9,
    kSlotMinorBodyLabels = 10,
    kSlotPlanetLabels = 11,
    kSlotMoon = 12,
    kSlotMilkyWay = 13,
    kSlotSearchMarker = 14,
};

constexpr int PalettePen(int slot) {
    return kPaletteFirstPen + slot;
}

using Palette = std::array<Rgb, kPaletteSlotCount>;
using ColourTable = std::array<Rgb, kPenCount>;

inline constexpr Palette kDefaultPalette{{
    {32, 32, 64},
    {64, 32, 32},
    {32, 64, 32},
    {64, 64, 32},
    {0, 0, 192},
    {192, 0, 0},
    {192, 128, 128},
    {192, 128, 0},
    {128, 192, 0},
    {128, 192, 128},
    {128, 128, 192},
    {96, 128, 0},
    {255, 255, 0},
    {8, 8, 16},
    {255, 255, 255},
}};

// The spectral colours of pens 65 to 71 in the order O, B, A, F, G, K, M.
inline constexpr std::array<Rgb, 7> kSpectralColours{{
    {64, 0, 64},
    {0, 0, 192},
    {255, 255, 255},
    {0, 128, 0},
    {224, 224, 0},
    {224, 112, 0},
    {192, 0, 0},
}};

// The colours of pens kBodyFirstPen onwards: Sun, Moon, Mercury … Pluto.
inline constexpr std::array<Rgb, kBodyPenCount> kBodyColours{{
    {255, 220, 90},
    {235, 235, 205},
    {200, 190, 180},
    {255, 245, 205},
    {120, 170, 255},
    {250, 120, 80},
    {245, 215, 170},
    {235, 210, 135},
    {160, 225, 235},
    {120, 150, 255},
    {200, 170, 140},
}};

// The ground, horizon and compass colours at night; the redraw lightens the
// ground with the day.
inline constexpr Rgb kGroundColour{20, 26, 14};
inline constexpr Rgb kHorizonColour{120, 165, 90};
inline constexpr Rgb kCompassColour{235, 210, 120};

// Night form of a colour: its mean level in the red channel only.
constexpr Rgb NightColour(Rgb c) {
    return {static_cast<uint8_t>((c.r + c.g + c.b) / 3), 0, 0};
}

// Every pen's colour for the palette, in night form when asked. Pens
// without a use of their own are black.
ColourTable BuildColourTable(const Palette& palette, bool night);

// The colours of a printed chart: black on white, with the grids, figures,
// boundaries and the Milky Way in greys light enough to stay behind the
// stars and labels.
ColourTable PrintColourTable();

}  // namespace vantor::chart
