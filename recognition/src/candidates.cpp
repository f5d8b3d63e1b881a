// Ranking of the candidate table by the rule group of the best entry.
#include <algorithm>

#include "scrivan/recognition.h"

namespace scrivan {

// Stores the high byte first, the order in which CodeOf reads it back: 0x834E becomes the bytes 83
// 4E 00. Bytes after the NUL keep what they held.
void PutCode(Candidate& c, uint16_t code) {
    c.text[0] = static_cast<char>(code >> 8);
    c.text[1] = static_cast<char>(code & 0xFF);
    c.text[2] = 0;
}

// The casts through uint8_t are needed because a lead byte such as 0x83 is negative where char is
// signed and would sign-extend over the result.
uint16_t CodeOf(const Candidate& c) {
    return static_cast<uint16_t>(static_cast<uint8_t>(c.text[0]) << 8 | static_cast<uint8_t>(c.text[1]));
}

namespace {

// Codes named by the ranking rules.
constexpr uint16_t kKu = 0x834E;          // ク
constexpr uint16_t kHi = 0x8371;          // ヒ
constexpr uint16_t kUpperZ = 0x8279;      // Ｚ
constexpr uint16_t kLowerZ = 0x829A;      // ｚ
constexpr uint16_t kDzu = 0x82C3;         // づ
constexpr int kCharIndex55 = 55;
constexpr int kCharIndex207 = 207;
constexpr int kCharIndexUpperZ = 109;

// Returns a reference so that the ranking can read a key and later overwrite the same field with
// kTakenMark. Total is handled after the switch.
int16_t& KeyField(CandidateEntry& e, RankKey key) {
    switch (key) {
        case RankKey::Dir: return e.dirDistance;
        case RankKey::Pos: return e.posDistance;
        case RankKey::Partial: return e.partial8to15;
        case RankKey::Total: break;
    }
    return e.total;
}

// The third byte must be NUL as well, so a longer text that merely starts with the character does
// not count.
bool HoldsExactly(const Candidate& c, uint16_t code) {
    return CodeOf(c) == code && c.text[2] == 0;
}

// Rule group of the best entry after the overrides by its code.
int GroupOfBest(const ModuleState& st, const CandidateEntry& best) {
    switch (best.code) {
        case 0x875D: return 160;                                   // Ⅹ
        case 0x8150: case 0x815C: case 0x817C: return 200;         // ￣ ― －
        case 0x8250: case 0x828C: case 0x8162: case 0x818C: return 206;  // １ ｌ ｜ ′
        case 0x8E4F: case 0x8791: return 207;                      // 三 ≡
        default: return RuleGroupOf(st.tables, best.charIndex);
    }
}

bool RankedByPosition(int group) {
    if (group >= 3 && group <= 6) return true;
    if (group >= 42 && group <= 45) return true;
    if (group >= 151 && group <= 161 && group != 153) return true;
    switch (group) {
        case 11: case 57: case 60: case 168: case 172: case 173: case 174: case 176: case 178: case 179: return true;
        default: return false;
    }
}

bool NetGroup(int group) { return group == 211 || (group >= 213 && group <= 221); }

}  // namespace

// On equal totals the earlier entry wins. The answer is 0 for an empty table too, so
// RecognizePattern tests n before it calls this.
int BestCandidate(const ModuleState& st, int n) {
    int best = 0;
    int16_t value = 32767;
    for (int i = 0; i < n && i < kCandidateRoom; ++i)
        if (st.candidates[static_cast<size_t>(i)].total < value) {
            value = st.candidates[static_cast<size_t>(i)].total;
            best = i;
        }
    return best;
}

// Entries with charIndex -1 are two-character patterns; they are skipped before RuleGroupOf is
// asked. When no entry of the group has a key below 32767 the answer is 0, so index 0 alone does
// not prove that the entry belongs to the group.
int BestCandidateInGroup(ModuleState& st, int n, RankKey key, int group) {
    int best = 0;
    int16_t value = 32767;
    for (int i = 0; i < n && i < kCandidateRoom; ++i) {
        CandidateEntry& e = st.candidates[static_cast<size_t>(i)];
        if (e.charIndex == -1 || RuleGroupOf(st.tables, e.charIndex) != group) continue;
        if (KeyField(e, key) < value) {
            value = KeyField(e, key);
            best = i;
        }
    }
    return best;
}

// Works in four steps: normalise, search the class, let the entry with the smallest total choose a
// rule group, then rank that group's entries by the key the group asks for. Results below 1 from
// the normalisation go straight back to the caller. The steps share the candidate table and work
// area in `st`, so their order matters.
int RecognizePattern(ModuleState& st, int nPoints, const PenPoint* points, Candidate* out) {
    if (int r = NormalizePattern(st, nPoints, points, NormalizeFor::Recognition); r < 1) return r;
    int n = SearchClass(st);
    if (n == 0) return SCRIVAN_NOTHING_FOUND;
    const CandidateEntry best = st.candidates[static_cast<size_t>(BestCandidate(st, n))];
    const int strokes = st.work.strokeClass;

    // A two-character pattern has no rule group, so it is answered here without ranking. Its codes
    // are split over records 0 and 1, and only record 0 receives a measure.
    if (best.charIndex == -1) {
        PutCode(out[0], best.code);
        PutCode(out[1], best.secondCode);
        out[0].measure = CandidateMeasure(best.dirDistance, best.posDistance, strokes);
        return SCRIVAN_TWO_CHARACTERS;
    }

    int group = GroupOfBest(st, best);
    // Records 0 and 1 are read as the caller left them, before anything is
    // written: a ク left by the previous reading turns group 212 into 16.
    if (group == 212 && (strokes > 1 || HoldsExactly(out[0], kKu) || HoldsExactly(out[1], kKu))) group = 16;

    // The default key: a single stroke is ranked by direction distance alone, more strokes by the
    // total. The switch below may replace it.
    RankKey key = strokes == 1 ? RankKey::Dir : RankKey::Total;
    bool rematched = false;
    switch (group) {
        case 2: case 14:
            if (strokes == 3) key = (best.code == 0x81A7 || best.code == 0x8365) ? RankKey::Dir : RankKey::Pos;
            break;
        case 7: case 22: case 167: case 171: case 199: case 210: case 212:
            key = RankKey::Dir;
            break;
        case 8:
            // A trial ranking by position decides the key: position is kept only when it puts ヒ
            // first, otherwise direction is used.
            key = st.candidates[static_cast<size_t>(BestCandidateInGroup(st, n, RankKey::Pos, 8))].code == kHi
                      ? RankKey::Pos
                      : RankKey::Dir;
            break;
        case 198:
            if (best.code == 0x8A4C || best.code == 0x8BEF || best.code == 0x95C5 || best.code == 0x8CA9)
                key = RankKey::Pos;
            break;
        case 16:
            // BestCandidateInGroup admits entries by their group in the table, so character index
            // 55 must be moved into group 16 before the ranking. The end of this function sets it
            // to 212.
            SetRuleGroup(st.tables, kCharIndex55, 16);
            break;
        case 170:
            key = RankKey::Total;
            n = MatchRadical(st, 170);
            rematched = true;
            break;
        default:
            if (RankedByPosition(group)) {
                key = RankKey::Pos;
            } else if (group >= 110 && group <= 127 && DeleteRadicalStrokes(st, group)) {
                key = RankKey::Total;
                // The rematch supplies a new n, which the ranking below uses in place of the count
                // from SearchClass.
                n = MatchRadical(st, group);
                rematched = true;
            }
            break;
    }

    int result = SCRIVAN_OK;
    // Only a rematch can leave n at 0 here. The result is kept in a variable instead of returned,
    // so that the table entries at the end are still rewritten.
    if (rematched && n == 0) {
        result = SCRIVAN_NOTHING_FOUND;
    } else {
        const int count = std::min(n, 10);
        // Read again instead of reusing `strokes`, so the measures follow the stroke class in
        // force after any radical step.
        const int rankedStrokes = st.work.strokeClass;
        for (int i = 0; i < count; ++i) {
            CandidateEntry& e = st.candidates[static_cast<size_t>(BestCandidateInGroup(st, n, key, group))];
            PutCode(out[i], e.code);
            if (i == 0) st.kjcodew = e.charIndex;
            out[i].measure = CandidateMeasure(e.dirDistance, e.posDistance, rankedStrokes);
            // Marks the entry as used so that the next pass finds the next best one. This has to
            // come after CandidateMeasure, because with key Dir or Pos the mark overwrites a
            // distance the measure is made from.
            KeyField(e, key) = kTakenMark;
        }
        // These two groups are ranked a second time by direction values 8 to 15. Only the codes
        // and kjcodew are replaced; the measures stay as the first ranking wrote them.
        if (group == 210 || group == 212) {
            for (int i = 0; i < count; ++i) {
                CandidateEntry& e = st.candidates[static_cast<size_t>(BestCandidateInGroup(st, n, RankKey::Partial, group))];
                PutCode(out[i], e.code);
                if (i == 0) st.kjcodew = e.charIndex;
                e.partial8to15 = kTakenMark;
            }
        }
        // A first measure below 10.0 is accepted as it stands; 9.9 skips this whole block, 10.0
        // enters it.
        if (!st.modeH && out[0].measure >= 10.0) {
            if (NetGroup(group)) {
                // Feature extraction moves rangeStart forward stroke by stroke, so the range is
                // set back to the whole pattern before each discrimination.
                st.work.rangeStart = 0;
                st.work.rangeEnd = st.work.count();
                const uint16_t code = CodeOf(out[0]);
                if (group == 215) {
                    const uint16_t c = DiscriminateGroup(st, 215, code);
                    PutCode(out[0], c);
                    // Group 215 is decided in two stages: any answer but づ is passed on to group
                    // 221, which starts from that answer.
                    if (c != kDzu) {
                        st.work.rangeStart = 0;
                        st.work.rangeEnd = st.work.count();
                        PutCode(out[0], DiscriminateGroup(st, 221, c));
                    }
                } else {
                    PutCode(out[0], DiscriminateGroup(st, group, code));
                }
            }
            // Both tests are needed: the code must be Ｚ and the ranking must have taken it from
            // character index 109. A Ｚ from another index stays as it is.
            if (HoldsExactly(out[0], kUpperZ) && st.kjcodew == kCharIndexUpperZ) PutCode(out[0], kLowerZ);
        }
    }
    // Two entries of the rule-group table are rewritten by every call that
    // reaches the ranking; later calls read them as changed.
    SetRuleGroup(st.tables, kCharIndex207, 15);
    SetRuleGroup(st.tables, kCharIndex55, 212);
    return result;
}

}  // namespace scrivan
