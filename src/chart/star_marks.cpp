/*
 * Turns a star's magnitude, measured against the redraw's reference magnitude m0 held in the
 * context, into a pen and a radius, and draws the resulting mark. StarPen and StarSize give the
 * ramp pen and the disc size. StarAppearance chooses between them and the spectral pens for each
 * style, and falls back to style 3 when style 4 or higher has no sprite sheet. DrawStarMark then
 * paints a disc or copies a sprite cell, reading and updating the occupancy map so that a star
 * already recorded at a spot can keep a later one off.
 */
#include "chart/star_marks.h"

#include <algorithm>
#include <cmath>

#include "chart/draw.h"
#include "chart/settings.h"

namespace vantor::chart {

namespace {

// The casts below truncate, so a partial step counts as none: ramp pens advance 16 steps per 3
// magnitudes, sizes 11 steps per 6.
constexpr double kRampStepsPerMagnitude = 5.333333333333333;   // 16/3
constexpr double kSizeStepsPerMagnitude = 1.8333333333333333;  // 11/6
constexpr int kLargestStarRadius = 11;

// max(0, 5 − trunc(d)) for stars within five magnitudes of m0.
int DiscRadius(double d) {
    // Example: d = 2.7 truncates to 2 and gives radius 3; a star 1.5 magnitudes brighter than m0
    // truncates to −1 and gives 6; d ≥ 5 gives 0, a single pixel.
    return std::max(0, 5 - static_cast<int>(std::trunc(d)));
}

StarMark RampStyle(const ChartContext& ctx, double magnitude) {
    const double d = magnitude - ctx.referenceMagnitude;
    if (d < 5) return {kRampFirstPen, DiscRadius(d), false};
    // Stars five or more magnitudes fainter than m0 become single pixels shaded as if five
    // magnitudes brighter, so the ramp begins where the discs end: d = 6 gets the pen StarPen
    // gives at d = 1, five steps along.
    return {StarPen(ctx, magnitude - 5), 0, false};
}

bool IsRampPen(int pen) {
    return pen >= kRampFirstPen && pen <= kRampLastPen;
}
bool IsSpectralPen(int pen) {
    // Seven spectral pens, one per letter of OBAFGKM in SpectralIndex order.
    return pen >= kSpectralFirstPen && pen < kSpectralFirstPen + 7;
}

}  // namespace

int StarPen(const ChartContext& ctx, double magnitude) {
    const double d = magnitude - ctx.referenceMagnitude;
    if (d < 0) return kRampFirstPen;
    // fmin caps the step count so the int cast stays in range for very faint magnitudes. Example:
    // d = 0.5 gives 2.67 steps, truncated to 2, so the pen is kRampFirstPen + 2 unless
    // faintestShade is smaller.
    const double steps = std::fmin(d * kRampStepsPerMagnitude, 1e6);
    return kRampFirstPen + std::min(gStars.faintestShade, static_cast<int>(steps));
}

int StarPenLimited(const ChartContext& ctx, double magnitude, double limit) {
    return magnitude > limit ? kBackgroundPen : StarPen(ctx, magnitude);
}

int StarSize(const ChartContext& ctx, double magnitude) {
    const double d = magnitude - ctx.referenceMagnitude;
    if (d < 0) return kLargestStarRadius;
    const double steps = std::fmin(d * kSizeStepsPerMagnitude, 1e6);
    // Example: d = 0 gives 0 steps and radius 12 − 1 = 11; d = 1 gives 1.83 steps, truncated to 1,
    // so radius 10; from d = 60/11 on, 10 steps are reached and the radius stays at 1.
    return 12 - std::min(kLargestStarRadius, static_cast<int>(steps) + 1);
}

int GradedStarSize(const ChartContext& ctx, double magnitude) {
    const double d = magnitude - ctx.referenceMagnitude;
    if (d >= 0) return StarSize(ctx, magnitude);
    // growth is capped so that lround stays in range. Example: 3 magnitudes brighter than m0 gives
    // growth 6 and size 17; 14.5 or more magnitudes brighter reaches the cap of 40.
    const double growth = 2.0 * std::fmin(-d, 100.0);
    return std::min(kLargestGradedSize, kLargestStarRadius + static_cast<int>(std::lround(growth)));
}

int SpectralIndex(char spectralClass) {
    static constexpr char kClasses[] = "OBAFGKM";
    // Only the seven letters are compared, so the array's terminating null never matches, and '\0'
    // yields −1 like any other unknown letter.
    for (int i = 6; i >= 0; --i) {
        if (kClasses[i] == spectralClass) return i;
    }
    return -1;
}

StarMark StarAppearance(const ChartContext& ctx, double magnitude, int spectralIndex, int style) {
    const double d = magnitude - ctx.referenceMagnitude;
    // Downgrading here means a style 4 or 5 caller never receives a sprite mark for a sheet the
    // raster lacks.
    if (style >= 4 && ctx.raster->SpriteSheet().columns == 0) style = 3;
    switch (style) {
        case 0:
            return {StarPen(ctx, magnitude), 0, false};
        case 1:
            return RampStyle(ctx, magnitude);
        case 2:
            if (spectralIndex >= 0) return {kSpectralFirstPen + spectralIndex, 0, false};
            return {StarPen(ctx, magnitude), 0, false};
        case 3:
            if (spectralIndex < 0) return RampStyle(ctx, magnitude);
            return {kSpectralFirstPen + spectralIndex, d < 5 ? DiscRadius(d) : 0, false};
        case 4:
            // A star of unknown class borrows row 2, the A class, and its radius doubles as the
            // sprite column.
            return {kSpectralFirstPen + (spectralIndex >= 0 ? spectralIndex : 2),
                    StarSize(ctx, magnitude), true};
        case kGradedStarStyle:
            return {kSpectralFirstPen + (spectralIndex >= 0 ? spectralIndex : 2),
                    GradedStarSize(ctx, magnitude), true};
        default:
            return {StarPen(ctx, magnitude), 0, false};
    }
}

int MarkRadius(const ChartContext& ctx, const StarMark& mark) {
    if (!mark.sprite) return DeviceRadius(ctx, mark.radius);
    // A star shape of column c fades out at 1.2 + 0.6·c logical pixels and
    // is visible to about three quarters of that.
    return static_cast<int>(std::lround((0.9 + 0.45 * mark.radius) * ctx.pixelRatio));
}

bool DrawStarMark(const ChartContext& ctx, const Projection& at, double magnitude,
                  int spectralIndex) {
    if (ctx.outline) {
        // Printing sizes each star by how far its ramp pen lies from the background pen, so every
        // ramp step fainter shrinks the printed disc by printScale; the disc is drawn in the text
        // pen.
        const int radius =
            static_cast<int>((kBackgroundPen - StarPen(ctx, magnitude)) * ctx.printScale);
        SelectPen(ctx, kTextPen);
        DrawDisc(ctx, at.x, at.y, DeviceRadius(ctx, radius));
        return true;
    }
    // The photograph overlay draws nothing but still reports the star as drawn.
    if (ctx.overlay) return true;

    const int style = gStars.style;
    StarMark mark = StarAppearance(ctx, magnitude, spectralIndex, style);
    if (ctx.occupancy) {
        const int stored = ctx.occupancy->Read(at.x, at.y);
        // Ramp styles let a star with a lower (brighter) pen through over a stored ramp pen;
        // spectral styles keep any later star off a spot where a spectral pen is already stored.
        if (style <= 1) {
            if (IsRampPen(stored) && mark.pen >= stored) return false;
        } else if (IsSpectralPen(stored)) {
            return false;
        }
    }
    int radius = DeviceRadius(ctx, mark.radius);
    if (mark.sprite) {
        const SpriteSheetInfo sheet = ctx.raster->SpriteSheet();
        // Styles 4 and 5 give radii up to 11 and 40, so the column is clamped to the sheet; the
        // row is the spectral index.
        const int column = std::clamp(mark.radius, 0, sheet.columns - 1);
        // The sprite copy works in raster coordinates, hence the chart offset, while the occupancy
        // map takes chart positions.
        ctx.raster->CopySpriteCell(column, mark.pen - kSpectralFirstPen, ctx.chart.left + at.x,
                                   ctx.chart.top + at.y);
        // The disc recorded in the occupancy map is limited to the sheet's hotSpotY.
        radius = std::min(radius, sheet.hotSpotY);
    } else {
        SelectPen(ctx, mark.pen);
        DrawDisc(ctx, at.x, at.y, radius);
    }
    if (ctx.occupancy) {
        // A zero radius marks just the centre pixel, matching the one-pixel mark.
        if (radius <= 0) {
            ctx.occupancy->Write(at.x, at.y, mark.pen);
        } else {
            ctx.occupancy->FillCircle(at.x, at.y, radius, mark.pen);
        }
    }
    return true;
}

}  // namespace vantor::chart
