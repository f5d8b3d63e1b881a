// The recognition library's entry points for the engine in tests, answered
// by the scripted recogniser that a test puts in place.
#pragma once

#include "engine/page_engine.h"
#include "scripted_recognizer.h"

namespace inkmoor::engine::test {

inline sorvan::test::ScriptedRecognizer*& CurrentRecognizer() {
    static sorvan::test::ScriptedRecognizer* rec = nullptr;
    return rec;
}

// Entry points that ask `rec` for as long as the object lives.
struct ScriptedEntries {
    explicit ScriptedEntries(sorvan::test::ScriptedRecognizer& rec) { CurrentRecognizer() = &rec; }
    ~ScriptedEntries() { CurrentRecognizer() = nullptr; }
    static int Recognise(int n, const PenPoint* p, Candidate* out) { return CurrentRecognizer()->Recognise(n, p, out); }
    static int RecogniseH(int n, const PenPoint* p, Candidate* out) {
        return CurrentRecognizer()->RecogniseH(n, p, out);
    }
    RecognitionEntries entries {&Recognise, &RecogniseH};
};

// Two strokes far apart (c = 100) that read best one by one: あ 10 and う
// 10; both together read い with measure 40.
inline std::vector<PenPoint> TwoSeparateStrokes(sorvan::test::ScriptedRecognizer& rec) {
    sorvan::test::PageBuilder b;
    b.Line(0, 0, 50, 99).Line(60, 0, 110, 99);
    rec.Both(0, 0, 1, {1, 0x82A0, 10.0});
    rec.Both(0, 0, 2, {1, 0x82A2, 40.0});
    rec.Both(60, 0, 1, {1, 0x82A4, 10.0});
    rec.Both(60, 0, 2, {1, 0x82A4, 10.0});
    return b.points;
}

}  // namespace inkmoor::engine::test
