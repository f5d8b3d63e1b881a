/*
 * Scales pen points to zinnia's canvas, writes them as training records, and wraps zinnia's C
 * objects for one input and one model. A caller scales the points, builds an input from them,
 * opens a model and then classifies. The handles are kept as untyped pointers and cast back here,
 * so the header needs no zinnia include. A build without zinnia has the same methods, but opening
 * fails and classification yields nothing.
 */
#include "zinnia_peer.h"

#include <algorithm>
#include <cmath>

#ifdef BENCH_HAVE_ZINNIA
#include <zinnia.h>
#endif

namespace bench {

std::vector<PenPoint> ToCanvas(const std::vector<PenPoint>& points, double fromBox) {
    std::vector<PenPoint> out = points;
    const double scale = kZinniaCanvas / fromBox;
    for (auto& p : out) {
        // Clamping before rounding keeps results within 0 to 999. From a box of 500 the scale is
        // 2: x 120 becomes 240, while x 500 would be 1000 and becomes 999.
        p.x = static_cast<int16_t>(std::lround(std::clamp(p.x * scale, 0.0, kZinniaCanvas - 1.0)));
        p.y = static_cast<int16_t>(std::lround(std::clamp(p.y * scale, 0.0, kZinniaCanvas - 1.0)));
    }
    return out;
}

void WriteTrainingRecord(std::ostream& out, const std::string& utf8, const std::vector<PenPoint>& canvasPoints) {
    out << "(character (value " << utf8 << ") (width " << kZinniaCanvas << ") (height " << kZinniaCanvas
        << ") (strokes";
    bool open = false;
    for (const auto& p : canvasPoints) {
        // A stroke is opened only when a point arrives, so a final pen-up leaves no empty stroke
        // behind. Three points with the pen-up on the second give two strokes, of two points and
        // one.
        if (!open) {
            out << " (";
            open = true;
        }
        out << '(' << p.x << ' ' << p.y << ')';
        if (p.code == PenUp) {
            out << ')';
            open = false;
        }
    }
    // Points after the last pen-up still form a stroke, which must be closed here to balance the
    // parentheses.
    if (open) out << ')';
    out << "))\n";
}

#ifdef BENCH_HAVE_ZINNIA

bool ZinniaBuilt() { return true; }

ZinniaInput::ZinniaInput(const std::vector<PenPoint>& canvasPoints) {
    zinnia_character_t* c = zinnia_character_new();
    zinnia_character_clear(c);
    zinnia_character_set_width(c, kZinniaCanvas);
    zinnia_character_set_height(c, kZinniaCanvas);
    size_t stroke = 0;
    for (const auto& p : canvasPoints) {
        zinnia_character_add(c, stroke, p.x, p.y);
        // The pen-up point belongs to the stroke it ends, so the index moves on only after the
        // point is added.
        if (p.code == PenUp) ++stroke;
    }
    handle_ = c;
}

ZinniaInput::~ZinniaInput() {
    if (handle_) zinnia_character_destroy(static_cast<zinnia_character_t*>(handle_));
}

// The source gives up its handle, so only one of the two destructors frees the character.
ZinniaInput::ZinniaInput(ZinniaInput&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

ZinniaModel::ZinniaModel() : recognizer_(zinnia_recognizer_new()) {}

ZinniaModel::~ZinniaModel() {
    auto* r = static_cast<zinnia_recognizer_t*>(recognizer_);
    zinnia_recognizer_close(r);
    zinnia_recognizer_destroy(r);
}

bool ZinniaModel::open(const std::string& path) {
    auto* r = static_cast<zinnia_recognizer_t*>(recognizer_);
    if (zinnia_recognizer_open(r, path.c_str())) return true;
    // The message is copied at once into `error_`, which stays as it is if a later open succeeds.
    error_ = path + ": " + zinnia_recognizer_strerror(r);
    return false;
}

void ZinniaModel::classify(const ZinniaInput& input, int n, std::vector<std::string>& best) const {
    // Cleared first, so a failed classification cannot leave the previous answer in a reused
    // vector.
    best.clear();
    auto* r = static_cast<zinnia_recognizer_t*>(recognizer_);
    zinnia_result_t* result =
        zinnia_recognizer_classify(r, static_cast<const zinnia_character_t*>(input.handle()), static_cast<size_t>(n));
    if (!result) return;
    // The values are copied into strings before the result that owns them is destroyed.
    for (size_t i = 0; i < zinnia_result_size(result); ++i) best.emplace_back(zinnia_result_value(result, i));
    zinnia_result_destroy(result);
}

bool ZinniaModel::classifyOnly(const ZinniaInput& input, int n) const {
    auto* r = static_cast<zinnia_recognizer_t*>(recognizer_);
    zinnia_result_t* result =
        zinnia_recognizer_classify(r, static_cast<const zinnia_character_t*>(input.handle()), static_cast<size_t>(n));
    if (!result) return false;
    zinnia_result_destroy(result);
    return true;
}

#else

bool ZinniaBuilt() { return false; }
ZinniaInput::ZinniaInput(const std::vector<PenPoint>&) {}
ZinniaInput::~ZinniaInput() = default;
// Handles stay null in this variant, as its constructor makes nothing.
ZinniaInput::ZinniaInput(ZinniaInput&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
ZinniaModel::ZinniaModel() = default;
ZinniaModel::~ZinniaModel() = default;
bool ZinniaModel::open(const std::string& path) {
    error_ = path + ": this build has no zinnia (install libzinnia-dev)";
    return false;
}
void ZinniaModel::classify(const ZinniaInput&, int, std::vector<std::string>& best) const { best.clear(); }
bool ZinniaModel::classifyOnly(const ZinniaInput&, int) const { return false; }

#endif

}  // namespace bench
