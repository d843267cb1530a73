// The satellite series files of Data/ (the first byte picks the layout:
// mars.data, galilean.data, saturn.data, htc.data, uranus.data,
// neptune.data, pluto.data, or the outer Jovian jupiter.data).
#include <array>
#include <cstddef>
#include <cstdint>

#include "memory_file.h"
#include "solar/satellite_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::solar;
    if (size < 1) return 0;
    static constexpr std::array kLayouts{kMarsFile,   kGalileanFile, kSaturnFile, kCoorbitalFile,
                                         kUranusFile, kNeptuneFile,  kPlutoFile};
    static vantor::fuzz::MemoryFile file;
    const auto& path = file.Hold(data + 1, size - 1);
    const size_t pick = data[0] % (kLayouts.size() + 1);
    if (pick < kLayouts.size())
        (void)ReadSatelliteFile(path, "Data/fuzz.data", kLayouts[pick]);
    else
        (void)ReadOuterJovianFile(path, "Data/jupiter.data");
    return 0;
}
