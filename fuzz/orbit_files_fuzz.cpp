// The orbit files of Data/Orbits (74-byte records): read, every record's
// date formatted and its elements propagated as the chart would.
#include <cstddef>
#include <cstdint>

#include "memory_file.h"
#include "minor/orbit_database.h"
#include "minor/orbital_motion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::minor;
    static vantor::fuzz::MemoryFile file;
    const OrbitFileContents contents = ReadOrbitFile(file.Hold(data, size));
    for (const OrbitDataDisk& record : contents.records) {
        (void)FormatOrbitDate(record);
        (void)OrbitHeliocentric(record, 2460000.5);  // none for impossible elements
    }
    return 0;
}
