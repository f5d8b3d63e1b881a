// The recognition exports and learning on arbitrary points and code texts,
// against a copy of the real data tree.
//
// An input is a run of calls, each:
//   byte     call: low two bits 0 Scrivan_Pattern_Recognition, 1
//            Daze_Pat_Recoh, 2 Daze_Pat_Recoi, 3 Scrivan_Pattern_Entry
//   int16    number of points (little-endian); a negative number is passed
//            as it is, a larger one than the input holds is cut to it
//   learning only: a byte L, then L % 6 bytes of code text; then a byte that
//            limits the file size for the call (0: no limit), so that the
//            writes of learning fail part way
//   6 bytes  per point: code, x, y, little-endian
// Candidate records 0 and 1 are handed from call to call, as the
// segmentation library does. A failed learning must leave every byte of the
// tree as it was; after a successful one the tree must still open.
#include <signal.h>
#include <sys/resource.h>

#include "fuzz_entries.h"
#include "learning_check.h"
#include "library_session.h"
#include "scratch.h"
#include "scrivan/format.h"

namespace scrivan_fuzz {

namespace {

constexpr int kMaxCalls = 16;

struct Reader {
    Bytes data;
    size_t pos = 0;
    bool more() const { return pos < data.size(); }
    std::uint8_t byte() { return pos < data.size() ? data[pos++] : 0; }
    int16_t word() {
        const std::uint8_t lo = byte();
        return static_cast<int16_t>(lo | byte() << 8);
    }
};

class RecognitionSession {
public:
    RecognitionSession() : tree_("tree") {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the size limit fails instead
        copied_ = tree_.CopyFrom(DataTreeFolder());
    }

    Finding Run(Bytes data) {
        if (!copied_) return "no data tree at " + DataTreeFolder() + " (set SCRIVAN_FUZZ_TREE)";
        if (Finding f = Prepare(); !f.empty()) return f;
        Reader in{data};
        CandidateArray out;
        for (int call = 0; call < kMaxCalls && in.more(); ++call) {
            const int kind = in.byte() & 3;
            const int16_t count = in.word();
            std::string code;
            int limit = 0;
            if (kind == 3) {
                const int length = in.byte() % 6;
                for (int i = 0; i < length; ++i) code.push_back(static_cast<char>(in.byte()));
                limit = in.byte();
            }
            const size_t available = (data.size() - in.pos) / 6;
            const size_t taken = count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), available);
            std::vector<PenPoint> points(taken);
            for (auto& p : points) p = {in.word(), in.word(), in.word()};
            const int n = count < 0 ? count : static_cast<int>(taken);
            Finding f = kind == 3 ? Learn(n, points, code, limit) : Recognise(kind, n, points, out.get());
            if (!f.empty()) return f;
        }
        return {};
    }

private:
    // The tree as copied and the library freshly opened on it.
    Finding Prepare() {
        const bool reopen = tree_.changed() || LibraryHolder() != Holder::Recognition;
        HandLibraryTo(Holder::Recognition);
        tree_.Restore();
        if (reopen) {
            if (int r = Scrivan_Library_Open(tree_.sjisBase().c_str()); r != SCRIVAN_OK)
                return "the data tree does not open (" + std::to_string(r) + ")";
            RememberFreshTables();
            hash_ = tree_.Hash();
        }
        FreshCallState();
        return {};
    }

    static Finding Recognise(int kind, int n, const std::vector<PenPoint>& points, Candidate* out) {
        static const char* const names[] = {"Scrivan_Pattern_Recognition", "Daze_Pat_Recoh", "Daze_Pat_Recoi"};
        static int (*const calls[])(int, const PenPoint*, Candidate*) = {Scrivan_Pattern_Recognition, Daze_Pat_Recoh,
                                                                         Daze_Pat_Recoi};
        return CheckRecognitionResult(names[kind], calls[kind](n, points.empty() ? nullptr : points.data(), out), out);
    }

    // The size limit of a learning call: beyond the current end of one of
    // the files that learning appends to, by a few bytes.
    std::int64_t SizeLimit(const std::vector<PenPoint>& points, int limitByte) const {
        if (limitByte == 0) return 0;
        int strokes = 0;
        for (const auto& p : points) strokes += p.code == PenUp;
        if (strokes < 1 || strokes > scrivan::kMaxFeatureStrokes) return 0;
        const std::string files[] = {scrivan::names::CentroidFile(strokes), scrivan::names::PatternFile(strokes),
                                     scrivan::names::CodeTable()};
        const std::int64_t size = std::max<std::int64_t>(tree_.SizeOf(files[limitByte % 3]), 0);
        // Never below what libFuzzer needs to keep an input.
        return std::max<std::int64_t>(size + (limitByte / 3) * 2, 8192);
    }

    Finding Learn(int n, const std::vector<PenPoint>& points, const std::string& code, int limitByte) {
        const std::int64_t limit = SizeLimit(points, limitByte);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (limit > 0) {
            rlimit reduced = saved;
            reduced.rlim_cur = static_cast<rlim_t>(limit);
            ::setrlimit(RLIMIT_FSIZE, &reduced);
        }
        const PenPoint* data = points.empty() ? nullptr : points.data();
        const auto expected = ExpectLearning(n, data);
        const int r = Scrivan_Pattern_Entry(n, data, code.c_str());
        if (limit > 0) ::setrlimit(RLIMIT_FSIZE, &saved);

        switch (r) {
            case SCRIVAN_OK: {
                tree_.MarkChanged();
                if (int reopened = Scrivan_Library_Open(tree_.sjisBase().c_str()); reopened != SCRIVAN_OK)
                    return "the tree no longer opens after a successful learning (" + std::to_string(reopened) + ")";
                hash_ = tree_.Hash();
                if (!expected) return "learning took a pattern that it cannot compute";
                return CheckLearned(*expected, code);
            }
            case SCRIVAN_NOTHING_FOUND:  // a pattern or code text that cannot be learned
            case SCRIVAN_E_NOT_OPEN:
            case SCRIVAN_E_NO_PENUP:
            case SCRIVAN_E_TOO_FEW_POINTS:
            case SCRIVAN_E_FILE_NOT_OPENED:
            case SCRIVAN_E_FILE_NOT_WRITTEN:
                if (tree_.Hash() != hash_)
                    return "a refused or failed learning (" + std::to_string(r) + ") changed the data files";
                return {};
            default:
                return "Scrivan_Pattern_Entry: unexpected result " + std::to_string(r);
        }
    }

    ScratchTree tree_;
    bool copied_ = false;
    std::uint64_t hash_ = 0;
};

}  // namespace

Finding RunRecognition(Bytes data) {
    static RecognitionSession* session = new RecognitionSession;
    return session->Run(data);
}

}  // namespace scrivan_fuzz
