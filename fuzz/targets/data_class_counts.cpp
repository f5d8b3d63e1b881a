// libFuzzer program of the fuzz entry RunClassCounts.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return scrivan_fuzz::ReportOrAbort(scrivan_fuzz::RunClassCounts({data, size}), "data_class_counts");
}
