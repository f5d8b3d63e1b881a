/*
 * Replays scripted answers and builds the pen points that tests feed in. A lookup needs the exact
 * mode, first point and pen-up count, with no tolerance. Codes are stored in a candidate's text as
 * two bytes, high byte first.
 */
#include "scripted_recognizer.h"

#include <cstring>

namespace sorvan::test {

void SetCandidate(Candidate& c, std::uint16_t code, double measure) {
    std::memset(c.text, 0, sizeof c.text);
    c.text[0] = static_cast<char>(code >> 8);
    c.text[1] = static_cast<char>(code & 0xFF);
    c.measure = measure;
}

int ScriptedRecognizer::Answer(Mode mode, int n, const PenPoint* p, Candidate* out) {
    int strokes = 0;
    for (int i = 0; i < n; ++i) strokes += p[i].code == PenUp;
    const int x = n > 0 ? p[0].x : 0, y = n > 0 ? p[0].y : 0;
    // Read before anything is written, so the log shows what the caller left there. The unsigned
    // casts stop a byte of 0x80 or more from sign-extending over the high byte.
    const std::uint16_t entry = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0].text[0]) << 8 |
                                                           static_cast<unsigned char>(out[0].text[1]));
    // Logged ahead of the length check, so refused calls count too.
    calls.push_back({mode, x, y, strokes, entry, n});
    if (n < 2) return -5;
    auto it = answers_.find({mode, x, y, strokes});
    if (it == answers_.end()) {
        if (junkOnMiss) SetCandidate(out[0], 0x8A9F, 1.0);  // must never be read
        return 0;
    }
    // The member function hides the type's name, hence the struct keyword.
    const struct Answer& a = it->second;
    if (a.result < 1) return a.result;
    SetCandidate(out[0], a.code, a.measure);
    // The second candidate gets only its text; its measure stays as it was on entry.
    if (a.result == 2) {
        std::memset(out[1].text, 0, sizeof out[1].text);
        out[1].text[0] = static_cast<char>(a.second >> 8);
        out[1].text[1] = static_cast<char>(a.second & 0xFF);
    }
    return a.result;
}

std::vector<PenPoint> Records(std::initializer_list<std::array<int, 3>> recs) {
    std::vector<PenPoint> v;
    for (auto [c, x, y] : recs)
        v.push_back(PenPoint {static_cast<int16_t>(c), static_cast<int16_t>(x), static_cast<int16_t>(y)});
    return v;
}

PageBuilder& PageBuilder::Stroke(std::initializer_list<std::pair<int, int>> pts) {
    int i = 0;
    for (auto [x, y] : pts) {
        points.push_back(PenPoint {static_cast<int16_t>(i == 0 ? PenDown : PenMove), static_cast<int16_t>(x),
                                   static_cast<int16_t>(y)});
        ++i;
    }
    // The pen-up repeats the last point, so k points give k + 1 records; the list must not be
    // empty.
    points.push_back(PenPoint {PenUp, points.back().x, points.back().y});
    return *this;
}

// The middle uses integer division: (0, 0) to (50, 99) passes through (25, 49).
PageBuilder& PageBuilder::Line(int x0, int y0, int x1, int y1) {
    return Stroke({{x0, y0}, {(x0 + x1) / 2, (y0 + y1) / 2}, {x1, y1}});
}

}  // namespace sorvan::test
