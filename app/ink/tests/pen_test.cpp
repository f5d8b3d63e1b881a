// Pen polling through the real libDigitalPen.so playing a scenario, and the
// stand-in's scenario format.
#include "ink_fixture.h"

#include <cstdlib>

#include "platform/window/runtime_error.h"
#include "scenario.h"

namespace inkmoor::ink::testing {
namespace {

class PenPolling : public InkFixture {
protected:
    PenPolling() {
        pen_.SetPath(DIGITALPEN_LIBRARY);
        ink_.penState = kPenReady;
    }
    ~PenPolling() override { ::unsetenv("DIGITALPEN_SCENARIO"); }
    void Play(const std::string& scenario) {
        const fs::path file = root_ / "pen.txt";
        WriteFile(file, scenario);
        ::setenv("DIGITALPEN_SCENARIO", file.c_str(), 1);
        ASSERT_EQ(pen_.Open(0), 1);
    }
};

TEST_F(PenPolling, StrokesFromAScenario) {
    // Raw device units: x - (-4850), y - 900 give page units.
    Play("open 1\n"
         "idle 2\n"
         "sample 1 0 4500      # down at (4850, 3600)\n"
         "idle 3\n"
         "sample 2 100 4500\n"
         "sample 2 200 4600\n"
         "sample 2 9999 4600   # out of range: dropped\n"
         "sample 3 0 0\n"
         "sample 19 0 0        # the USB link lost\n"
         "sample 1 300 4600\n"
         "sample 2 400 4700\n"
         "sample 2 500 4800\n");  // ends with the pen down: the stand-in lifts it
    EXPECT_FALSE(PollAirpen(ink_, *env_));
    EXPECT_FALSE(PollAirpen(ink_, *env_));
    EXPECT_TRUE(PollAirpen(ink_, *env_));
    EXPECT_EQ(ink_.dataKind, kKindLiveAirpen);
    EXPECT_EQ(ink_.viewScrollX, 522);
    EXPECT_EQ(ink_.viewScrollY, 372);
    // The pen-up came after an out-of-range sample: the last kept move
    // becomes the PenUp, and the stroke reaches the work file all the same,
    // its last move kept and repeated by a PenUp.
    EXPECT_EQ(Records(ink_.penPoints), (std::vector<PenPoint>{{1, 4850, 3600}, {2, 4950, 3600}, {3, 5050, 3700}}));
    const std::vector<PenPoint> first = {{1, 4850, 3600}, {2, 4950, 3600}, {2, 5050, 3700}, {3, 5050, 3700}};
    EXPECT_EQ(ink_.committedPointCount, 3);
    EXPECT_EQ(Form2().Caption(), "手書き文字 airpen Tablet 入力 データ");

    EXPECT_FALSE(PollAirpen(ink_, *env_));
    EXPECT_EQ(boxes_, std::vector<std::string>{"ＵＳＢ接続エラー"});
    EXPECT_TRUE(PollAirpen(ink_, *env_));
    EXPECT_EQ(ink_.viewScrollX, 522);  // a later stroke does not move the view
    EXPECT_EQ(ink_.penPointCount, 7);
    std::vector<PenPoint> all = first;
    for (const PenPoint& p : std::vector<PenPoint>{{1, 5150, 3700}, {2, 5250, 3800}, {2, 5350, 3900}, {3, 5350, 3900}})
        all.push_back(p);
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()), all);
    EXPECT_FALSE(PollAirpen(ink_, *env_));  // nothing left
}

// A live stroke that no pen-up of its own closes (the next pen-down does, or
// the end of the input) keeps every move in the work file: turning the view
// and turning it back, or saving the page and opening it again, gives the
// same work file byte for byte.
TEST_F(PenPolling, StrokesClosedWithoutTheirPenUpSurviveTurnsAndReopening) {
    struct Case {
        const char* what;
        const char* samples;
        std::vector<PenPoint> workFile;
    };
    const Case cases[] = {
        {"closed by the next pen-down",
         "sample 1 0 4500\nsample 2 100 4500\nsample 2 200 4600\nsample 2 300 4650\n"
         "sample 1 600 4500\nsample 2 700 4600\nsample 2 800 4700\nsample 3 800 4700\n",
         {{1, 4850, 3600}, {2, 4950, 3600}, {2, 5050, 3700}, {2, 5150, 3750}, {3, 5150, 3750},
          {1, 5450, 3600}, {2, 5550, 3700}, {2, 5650, 3800}, {3, 5650, 3800}}},
        {"closed by the end of the input",
         "sample 1 0 4500\nsample 2 100 4500\nsample 2 200 4600\nsample 2 300 4650\n"
         "sample 2 9999 4600\nsample 3 0 0\n",
         {{1, 4850, 3600}, {2, 4950, 3600}, {2, 5050, 3700}, {2, 5150, 3750}, {3, 5150, 3750}}},
    };
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // The rotation commands: the view angle of live airpen input turned,
    // the work file replayed.
    const auto turn = [this](float step) {
        float& angle = ink_.viewAngle[kKindLiveAirpen];
        angle += step;
        if (angle > 359.0f) angle -= 360.0f;
        ReloadAirpenWords(ink_);
        RedrawPage(ink_, *env_);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ink_.dataKind = kKindNothing;
        Play(std::string("open 1\n") + c.samples);
        while (PollAirpen(ink_, *env_)) {
        }
        ASSERT_EQ(ReadRecords(WorkFileOnDisk()), c.workFile);
        const std::string written = bytesOf(WorkFileOnDisk());

        turn(90.0f);
        EXPECT_EQ(bytesOf(WorkFileOnDisk()), written) << "after r90";
        turn(270.0f);
        EXPECT_EQ(ink_.viewAngle[kKindLiveAirpen], 0.0f);
        EXPECT_EQ(bytesOf(WorkFileOnDisk()), written) << "after r270";

        // Saved (the save copies the work file), opened from the browser:
        // the work file, which a save would copy again, is the saved page.
        const fs::path page = DeviceFolder(3) / "Page260601-0001.dat";
        WriteFile(page, written);
        OpenFromBrowser(4, "Page260601-0001.dat");
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(ink_.dataKind, kKindAirpenTabletPage);
        EXPECT_EQ(bytesOf(WorkFileOnDisk()), written) << "after the page was opened";
        fs::remove(page);
    }
}

// The scenario the build writes from a sample page: every stroke arrives
// whole in the work file.
TEST_F(PenPolling, APageWrittenLiveFromTheBuiltScenario) {
    const fs::path scenario = fs::path(SAMPLE_PAGE_FOLDER) / "pen_scenario.txt";
    if (!fs::exists(scenario)) GTEST_SKIP() << scenario << " is not built";
    std::ifstream in(scenario);
    std::size_t strokes = 0;
    for (std::string line; std::getline(in, line);) strokes += line.rfind("sample 3 ", 0) == 0;
    ::setenv("DIGITALPEN_SCENARIO", scenario.c_str(), 1);
    ASSERT_EQ(pen_.Open(0), 1);
    std::size_t captured = 0;
    for (int i = 0; i < 10 * static_cast<int>(strokes) + 10; ++i) captured += PollAirpen(ink_, *env_);
    EXPECT_EQ(captured, strokes);
    std::size_t ups = 0;
    for (const PenPoint& p : ReadRecords(WorkFileOnDisk())) ups += p.code == kPenUp;
    EXPECT_EQ(ups, strokes);
    EXPECT_EQ(ink_.committedPointCount, ink_.penPointCount);
}

TEST_F(PenPolling, WithoutAScenarioThePenIsNotConnected) {
    ::unsetenv("DIGITALPEN_SCENARIO");
    EXPECT_EQ(pen_.Open(0), -12);
    PenLibrary missing((root_ / "libDigitalPen.so").string());
    try {
        missing.Open(0);
        ADD_FAILURE() << "a missing library must raise a run-time error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.Number(), kMissingLibraryError);
    }
}

TEST_F(PenPolling, EraseReportsItsFailure) {
    Play("erase 1\nerase -8\n");
    EraseMemoryUnit(ink_, *env_);
    EXPECT_EQ(libResult_, 1);
    EXPECT_TRUE(boxes_.empty());
    EraseMemoryUnit(ink_, *env_);
    EXPECT_EQ(libResult_, -8);
    EXPECT_EQ(msgText_, "ページを削除できません。");
    EXPECT_EQ(boxes_, std::vector<std::string>{"メモリ消去エラー"});
}

TEST(PenScenario, ParsesTheFormatAndRefusesBadLines) {
    std::string error;
    auto s = digitalpen::ParseScenario("# a pen\n\nopen -12\nopen 1\nsample 1 -4850 900\nidle 2 # wait\n"
                                       "upload 1 page.dat\nupload -3\nerase -7\n",
                                       &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->opens, (std::vector<std::int32_t>{-12, 1}));
    ASSERT_EQ(s->timeline.size(), 2u);
    EXPECT_EQ(s->timeline[0].sample.x, -4850);
    EXPECT_TRUE(s->timeline[1].idle);
    EXPECT_EQ(s->uploads.size(), 2u);
    EXPECT_EQ(s->erases.front().result, -7);

    const std::pair<const char*, const char*> bad[] = {
        {"open\n", "line 1"},          {"sample 1 2\n", "line 1"},     {"\nsample 1 2 40000\n", "line 2"},
        {"idle -1\n", "line 1"},       {"upload 1\n", "line 1"},       {"draw 1\n", "line 1"},
        {"open one\n", "line 1"},
    };
    for (const auto& [text, where] : bad) {
        EXPECT_FALSE(digitalpen::ParseScenario(text, &error)) << text;
        EXPECT_EQ(error.rfind(where, 0), 0u) << text << " -> " << error;
    }
}

TEST(PenScenario, PlayerLiftsAPenLeftDown) {
    std::string error;
    digitalpen::Player player(*digitalpen::ParseScenario("open -12\nopen 1\nidle 2\nsample 1 5 6\nsample 2 7 8\n", &error));
    EXPECT_EQ(player.NextOpenResult(), -12);
    EXPECT_EQ(player.NextOpenResult(), 1);
    EXPECT_EQ(player.NextOpenResult(), 1);  // the last one repeats
    digitalpen::Sample s;
    EXPECT_EQ(player.NextSample(&s), 0);
    EXPECT_EQ(player.NextSample(&s), 0);
    EXPECT_EQ(player.NextSample(&s), 1);
    EXPECT_EQ(player.NextSample(&s), 1);
    ASSERT_EQ(player.NextSample(&s), 1);
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.x, 7);
    EXPECT_EQ(s.y, 8);
    EXPECT_EQ(player.NextSample(&s), 0);
    EXPECT_FALSE(player.NextUpload());
}

}  // namespace
}  // namespace inkmoor::ink::testing
