// A pen scenario: what the stand-in pen library answers, call by call.
//
// A scenario file is text, one command a line; '#' starts a comment, blank
// lines are skipped:
//   open R              DigitalPen_Open returns R (1 ready, -12 not connected,
//                       anything else: not usable). Each Open takes the next
//                       open line, the last one repeats; none: 1.
//   sample STATUS X Y   one DigitalPen_GetData call returns 1 with this sample
//                       (status 1 down, 2 move, 3 up, 16 battery low, 19 USB
//                       lost; X, Y raw device units, x -4850..4850, y 900..8100)
//   idle N              N DigitalPen_GetData calls return 0 (no sample)
//   upload R [FILE]     one DigitalPen_UpLoad returns R; on 1 it first copies
//                       FILE (relative to the scenario's folder) to "temp@work"
//                       in the current folder (-1 when that copy fails).
//                       Uploads beyond the listed ones return -2.
//   erase R             one DigitalPen_Erase returns R; beyond the listed: -2.
// sample and idle lines form one timeline in file order. When the timeline
// runs out inside a stroke (after a down or move and before an up), the next
// call reports a pen-up at the last position, so no scenario leaves the pen
// down; after that every call returns 0.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace digitalpen {

struct Sample {
    std::int16_t status = 0, x = 0, y = 0;
};

struct TimelineStep {
    bool idle = false;        // idle steps: `count` calls without a sample
    std::int64_t count = 0;
    Sample sample;
};

struct Transfer {
    std::int32_t result = 0;
    std::string file;  // upload only, as written in the scenario
};

struct Scenario {
    std::vector<std::int32_t> opens;
    std::deque<TimelineStep> timeline;
    std::deque<Transfer> uploads;
    std::deque<Transfer> erases;
};

// Parses scenario text; on a bad line returns nullopt and sets `error` to
// "line N: what".
std::optional<Scenario> ParseScenario(const std::string& text, std::string* error);

// The pen's answers as a scenario plays.
class Player {
public:
    explicit Player(Scenario s) : s_(std::move(s)) {}
    std::int32_t NextOpenResult();
    // 1 with a sample, 0 without.
    std::int32_t NextSample(Sample* out);
    std::optional<Transfer> NextUpload();
    std::optional<Transfer> NextErase();

private:
    Scenario s_;
    std::size_t opensTaken_ = 0;
    bool inStroke_ = false;
    Sample last_;
};

}  // namespace digitalpen
