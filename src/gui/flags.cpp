/*
 * Loads flag pictures on demand and keeps each one in a map that lives for the whole process,
 * keyed by the list number actually shown. FlagIcon maps a country to its list, or to the
 * catch-all list in generic mode, and falls back to the catch-all picture when a file is missing.
 * The result is cached even when the icon is empty, so each file is read at most once until
 * SetGenericFlagsOnly changes the mode.
 */
#include "gui/flags.h"

#include <QPixmap>
#include <map>

#include "catalog/countries.h"
#include "gui/qt_raster.h"
#include "shell/progdir.h"

namespace vantor::gui {
namespace {

bool gGenericOnly = false;

// A function-local static, built on first use, shared by FlagIcon and SetGenericFlagsOnly.
std::map<int, QIcon>& Cache() {
    static std::map<int, QIcon> icons;
    return icons;
}

QIcon Load(int country) {
    char name[40];
    // "%03d" pads the number to three digits, so country 7 is read from ".../007.png".
    std::snprintf(name, sizeof name, "PROGDIR:Data/Flags/%03d.png", country);
    const QImage picture = ReadImageFile(shell::ProgPath(name), 1 << 20);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace

void SetGenericFlagsOnly(bool on) {
    // Every cached icon is dropped only when the mode really flips, so the next lookups load under
    // the new mode.
    if (gGenericOnly != on) Cache().clear();
    gGenericOnly = on;
}

QIcon FlagIcon(int country) {
    const int shown = gGenericOnly ? catalog::kOtherPlacesCountry : catalog::ListOfCountry(country);
    auto& cache = Cache();
    if (const auto found = cache.find(shown); found != cache.end()) return found->second;
    QIcon icon = Load(shown);
    // A missing flag falls back to the catch-all picture through one recursive call. The recursion
    // stops because the catch-all list itself is excluded from the fallback, and a missing
    // catch-all picture leaves an empty icon in the cache.
    if (icon.isNull() && shown != catalog::kOtherPlacesCountry)
        icon = FlagIcon(catalog::kOtherPlacesCountry);
    cache[shown] = icon;
    return icon;
}

}  // namespace vantor::gui
