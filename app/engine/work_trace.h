// The engine's trace for the window WORK: what each decision shows, as text
// lines (Shift-JIS) and drawn groupings, and the writer's answer to the
// element-count question. Window-free: a TraceScreen shows it (the real
// window, or a script in tests).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "trace.h"

namespace inkmoor::engine {

// A polyline per stroke, in window pixels.
using Strokes = std::vector<std::vector<std::pair<int, int>>>;

class TraceScreen {
public:
    virtual ~TraceScreen() = default;
    virtual void Show() = 0;
    virtual void Clear() = 0;  // text and drawing
    virtual void Print(const std::string& sjisLine) = 0;
    virtual void Draw(const Strokes& strokes) = 0;
    // Waits until a key is pressed in the window; its text (empty for a key
    // without one, and when the wait ended the trace).
    virtual std::string WaitKey() = 0;
    // True once a wait ended the trace (the window was closed): nothing
    // more is shown and no key is awaited.
    virtual bool Ended() const { return false; }
};

// A number as the trace prints it: a blank (or the minus sign) before the
// digits and one blank after them.
std::string TraceNumber(long long n);
// A measure, with up to three decimals.
std::string TraceMeasure(double m);

class WorkTrace final : public sorvan::TraceSink {
public:
    // `scale`: device units to pixels (0.15, or 1.0 for tablet pages).
    WorkTrace(TraceScreen& screen, double scale) : screen_(screen), scale_(scale) {}

    void RunGathered(int runWidth, int runHeight, int c, int d) override;
    void TrialsBegin() override;
    void Trial(const sorvan::TrialRow& row) override;
    void TrialsEnd() override;
    int AskElementCount(const sorvan::ChoiceSummary& summary, const sorvan::ElementTable& elements,
                        const sorvan::PointList& points) override;
    void CharDecided(std::uint16_t code, std::uint16_t second, int rule) override;
    bool Ended() const override { return screen_.Ended(); }

private:
    TraceScreen& screen_;
    double scale_;
};

// The text of a code (one or two Shift-JIS characters).
std::string SjisText(std::uint16_t code, std::uint16_t second = 0);

// A page's layout log (codes, 0x2020 for two ASCII blanks) shown on a
// cleared screen as one line. An empty log leaves the screen as it was.
void ShowLayoutLog(TraceScreen& screen, const std::vector<std::uint16_t>& log);

}  // namespace inkmoor::engine
