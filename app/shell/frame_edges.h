// The four one-pixel edges of a rectangle on a strip, kept while a frame is
// drawn over them and put back when the frame goes: edges[0] the top row,
// edges[1] the bottom row, edges[2] the left column, edges[3] the right
// column (the shell's strip-edge surfaces).
#pragma once

#include <QRect>
#include <vector>

#include "platform/window/surface.h"

namespace inkmoor::shell {

inline void SaveFrameEdges(std::vector<platform::Surface>& edges, const platform::Surface& s, const QRect& r) {
    edges[0].Blit(s, r.left(), r.top(), r.width(), 1, 0, 0);
    edges[1].Blit(s, r.left(), r.bottom(), r.width(), 1, 0, 0);
    edges[2].Blit(s, r.left(), r.top(), 1, r.height(), 0, 0);
    edges[3].Blit(s, r.right(), r.top(), 1, r.height(), 0, 0);
}

inline void RestoreFrameEdges(const std::vector<platform::Surface>& edges, platform::Surface& s, const QRect& r) {
    s.Blit(edges[0], 0, 0, r.width(), 1, r.left(), r.top());
    s.Blit(edges[1], 0, 0, r.width(), 1, r.left(), r.bottom());
    s.Blit(edges[2], 0, 0, 1, r.height(), r.left(), r.top());
    s.Blit(edges[3], 0, 0, 1, r.height(), r.right(), r.top());
}

}  // namespace inkmoor::shell
