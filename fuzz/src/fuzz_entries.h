// The fuzz entries: one function per reader of outside bytes. The libFuzzer
// programs and the replay test call the same functions, so that an input
// kept from a finding runs exactly as the fuzzer ran it.
//
// An entry returns what it found wrong with the run besides a crash or a
// sanitizer report: an empty string when the run was clean.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scrivan_fuzz {

using Bytes = std::span<const std::uint8_t>;
using Finding = std::string;

// Recognition data files, built from the bytes over a small valid tree; the
// first byte chooses the file of the kind, the rest is its content.
Finding RunCodeTables(Bytes data);      // Ibcodetbl.bin, sjistblEX, Ihspdtbl1.bin
Finding RunClassCounts(Bytes data);     // CPNO
Finding RunClassPatterns(Bytes data);   // セントロイドk, LBGパターンk
Finding RunRadicals(Bytes data);        // 部首DATA0 .. 部首DATA18
Finding RunNets(Bytes data);            // NeuralNet01 .. NeuralNet12
Finding RunPairs(Bytes data);           // 辞書横, 辞書縦
Finding RunReloadList(Bytes data);      // CNTPATNO, read by the class reload

// The recognition exports and learning on arbitrary point arrays and code
// texts, against a copy of a real data tree (see RecognitionOps).
Finding RunRecognition(Bytes data);
// A page file read as the console sample reads it, then Sorvan_Exe on it.
Finding RunPage(Bytes data);
// The KanjiVG readers: a whole SVG file or one path's data (first byte).
Finding RunSvg(Bytes data);
// The zip reader on an archive of these bytes, reading every entry.
Finding RunZip(Bytes data);
// The page generator on a text of these bytes.
Finding RunPageText(Bytes data);

struct Target {
    const char* name;
    Finding (*run)(Bytes);
    std::size_t maxLen;  // the longest input worth trying
};
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// Seed inputs of a target, made here rather than taken from anywhere.
std::vector<std::vector<std::uint8_t>> SeedsFor(std::string_view name);

// Where the real data tree lies (UTF-8, ending in '/'): the environment
// variable SCRIVAN_FUZZ_TREE, or the tree of the build.
std::string DataTreeFolder();

// Ends the process with the finding on stderr when there is one (for the
// libFuzzer programs, whose crash handling then keeps the input).
int ReportOrAbort(const Finding& finding, std::string_view target);

}  // namespace scrivan_fuzz
