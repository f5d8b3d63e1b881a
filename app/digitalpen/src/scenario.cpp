/*
 * Turns scenario text into queues of answers and plays them back call by call. ParseScenario sorts
 * the lines by command into open results, one timeline of samples and idle spans, uploads and
 * erases, and gives up at the first bad line. Player then owns that scenario and uses it up from
 * the front, so an answer depends on how many calls of its kind came before. Open results are the
 * exception: they are counted through, not removed, because the last one has to repeat.
 */
#include "scenario.h"

#include <charconv>
#include <limits>
#include <sstream>

namespace digitalpen {
namespace {

// The whole word must be a number that fits T, and `out` is untouched otherwise. For a 16-bit T,
// "40000" fails as out of range, "12x" because reading stops before the end, and "+5" because
// from_chars takes no plus sign.
template <class T>
bool ParseNumber(const std::string& word, T* out) {
    T v{};
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || p != end) return false;
    *out = v;
    return true;
}

// The next transfer of a queue, taken off it; nullopt when none is left.
std::optional<Transfer> TakeFirst(std::deque<Transfer>& queue) {
    if (queue.empty()) return std::nullopt;
    Transfer t = std::move(queue.front());
    queue.pop_front();
    return t;
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& text, std::string* error) {
    Scenario s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the line is split, so "idle 5 # wait" still counts as two words. A file name
        // can therefore hold neither '#' nor blanks.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "open" || cmd == "erase") {
            std::int32_t r;
            if (w.size() != 2 || !ParseNumber(w[1], &r)) return fail(cmd + " needs one whole number");
            if (cmd == "open") s.opens.push_back(r);
            else s.erases.push_back({r, {}});
        } else if (cmd == "sample") {
            Sample smp;
            if (w.size() != 4 || !ParseNumber(w[1], &smp.status) || !ParseNumber(w[2], &smp.x) ||
                !ParseNumber(w[3], &smp.y))
                return fail("sample needs STATUS X Y, each a 16-bit whole number");
            s.timeline.push_back({false, 1, smp});
        } else if (cmd == "idle") {
            std::int64_t n;
            if (w.size() != 2 || !ParseNumber(w[1], &n) || n < 0) return fail("idle needs a count of 0 or more");
            // A step with count 0 would still cost one call without a sample, since NextSample
            // answers 0 before it drops the step; "idle 0" therefore adds none.
            if (n > 0) s.timeline.push_back({true, n, {}});
        } else if (cmd == "upload") {
            std::int32_t r;
            if (w.size() < 2 || w.size() > 3 || !ParseNumber(w[1], &r)) return fail("upload needs R [FILE]");
            if (r == 1 && w.size() != 3) return fail("upload 1 needs the FILE to upload");
            s.uploads.push_back({r, w.size() == 3 ? w[2] : std::string()});
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
    }
    return s;
}

std::int32_t Player::NextOpenResult() {
    if (s_.opens.empty()) return 1;
    // With opens -12 and 1, the calls give -12, 1, 1 and so on: the counter stops at the size and
    // the last index is used from then on.
    const std::size_t i = opensTaken_ < s_.opens.size() ? opensTaken_++ : s_.opens.size() - 1;
    return s_.opens[i];
}

std::int32_t Player::NextSample(Sample* out) {
    if (s_.timeline.empty()) {
        if (!inStroke_) return 0;
        // The scenario ended with the pen down: lift it where it was.
        inStroke_ = false;
        *out = {3, last_.x, last_.y};
        return 1;
    }
    TimelineStep& step = s_.timeline.front();
    if (step.idle) {
        // The step goes with its last idle call: count 2 drops to 1 on the first call, then to 0
        // and is removed on the second.
        if (--step.count <= 0) s_.timeline.pop_front();
        return 0;
    }
    *out = step.sample;
    s_.timeline.pop_front();
    // Other statuses, such as 16, leave the stroke state alone, so a stroke they interrupt is
    // still lifted at its last pen position.
    if (out->status == 1 || out->status == 2) {
        inStroke_ = true;
        last_ = *out;
    } else if (out->status == 3) {
        inStroke_ = false;
    }
    return 1;
}

std::optional<Transfer> Player::NextUpload() { return TakeFirst(s_.uploads); }

std::optional<Transfer> Player::NextErase() { return TakeFirst(s_.erases); }

}  // namespace digitalpen
