// The two-option window driven by a scripted pointer: both options, the
// close button, presses outside, and the hit areas that follow the option
// font.
#include "ink_fixture.h"
#include "platform/window/cell_text.h"

namespace inkmoor::ink::testing {
namespace {

using Frame = platform::ScriptedPointer::Frame;

class TwoOption : public InkFixture {
protected:
    TwoOption() {
        form5_ = env_->form5.Handle();
        other_ = env_->mainForm.Handle();
        ink_.choiceCaption = "UpLoad Device の選択";
        ink_.choiceText1 = "ａｉｒｐｅｎ";
        ink_.choiceText2 = "Ｔｅｃｈｎｏｔｅ";
        ink_.choiceIcon = 34;
    }
    std::string Run(const std::vector<Frame>& frames) {
        pointer_.Apply({0, {0, 0}, false});  // the pointer away from every window, no button held
        for (const Frame& f : frames) pointer_.Push(f);
        RunTwoOptionDialog(ink_, *env_);
        return commandWord_;
    }
    Frame At(QPoint p, bool left = false, bool right = false) { return {form5_, p, left, 0, right}; }
    platform::WindowHandle form5_ = 0, other_ = 0;
};

TEST_F(TwoOption, AnswersByThePressedArea) {
    const std::string esc(1, kEscape);
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"left press on option 1", {At({70, 50}), At({70, 50}, true)}, "sel1"},
        {"left press on option 2", {At({70, 78}), At({70, 78}, true)}, "sel2"},
        {"left press on the close button", {At({150, 118}, true)}, esc},
        {"left press over another window", {{other_, {5, 5}, true}}, esc},
        {"right press over no window", {{0, {900, 700}, false, 0, true}}, esc},
        {"an option left for another window, pressed there", {At({70, 50}), {other_, {5, 5}, true}}, esc},
        {"a right press inside and a press on an icon do nothing",
         {At({70, 50}, false, true), At({45, 45}, true), At({45, 45}), At({70, 78}), At({70, 78}, true)},
         "sel2"},
    };
    for (const Case& c : cases) {
        commandWord_ = "before";
        EXPECT_EQ(Run(c.frames), c.answer) << c.what;
        EXPECT_EQ(pointer_.Pending(), 0u) << c.what;
        EXPECT_TRUE(env_->form5.Visible()) << c.what;  // the caller hides it
    }
}

TEST_F(TwoOption, UnderlinesTheOptionUnderThePointer) {
    // Option texts are 15-point (15 pixels high) for the upload: underlines
    // at y 43 + 15 and 71 + 15, from x 64 to 63 + the text's width.
    platform::TextStyle style;
    style.size = 15;
    const int w1 = platform::CellFont::TextWidth(ink_.choiceText1, style);
    EXPECT_EQ(Run({At({70, 50}), At({70, 50}, true)}), "sel1");
    const platform::Surface& s = env_->form5.Canvas();
    EXPECT_EQ(s.Pixel(64, 58), platform::kBlack);
    EXPECT_EQ(s.Pixel(63 + w1, 58), platform::kBlack);
    EXPECT_NE(s.Pixel(64 + w1, 58), platform::kBlack);

    // Moving from option 1 to option 2 takes the first underline away.
    EXPECT_EQ(Run({At({70, 50}), At({70, 78}), At({70, 78}, true)}), "sel2");
    EXPECT_EQ(s.Pixel(64, 58), platform::kWhite);
    EXPECT_EQ(s.Pixel(64, 86), platform::kBlack);
}

TEST_F(TwoOption, HitAreasFollowTheOptionFont) {
    // x = 64 + width is outside (strict bounds); y 57 lies in option 1 with
    // the upload's 15-point text (y < 58) but not with the 13-point text of
    // the copy and save choices (y < 56).
    platform::TextStyle style;
    style.size = 15;
    const int w1 = platform::CellFont::TextWidth(ink_.choiceText1, style);
    const std::string esc(1, kEscape);
    EXPECT_EQ(Run({At({64 + w1, 50}, true), At({150, 118}, true)}), esc);
    EXPECT_EQ(Run({At({66, 57}, true)}), "sel1");
    ink_.choiceIcon = 36;
    ink_.choiceText1 = "テキストモードでCopy";
    ink_.choiceText2 = "グラフィックモードでCopy";
    EXPECT_EQ(Run({At({66, 57}, true), At({150, 118}, true)}), esc);
    EXPECT_EQ(Run({At({66, 55}, true)}), "sel1");
}

}  // namespace
}  // namespace inkmoor::ink::testing
