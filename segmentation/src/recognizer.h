// What the segmentation asks of character recognition. The library's own
// implementation calls the ScrivanEx exports; tests script the answers.
#pragma once

#include <cstdint>

#include "ScrivanEx.h"

namespace sorvan {

class Recognizer {
public:
    virtual ~Recognizer() = default;
    // Normal reading (Scrivan_Pattern_Recognition): 1 candidates written,
    // 2 two-character reading, 0 nothing found, negative on bad input.
    virtual int Recognise(int nPoints, const PenPoint* points, Candidate* out) = 0;
    // Reading without the neural-net re-decision (Daze_Pat_Recoh).
    virtual int RecogniseH(int nPoints, const PenPoint* points, Candidate* out) = 0;
    // 1 when (first, second, whole) is in the pair dictionary of `direction`.
    virtual int PairCheck(int direction, std::uint16_t first, std::uint16_t second, std::uint16_t whole) = 0;
};

}  // namespace sorvan
