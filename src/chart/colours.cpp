#include "chart/colours.h"

namespace vantor::chart {

ColourTable BuildColourTable(const Palette& palette, bool night) {
    ColourTable table{};
    table[kTextPen] = {255, 255, 255};
    for (int pen = kRampFirstPen; pen <= kRampLastPen; ++pen) {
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
    if (night) {
        for (Rgb& c : table) c = NightColour(c);
    }
    return table;
}

}  // namespace vantor::chart
