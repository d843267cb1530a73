// The deep-sky files of Data/DeepSky (the first byte picks which): the
// records of ds.data with their designations and index, the designation
// index dsident.data, the common names of names.data and dsnames.data, and
// the key of Dreyer's abbreviations with a description expanded through it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/deep_sky.h"
#include "catalog/dreyer.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    if (size < 1) return 0;
    static vantor::fuzz::MemoryFile file;
    const auto& path = file.Hold(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            DeepSkyTables tables;
            tables.records = ReadDeepSkyFile(path).records;
            tables.index = BuildDeepSkyIndex(tables.records);
            for (uint32_t i = 0; i < tables.records.size(); ++i) {
                (void)DeepSkyDesignationTexts(tables.records[i]);
                for (const Designation& d : tables.records[i].Designations())
                    (void)FindDeepSkyObjects(tables, d);
            }
            break;
        }
        case 1:
            (void)ReadDeepSkyIndex(path, 1000);
            break;
        case 2: {
            const DeepSkyTables tables;
            std::vector<std::string> unreadable;
            (void)ParseDeepSkyNames(tables, text, true, &unreadable);
            break;
        }
        default: {
            const DreyerTable table = ParseDreyerText(text);
            (void)ExpandDreyerText(table, "vF, S, R, gbM, *7 sp");
            (void)ExpandDreyerText(ParseDreyerText("vF\nvery faint\nS\nsmall\n"), text);
        }
    }
    return 0;
}
