#include "scrivan/recognition.h"

namespace scrivan {

int NormalizePattern(ModuleState& st, int n, const PenPoint* points, NormalizeFor purpose) {
    if (!st.open) return SCRIVAN_E_NOT_OPEN;
    // A refused pattern leaves the previous one in place.
    if (int r = CheckPoints(points, n); r != SCRIVAN_OK) return r;

    PatternWork& w = st.work;
    CopyPattern(w, points, n);
    if (w.strokeClass > kMaxStrokes) return SCRIVAN_NOTHING_FOUND;
    w.rangeStart = 0;
    w.rangeEnd = w.count();
    // No stroke parameters past 33 strokes: nothing can be computed.
    if (w.strokeClass > kMaxFeatureStrokes) return SCRIVAN_NOTHING_FOUND;
    const ClassCount& counts = st.tables.classes[static_cast<size_t>(w.strokeClass)].counts;
    if (purpose == NormalizeFor::Recognition && (counts.centroids == 0 || counts.patterns == 0))
        return SCRIVAN_NOTHING_FOUND;
    if (st.modeI) NormalizeSize(w);
    ExtractFeatures(w, st.tables.segmentLengths);
    return SCRIVAN_OK;
}

}  // namespace scrivan
