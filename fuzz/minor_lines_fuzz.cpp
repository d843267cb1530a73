// The lines of the public asteroid orbit file (astorb.dat) and of the comet
// elements text: the first byte picks which. A converted record is written
// and read back, and its elements propagated as the chart would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "minor/asteroid_catalogue.h"
#include "minor/comet_elements.h"
#include "minor/orbit_database.h"
#include "minor/orbit_record.h"
#include "minor/orbital_motion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::minor;
    if (size < 1) return 0;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    const LineConversion converted =
        data[0] % 2 == 0 ? ConvertAsteroidLine(line) : ConvertCometLine(line);
    if (!converted.record) return 0;
    const OrbitRecordBytes bytes = EncodeOrbitRecord(*converted.record);
    const OrbitDataDisk back = DecodeOrbitRecord(bytes);
    (void)FormatOrbitDate(back);
    // Impossible elements give no position, never a fault.
    for (double jd : {2451545.0, 2460000.5}) (void)OrbitHeliocentric(back, jd);
    return 0;
}
