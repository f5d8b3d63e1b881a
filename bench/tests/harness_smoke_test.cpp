// The benchmark harness runs end to end on a tiny set: a zinnia model
// retrained on five characters, a held-out set restricted to them, the
// library open, one page and the smallest growth benchmark. Figures are not
// checked, only that every part runs and reports in its format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "zinnia_peer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTegakiModel = "/usr/share/tegaki/models/zinnia/handwriting-ja.model";

// `status` stays -1 when the pipe cannot be opened. Otherwise it is the wait status from pclose,
// not the bare exit code: 0 means a normal exit with 0, while exit code 1 appears as 256 on Linux.
struct Result {
    int status = -1;
    std::string out;
};

// Runs a command line, standard output captured, standard error passed on.
Result Command(const std::string& line) {
    Result r;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    for (size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, got);
    r.status = pclose(pipe);
    return r;
}

// Single quotes make the shell take spaces and special characters literally; the text itself must
// contain no single quote.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// A file that cannot be opened gives an empty string, so the searches in the tests then fail with
// an empty table shown.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string LastLine(const std::string& text) {
    // Trailing newlines go first, or the last line of "a\nb\n" would be empty instead of "b".
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const auto nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// Each test gets its own temporary folder, so the results file that the commands append to starts
// out absent.
class HarnessSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X characters, so this must be a writable array,
        // and it is read only after the call succeeded.
        char tmpl[] = "/tmp/scrivan_bench_XXXXXX";
        dir = mkdtemp(tmpl) ? fs::path(tmpl) : fs::path();
        // A fatal failure in SetUp keeps the test body from running with an empty folder path.
        ASSERT_FALSE(dir.empty());
        data = std::string(BENCH_DATA_DIR) + "/";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed clean-up here instead of throwing, and
        // the test result is unaffected.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string data;
    const std::string bench = BENCH_HARNESS;
};

// Each command reads files that an earlier one wrote: the character list feeds the training file
// and the small data tree, the training file feeds the model, and the last command compares them
// all on the held-out set. Every step is therefore asserted before the next starts.
TEST_F(HarnessSmoke, SingleCharactersSideBySideWithARetrainedZinnia) {
    if (!bench::ZinniaBuilt() || Command("command -v zinnia_learn").status != 0 || !fs::exists(kTegakiModel))
        GTEST_SKIP() << "zinnia is not installed (libzinnia-dev, zinnia-utils, tegaki-zinnia-japanese)";
    if (!fs::exists(BENCH_KANJIVG_ZIP)) GTEST_SKIP() << "no KanjiVG archive";
    const std::string zip = Q(BENCH_KANJIVG_ZIP), chars = Q(dir / "chars.txt"), train = Q(dir / "train.s"),
                      model = Q(dir / "model"), set = Q(dir / "mild.jsonl"), md = Q(dir / "results.md");
    // The count of 5 is what the heading and the rows of the report are checked for below.
    ASSERT_EQ(Command(Q(bench) + " chars --kanjivg " + zip + " --count 5 --out " + chars).status, 0);
    ASSERT_EQ(Command(Q(bench) + " train-file --kanjivg " + zip + " --chars " + chars + " --out " + train).status, 0);
    ASSERT_EQ(Command("zinnia_learn " + train + " " + model + " > /dev/null").status, 0);
    ASSERT_EQ(Command(Q(BENCH_EVAL) + " --write-variants --kanjivg " + zip + " --strength mild --out " + set).status, 0);
    const std::string same = Q(dir / "same");
    // The shell joins quoted and bare text that touch, so '/tmp/x/same'/ is one argument ending in
    // a slash.
    ASSERT_EQ(Command(Q(BENCH_DATABUILD) + " --kanjivg " + zip + " --chars " + chars + " --out " + same + "/ --quiet")
                  .status,
              0);

    const Result r = Command(Q(bench) + " single --data " + Q(data) + " --same-data " + same + " --chars " + chars +
                             " --set mild=" + set + " --retrained " + model + " --tegaki " + kTegakiModel +
                             " --markdown " + md);
    ASSERT_EQ(r.status, 0) << r.out;
    // regex_match must cover the whole last line, so extra text before or after the three figures
    // fails the test.
    EXPECT_TRUE(std::regex_match(LastLine(r.out), std::regex(R"(ratio=[0-9.]+ top1_ours=[0-9.]+ top1_zinnia=[0-9.]+)")))
        << r.out;
    const std::string table = ReadText(dir / "results.md");
    EXPECT_NE(table.find("### Single characters (5 characters)"), std::string::npos) << table;
    EXPECT_NE(table.find("| mild | zinnia retrained | 5 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| mild | zinnia tegaki | 5 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| mild | ours, same characters | 5 |"), std::string::npos) << table;
}

// The commands share one Markdown file, which is read once at the end. The page and its truth file
// are optional: when either is absent its step is passed over, and the test goes on without being
// marked as skipped.
TEST_F(HarnessSmoke, OpenPagesAndGrowthReport) {
    const std::string md = Q(dir / "results.md");
    Result r = Command(Q(bench) + " open --data " + Q(data) + " --repeat 1 --markdown " + md);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("peak resident memory"), std::string::npos) << r.out;

    const std::string page = data + "Page079999-0001.dat";
    if (fs::exists(page)) {
        r = Command(Q(BENCH_PAGES) + " --data " + Q(data) + " --repeat 1 --markdown " + md + " " + Q(page));
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("recognition calls, normal mode"), std::string::npos) << r.out;
        const std::string truth = data + "Page079999-0001.truth.tsv";
        if (fs::exists(truth)) {
            r = Command(Q(BENCH_LAYOUT) + " --data " + Q(data) + " --page " + Q(page) + " --truth " + Q(truth) +
                        " --records 12000 --repeat 1 --markdown " + md);
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("back and forth on one line"), std::string::npos) << r.out;
        }
    }
#ifdef BENCH_GROWTH
    // Standard error is merged into the captured output, so a failure message shows both.
    r = Command(Q(BENCH_GROWTH) + " --benchmark_filter=BM_PatternsInClass/250 --benchmark_min_time=0.01 --markdown " + md +
                " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
#endif
    const std::string table = ReadText(dir / "results.md");
    EXPECT_NE(table.find("### Library open on the data tree"), std::string::npos) << table;
#ifdef BENCH_GROWTH
    EXPECT_NE(table.find("| 250 |"), std::string::npos) << table;
#endif
}

}  // namespace
