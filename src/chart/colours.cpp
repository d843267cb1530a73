/*
 * Fills the pen-to-colour tables used for drawing on screen and for print.
 */
#include "chart/colours.h"

namespace vantor::chart {

ColourTable BuildColourTable(const Palette& palette, bool night) {
    ColourTable table{};
    table[kTextPen] = {255, 255, 255};
    for (int pen = kRampFirstPen; pen <= kRampLastPen; ++pen) {
        // The ramp darkens by 8 per pen, from 255 at pen 32 to 7 at pen 63.
        const auto level = static_cast<uint8_t>(255 - 8 * (pen - kRampFirstPen));
        table[pen] = {level, level, level};
    }
    table[kBackgroundPen] = {0, 0, 0};
    table[kGroundPen] = kGroundColour;
    table[kHorizonPen] = kHorizonColour;
    table[kCompassPen] = kCompassColour;
    for (int i = 0; i < kBodyPenCount; ++i) table[kBodyFirstPen + i] = kBodyColours[i];
    for (int i = 0; i < 7; ++i) table[kSpectralFirstPen + i] = kSpectralColours[i];
    for (int slot = 0; slot < kPaletteSlotCount; ++slot) table[PalettePen(slot)] = palette[slot];
    // Night form is applied last, over every pen including the palette slots, so no pen keeps any
    // green or blue.
    if (night) {
        for (Rgb& c : table) c = NightColour(c);
    }
    return table;
}

ColourTable PrintColourTable() {
    constexpr Rgb kBlack{0, 0, 0};
    ColourTable table;
    // Every pen starts black, so stars, labels and unused pens print as ink on the white
    // background set next.
    table.fill(kBlack);
    table[kBackgroundPen] = {255, 255, 255};
    const auto grey = [](uint8_t level) { return Rgb{level, level, level}; };
    for (const int slot :
         {kSlotEquatorialGrid, kSlotEclipticGrid, kSlotHorizontalGrid, kSlotGalacticGrid}) {
        table[PalettePen(slot)] = grey(160);
    }
    table[PalettePen(kSlotFigures)] = grey(96);
    table[PalettePen(kSlotBoundaries)] = grey(180);
    table[PalettePen(kSlotMilkyWay)] = grey(232);
    return table;
}

}  // namespace vantor::chart
