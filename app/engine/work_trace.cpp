/*
 * Turns the steps of the segmentation into Shift-JIS text lines and stroke drawings on a
 * TraceScreen, and lets a typed digit replace the chosen element count. A run's block comes first
 * and clears the screen, then the table of trials, the question and the decided character, closed
 * in turn by dashed lines marked ① to ④. The trace writes through one screen, and a wait on it can
 * end the trace, which the later steps check before they go on. The layout log is shown
 * separately, with no trace object.
 */
#include "engine/work_trace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace inkmoor::engine {
namespace {

std::string Dashes(const char* mark, int n) { return std::string(mark) + std::string(static_cast<std::size_t>(n), '-'); }

// Shift-JIS texts of the trace's fixed words.
const std::string kWidth = "\x95\x9D\x81\x81";           // 幅＝
const std::string kHeight = "\x8D\x82\x82\xB3\x81\x81";  // 高さ＝
const std::string kEquals = "\x81\x81";                  // ＝
const std::string kHorizontal = "\x96\xBE\x8E\xA6\x93\x49\x89\xA1\x8F\x91\x82\xAB";  // 明示的横書き
const std::string kCircle1 = "\x87\x40", kCircle2 = "\x87\x41", kCircle3 = "\x87\x42", kCircle4 = "\x87\x43";
const std::string kHeading =
    "NUMELMW \x94\x46\x8E\xAF\x95\xB6\x8E\x9A \x91\xAA\x93\x78 \x83\x58\x83\x67\x83\x8D\x81\x5B\x83\x4E\x90\x94 "
    "\x8B\xF3\x94\x92\x90\x94 \x95\x9D \x8D\x82\x82\xB3 \x91\x8D\x95\x9D";  // NUMELMW 認識文字 測度 ストローク数 空白数 幅 高さ 総幅
const std::string kCountHeading = "\x97\x76\x91\x66\x90\x94";                // 要素数
const std::string kYoko = "\x89\xA1";                                          // 横
const std::string kTilde = "\x81\x60";                                         // ～
const std::string kEnterValue = "\x82\xCC\x92\x6C\x82\xF0\x93\xFC\x97\xCD\x82\xB9\x82\xE6";  // の値を入力せよ

}  // namespace

// The sign takes the first column, a space for zero and above, and a space follows the number: 100
// gives " 100 " and -5 gives "-5 ".
std::string TraceNumber(long long n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " "; }

// Three decimals are always printed, so the stripping of zeros stops at the point at the latest
// and leaves whole digits alone: 40 goes from "40.000" through "40." to " 40 ".
std::string TraceMeasure(double m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(m));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return (m < 0 ? "-" : " ") + s + " ";
}

// A zero code adds nothing, so a single character can be passed with second 0. Above 0xFF the high
// byte goes first, as Shift-JIS needs: 0x82A0 becomes the bytes 82 A0.
std::string SjisText(std::uint16_t code, std::uint16_t second) {
    std::string s;
    for (std::uint16_t c : {code, second}) {
        if (c == 0) continue;
        if (c > 0xFF) s += static_cast<char>(c >> 8);
        s += static_cast<char>(c & 0xFF);
    }
    return s;
}

// An empty log returns before the screen is touched, so what it showed stays.
void ShowLayoutLog(TraceScreen& screen, const std::vector<std::uint16_t>& log) {
    if (log.empty()) return;
    std::string line;
    for (std::uint16_t code : log) line += SjisText(code);
    screen.Show();
    screen.Clear();
    screen.Print(line);
}

void WorkTrace::RunGathered(int runWidth, int runHeight, int c, int d) {
    screen_.Show();
    screen_.Clear();
    screen_.Print(kWidth + TraceNumber(runWidth) + kHeight + TraceNumber(runHeight));
    screen_.Print("MIDSTRSZ" + kEquals + TraceNumber(c) + "   " + "DAKU_SIKI%" + kEquals + TraceNumber(d));
    screen_.Print(kHorizontal);
    screen_.Print(Dashes(kCircle1.c_str(), 30));
}

void WorkTrace::TrialsBegin() {
    screen_.Print("");
    screen_.Print(kHeading);
}

void WorkTrace::Trial(const sorvan::TrialRow& r) {
    screen_.Print(TraceNumber(r.count) + "    " + SjisText(r.code, r.second) + "  " + TraceMeasure(r.measure) + "  " +
                  TraceNumber(r.strokes) + "  " + TraceNumber(r.gap) + "  " + TraceNumber(r.width) + "  " +
                  TraceNumber(r.height) + "  " + TraceNumber(r.extent));
}

void WorkTrace::TrialsEnd() { screen_.Print(Dashes(kCircle2.c_str(), 60)); }

// Returns the element count typed by the user, or 0 to keep the choice already made.
int WorkTrace::AskElementCount(const sorvan::ChoiceSummary& s, const sorvan::ElementTable& el,
                               const sorvan::PointList& points) {
    screen_.Print("");
    screen_.Print(kCountHeading + std::string(16, ' ') + "RFLG" + "  " + kYoko);
    // The runner-up's distance from the best as a share of the best: measures 10 and 40 give
    // 3.000. A best measure of 0 cannot be divided by, so 999 stands.
    std::string ratio = "999";
    if (s.bestMeasure != 0.0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", (s.secondMeasure - s.bestMeasure) / s.bestMeasure);
        ratio = buf;
    }
    screen_.Print(TraceNumber(s.elementCount) + " " + TraceNumber(s.bestCount) + " " + SjisText(s.bestCode, s.bestSecond) +
                  " " + ratio + "  " + TraceNumber(s.rule));

    // Every grouping of leading elements, one below the other, from the
    // groupings' top-left corner.
    const int first = el.at(0).firstPoint;
    int minX = INT_MAX, minY = INT_MAX;
    // The corner is taken over the longest grouping, so the shorter ones share its origin and
    // their strokes line up from drawing to drawing.
    for (int i = first; i < el.at(s.elementCount - 1).endPoint; ++i) {
        minX = std::min<int>(minX, points[i].x);
        minY = std::min<int>(minY, points[i].y);
    }
    for (int k = 1; k <= s.elementCount; ++k) {
        // Groupings start 80 apart: the first at 300, the third at 460.
        const int top = 300 + 80 * (k - 1);
        Strokes strokes;
        for (int i = first; i < el.at(k - 1).endPoint; ++i) {
            // The test for an empty list opens a stroke even when the first point is no PenDown,
            // since back() needs one.
            if (points[i].code == PenDown || strokes.empty()) strokes.emplace_back();
            strokes.back().emplace_back(20 + static_cast<int>((points[i].x - minX) * scale_),
                                        top + static_cast<int>((points[i].y - minY) * scale_));
        }
        screen_.Draw(strokes);
    }
    screen_.Print("");
    screen_.Print("1 " + kTilde + " " + std::to_string(s.elementCount) + kEnterValue);
    screen_.Print(Dashes(kCircle3.c_str(), 30));
    const std::string key = screen_.WaitKey();
    if (Ended()) return 0;  // the trace is over: the choice stands
    // Other keys, an empty one included, leave 0. With twelve elements only 1 to 9 can be typed,
    // as one key is read.
    int answer = 0;
    // Only a digit from 1 to the element count answers.
    if (key.size() == 1 && key[0] > '0' && key[0] <= '0' + std::min(9, s.elementCount)) answer = key[0] - '0';
    screen_.Clear();
    return answer;
}

void WorkTrace::CharDecided(std::uint16_t code, std::uint16_t second, int rule) {
    if (Ended()) return;  // ended in this character's question
    screen_.Print("");
    // The character, its writing direction (1, horizontal) and the rule, in
    // print zones.
    std::string line = SjisText(code, second);
    // Pads to the next multiple of 14 bytes; a line already on one gets 14 more spaces, so items
    // never touch. After a two-byte character the zones start at 14 and 28.
    auto zone = [&line](const std::string& item) {
        line += std::string(14 - line.size() % 14, ' ');
        line += item;
    };
    zone(TraceNumber(1));
    zone(TraceNumber(rule));
    screen_.Print(line);
    screen_.Print("");
    screen_.Print(Dashes(kCircle4.c_str(), 30));
    // Only a pause: the key itself is dropped.
    screen_.WaitKey();
}

}  // namespace inkmoor::engine
