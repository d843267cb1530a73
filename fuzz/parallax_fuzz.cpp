// The parallax file Data/parallaxe.data: the whole-file check and the
// look-up of a star.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "catalog/star_details.h"
#include "memory_file.h"
#include "shell/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    static vantor::fuzz::MemoryFile file;
    const auto& path = file.Hold(data, size);
    std::string reason;
    // Only a file the opener accepts, with 16 << 20 (16 MiB) as its bound, has its records checked
    // through its stream and size.
    if (auto opened = vantor::shell::OpenDataFile(path, 16 << 20, reason))
        (void)CheckParallaxRecords(opened->stream.get(), opened->size, 1000);
    // StarParallaxIn takes the path itself, so this look-up runs even when the opener refused the
    // file.
    if (const auto parallax = StarParallaxIn(path, 1)) (void)DistanceFromParallax(1.0, *parallax);
    return 0;
}
