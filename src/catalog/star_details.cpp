/*
 * Reads star parallaxes from an unordered file of 8-byte records, checks such a file for damage,
 * and turns a star's record and parallax into the values the information texts show.
 * StarParallaxIn and CheckParallaxRecords scan the file the same way, 1024 records per fread, and
 * both judge a parallax with IsPlausibleParallax. The remaining functions do only arithmetic on
 * their arguments.
 */
#include "catalog/star_details.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string_view>

#include "catalog/big_endian.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

constexpr size_t kParallaxRecordSize = 8;
// 16 << 20 bytes (16 MiB) is the largest file OpenDataFile is asked to accept here, room for about
// two million records.
constexpr uint64_t kLargestParallaxFile = 16 << 20;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kRadiansPerArcsecond = std::numbers::pi / (180.0 * 3600.0);
// Astronomical unit over the light year, both in km.
constexpr double kAstronomicalUnitKm = 149597870.684;
// The light year in km: the speed of light in km/s times the seconds of a Julian year.
constexpr double kLightYearKm = 299792.458 * 31557600.0;

}  // namespace

std::optional<double> StarParallax(StarNumber n) {
    return StarParallaxIn(shell::ProgPath("PROGDIR:Data/parallaxe.data"), n);
}

std::optional<double> StarParallaxIn(const std::filesystem::path& path, StarNumber n) {
    std::string reason;
    auto file = shell::OpenDataFile(path, kLargestParallaxFile, reason);
    if (!file) return std::nullopt;
    // The file is in no particular order: scan it in large pieces. A file
    // that is not a whole number of records counts as missing.
    if (file->size == 0 || file->size % kParallaxRecordSize != 0) return std::nullopt;
    std::array<uint8_t, 1024 * kParallaxRecordSize> chunk;
    for (size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), file->stream.get())) > 0;) {
        // Only complete records within the bytes just read are looked at.
        for (size_t at = 0; at + kParallaxRecordSize <= read; at += kParallaxRecordSize) {
            if (LoadU32(&chunk[at]) != n) continue;
            const double parallax = LoadF32(&chunk[at + 4]);
            // A matching record with an implausible parallax is skipped and the scan goes on, so a
            // later record for the same star can still answer.
            if (IsPlausibleParallax(parallax)) return parallax;
        }
    }
    return std::nullopt;
}

bool IsPlausibleParallax(double parallaxMas) {
    return parallaxMas > 0 && parallaxMas <= 1000;
}

ParallaxFileCheck CheckParallaxRecords(std::FILE* file, uint64_t size, size_t starCount) {
    ParallaxFileCheck check;
    if (size == 0 || size % kParallaxRecordSize != 0) {
        check.error = "size " + std::to_string(size) + " is not a non-zero multiple of " +
                      std::to_string(kParallaxRecordSize);
        return check;
    }
    std::array<uint8_t, 1024 * kParallaxRecordSize> chunk;
    uint64_t records = 0;
    for (size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
        for (size_t at = 0; at + kParallaxRecordSize <= read; at += kParallaxRecordSize) {
            ++records;
            const uint32_t star = LoadU32(&chunk[at]);
            // Star numbers run from 1 to starCount. A record is damaged when its star is outside
            // that range or its parallax is implausible.
            if (star < 1 || star > starCount || !IsPlausibleParallax(LoadF32(&chunk[at + 4])))
                ++check.damagedRecords;
        }
    }
    // Fewer records than the size implies means the reads stopped before the end.
    if (records * kParallaxRecordSize != size) {
        check.error = "cannot be read to its end";
    } else if (check.damagedRecords * 1000 > records) {
        check.error = std::to_string(check.damagedRecords) + " of its " + std::to_string(records) +
                      " records hold no star's parallax";
    }
    return check;
}

int SpectralTemperature(char spectralClass, char spectralSubclass) {
    static constexpr std::string_view kClasses = "MKGFABO";
    static constexpr int kBase[] = {3500, 5000, 6000, 7500, 11000, 25000, 30000};
    static constexpr int kStep[] = {150, 150, 100, 150, 350, 1400, 500};
    auto index = kClasses.find(spectralClass);
    // Any letter outside "MKGFABO", or none at all, takes O's row.
    if (spectralClass == 0 || index == std::string_view::npos) index = 6;
    const bool digit = spectralSubclass >= '0' && spectralSubclass <= '9';
    // For K5: index 1, so 5000 - 150 × 5 = 4250 K. A subclass that is not a digit gives the base
    // temperature alone.
    return kBase[index] - (digit ? kStep[index] * (spectralSubclass - '0') : 0);
}

std::optional<StarDistance> DistanceFromParallax(double magnitude, double parallaxMas) {
    if (!(parallaxMas > 0)) return std::nullopt;
    StarDistance d;
    d.parallaxArcsec = parallaxMas * 0.001;
    d.lightYears =
        kAstronomicalUnitKm / (std::tan(d.parallaxArcsec * kRadiansPerArcsecond) * kLightYearKm);
    // M = m + 5 + 5 log10(p″): magnitude 0 at 0.1″ gives 0 + 5 − 5 = 0.
    d.absoluteMagnitude = magnitude + 5.0 + 5.0 * std::log10(d.parallaxArcsec);
    d.luminosity = std::pow(10.0, 0.4 * (4.772 - d.absoluteMagnitude));
    return d;
}

double ProperMotionRaSecondsPerYear(const StarRecord& r) {
    // Radians are turned into degrees and then multiplied by 2.4 here (by 36 for declination), so
    // a value of one degree shows as 2.4.
    return r.pmRA * kDegreesPerRadian * 2.4;
}

double ProperMotionDecArcsecPerYear(const StarRecord& r) {
    return r.pmDec * kDegreesPerRadian * 36.0;
}

std::string SpectralTypeText(const StarRecord& r) {
    std::string text;
    // A missing class gives the empty text even when a subclass is set. A zero subclass is left
    // out, giving e.g. "K".
    if (r.spectralClass == 0) return text;
    text += r.spectralClass;
    if (r.spectralSubclass != 0) text += r.spectralSubclass;
    return text;
}

}  // namespace vantor::catalog
