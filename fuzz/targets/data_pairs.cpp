// libFuzzer program of the fuzz entry RunPairs.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return scrivan_fuzz::ReportOrAbort(scrivan_fuzz::RunPairs({data, size}), "data_pairs");
}
