// The star catalogue Data/stars.data: opened, then every record read through
// the block cache and directly, with the derived quantities a star's text
// shows.
#include <cstddef>
#include <cstdint>

#include "catalog/star_details.h"
#include "catalog/star_file.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    static vantor::fuzz::MemoryFile file;
    auto opened = StarFile::Open(file.Hold(data, size));
    if (!opened.file) return 0;
    StarFile& stars = *opened.file;
    for (size_t i = 0; i < stars.RecordCount(); ++i) {
        const auto record = stars.StarBlockRecord(i);
        if (!record) continue;
        (void)record->RightAscension();
        (void)record->Declination();
        (void)SpectralTemperature(record->spectralClass, record->spectralSubclass);
        (void)SpectralTypeText(*record);
        (void)DistanceFromParallax(record->Magnitude(), 10.0);
    }
    (void)stars.ReadStarRecord(static_cast<StarNumber>(stars.RecordCount()));
    return 0;
}
