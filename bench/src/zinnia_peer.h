// The peer recogniser zinnia, through its C interface: models open for
// classification, and the S-expression training file that zinnia_learn
// reads. zinnia scales strokes only by the canvas it is told, so every
// pattern is fitted into the canvas first.
#pragma once

#include <ScrivanEx.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The canvas the Debian tegaki model expects, used for the retrained model too.
inline constexpr int kZinniaCanvas = 1000;

// Whether this build has zinnia (libzinnia-dev was found at configure time).
bool ZinniaBuilt();

// Pen points fitted into a square of `fromBox` units, scaled onto the
// zinnia canvas.
std::vector<PenPoint> ToCanvas(const std::vector<PenPoint>& points, double fromBox);

// One training record: (character (value X) (width W) (height H) (strokes ((x y) ...) ...)).
void WriteTrainingRecord(std::ostream& out, const std::string& utf8, const std::vector<PenPoint>& canvasPoints);

// A prepared character (the input of one classification).
class ZinniaInput {
public:
    explicit ZinniaInput(const std::vector<PenPoint>& canvasPoints);
    ~ZinniaInput();
    ZinniaInput(ZinniaInput&& other) noexcept;
    ZinniaInput(const ZinniaInput&) = delete;
    ZinniaInput& operator=(const ZinniaInput&) = delete;
    ZinniaInput& operator=(ZinniaInput&&) = delete;
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

class ZinniaModel {
public:
    ZinniaModel();
    ~ZinniaModel();
    ZinniaModel(const ZinniaModel&) = delete;
    ZinniaModel& operator=(const ZinniaModel&) = delete;
    // False, with error(), when the model cannot be read (or zinnia is not built in).
    bool open(const std::string& path);
    // The n best characters (UTF-8), best first; empty when nothing came back.
    void classify(const ZinniaInput& input, int n, std::vector<std::string>& best) const;
    // Classification alone, for timing: the result is made and freed.
    bool classifyOnly(const ZinniaInput& input, int n) const;
    const std::string& error() const { return error_; }

private:
    void* recognizer_ = nullptr;
    std::string error_;
};

}  // namespace bench
