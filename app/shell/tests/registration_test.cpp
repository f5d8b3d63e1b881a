// Pattern registration from the handwriting window: the selection frame and
// the strokes it picks, the preview and the character dialog (typed into
// through Qt's key and input-method events), the confirmation and the
// learning call with its failures, a pattern learned by the real library
// that is read right afterwards and after a restart, and the Debug tool's
// traced segmentation in WORK with the writer's element count.
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <map>

#include "app_fixture.h"
#include "engine/page_engine.h"
#include "platform/sjis.h"
#include "platform/window/full_width.h"
#include "scripted_entries.h"
#include "textpage/char_dialog.h"
#include "textpage/recognise.h"
#include "textpage/registration.h"
#include "textpage/selection_frame.h"
#include "textpage/stroke_selection.h"

namespace inkmoor::shell::testing {
namespace {

using textpage::CanvasFrame;
using textpage::FindSelectedStrokes;

std::string Sjis(const char* utf8) { return platform::Utf8ToSjis(utf8).value(); }
std::string Utf8(const std::string& sjis) { return platform::SjisToUtf8(sjis).value(); }

// Strokes from point lists: PenDown, PenMoves, and a PenUp that repeats
// the last point.
std::vector<PenPoint> Strokes(const std::vector<std::vector<std::pair<int, int>>>& strokes) {
    std::vector<PenPoint> out;
    for (const auto& s : strokes)
        for (std::size_t i = 0; i < s.size(); ++i) {
            out.push_back({static_cast<std::int16_t>(i == 0 ? kPenDown : kPenMove), static_cast<std::int16_t>(s[i].first),
                           static_cast<std::int16_t>(s[i].second)});
            if (i + 1 == s.size())
                out.push_back({kPenUp, static_cast<std::int16_t>(s[i].first), static_cast<std::int16_t>(s[i].second)});
        }
    return out;
}

// ---- which strokes a frame picks

TEST(StrokeSelection, TheFirstRunOfStrokesWhoseBoxesMeetTheFrame) {
    // Seven strokes of three records each, stroke k (1..7) a short
    // horizontal line at y = 10 k.
    std::vector<std::vector<std::pair<int, int>>> lines;
    for (int k = 1; k <= 7; ++k) lines.push_back({{100, 10 * k}, {140, 10 * k}});
    std::vector<PenPoint> page = Strokes(lines);
    // Stroke 7 moves right, into the frame beside strokes 3 and 4.
    for (int r = 18; r < 21; ++r) page[static_cast<std::size_t>(r)].y = 35;
    const int all = static_cast<int>(page.size());
    const struct {
        const char* what;
        CanvasFrame frame;
        int committed;
        bool found;
        int first, end;
    } cases[] = {
        {"an empty part of the page", {300, 300, 400, 400}, all, false, 32767, 0},
        {"strokes 3 and 4, not 7 after the gap", {90, 28, 150, 42}, all, true, 6, 12},
        {"the last stroke runs to the committed end", {90, 34, 150, 36}, all, true, 18, all},
        {"a box whose left edge lies on the frame's right edge", {60, 10, 100, 10}, all, true, 0, 3},
        {"a frame inside a long stroke's box", {110, 19, 120, 21}, all, true, 3, 6},
        {"no complete stroke", {0, 0, 1000, 1000}, 0, false, 32767, 0},
        {"a stroke still being written", {90, 28, 150, 42}, 7, false, 32767, 0},
        {"a run cut where the written stroke begins", {0, 0, 1000, 1000}, 8, true, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const textpage::StrokeSelection s = FindSelectedStrokes(page, c.committed, c.frame);
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.end, c.end);
    }
}

TEST(StrokeSelection, APenUpsPointIsNotPartOfTheBox) {
    const std::vector<PenPoint> stroke = {{kPenDown, 10, 10}, {kPenMove, 20, 10}, {kPenUp, 200, 200}};
    EXPECT_FALSE(FindSelectedStrokes(stroke, 3, {150, 150, 250, 250}).found);
    EXPECT_TRUE(FindSelectedStrokes(stroke, 3, {15, 5, 16, 10}).found);
}

// ---- what the dialog hands on

TEST(CharDialogText, FullWidthAndAtMostTwoCharacters) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"abc", "ａｂ"},     {"ｶﾞ", "ガ"},        {"ｳﾞ", "ウ゛"},     {"ﾊﾟﾋﾟﾌﾟ", "パピ"}, {" A", "　Ａ"},
        {"\\", "￥"},        {"~", "￣"},         {"'\"`", "’”"},    {"あいう", "あい"}, {"ｱ1", "ア１"},
        {"ﾞｶﾟ", "゛カ"},     {"", ""},            {"😀字", "■字"},  {"ｰｯ｡", "ーッ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Utf8(textpage::PatternCharacterText(c.typed)), c.text);
    }
    EXPECT_EQ(platform::FullWidthCode(0x7F), 0x8140);
    EXPECT_EQ(platform::FullWidthCode(0xA0), 0x8140);
    EXPECT_EQ(platform::FullWidthCode(0x80), 0x81A1);
    EXPECT_EQ(platform::FullWidthCode(0xFD), 0x81A1);
}

// ---- the application

class RegistrationTest : public ShellTest {
protected:
    void Play() {
        while (pointer_.Pending() > 0) app_->MainLoopPass();
    }
    void Command(const std::string& word) {
        app_->Shell().commandWord = word;
        app_->RunMenuCommand();
    }
    // A drag on FORM2 from `from` through `to` (client pixels).
    void DragFrame(QPoint from, QPoint to) {
        Frame(Handle(kForm2), from.x(), from.y(), true);
        Frame(Handle(kForm2), (from.x() + to.x()) / 2, (from.y() + to.y()) / 2, true);
        Frame(Handle(kForm2), to.x(), to.y(), true);
        Frame(Handle(kForm2), to.x(), to.y(), false);
    }
    // A stored tablet page in the handwriting window: `points` in device
    // units and, shifted by `offset`, in canvas pixels.
    void StoredPage(const std::vector<PenPoint>& points, QPoint offset = {100, 100}) {
        ink::InkState& ink = app_->Ink();
        for (std::size_t i = 0; i < points.size(); ++i) {
            ink.penPoints[i] = points[i];
            ink.screenPoints[i] = {points[i].code, static_cast<std::int16_t>(points[i].x + offset.x()),
                                   static_cast<std::int16_t>(points[i].y + offset.y())};
        }
        ink.dataKind = kKindTabletPage;
        ink.penPointCount = ink.committedPointCount = static_cast<std::int32_t>(points.size());
    }
    // FORM2's client point that shows the canvas point (x, y).
    QPoint ClientOf(int x, int y) {
        const ink::InkState& ink = app_->Ink();
        return {x - ink.viewScrollX, y - ink.viewScrollY + textpage::kViewStripHeight};
    }

    // Whenever the program waits with nothing left in the pointer script,
    // `onWait` acts; a program that keeps waiting past `limit` is ended.
    void WhenWaiting(std::function<void()> onWait, int limit = 200) {
        waits_ = 0;
        pointer_.SetExhaustedHandler([this, onWait, limit] {
            if (++waits_ > limit) {
                ADD_FAILURE() << "the program kept waiting";
                rt_->End();
                return;
            }
            if (onWait) onWait();
        });
    }
    bool DialogShown() { return Form(kMesBox).Visible() && Form(kMesBox).ControlNamed("EDIT1").Visible(); }
    // Answers the character dialog: `typed` goes into EDIT1 as key events
    // (ASCII) or as the input method's committed text, then BUTTON1 (OK) or
    // BUTTON2 (cancel) is clicked.
    void AnswerDialog(const std::string& typed, bool imeCommit, int button) {
        WhenWaiting([this, typed, imeCommit, button] {
            if (!DialogShown()) return;
            ++dialogs_;
            QWidget* edit = Form(kMesBox).ControlNamed("EDIT1").Widget();
            if (imeCommit) {
                QInputMethodEvent preedit(QString::fromUtf8("にゅうりょく"), {});
                QCoreApplication::sendEvent(edit, &preedit);
                QInputMethodEvent commit;
                commit.setCommitString(QString::fromUtf8(typed.c_str()));
                QCoreApplication::sendEvent(edit, &commit);
            } else {
                for (const char c : typed) {
                    QKeyEvent press(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
                    QCoreApplication::sendEvent(edit, &press);
                }
            }
            auto* b = static_cast<QPushButton*>(Form(kMesBox).ControlNamed("BUTTON" + std::to_string(button)).Widget());
            b->click();
        });
    }
    // Replaces the learning call: records the calls, answers `result`.
    void FakeLearning(int result) {
        app_->TextEnvironment().registerPattern = [this, result](int n, const PenPoint* p, const char* code) {
            learned_.push_back({n, p[0].x, code});
            return result;
        };
    }
    struct Learned {
        int n;
        int firstX;
        std::string code;
    };
    std::vector<Learned> learned_;
    int waits_ = 0;
    int dialogs_ = 0;
};

// A press released where it began draws nothing and selects nothing; a
// drag up and to the left in a scrolled view reaches the selection in
// canvas pixels with its corners in order; during the drag the outline is
// on the window, afterwards the window is as before; the right button
// keeps the drag going after the left one is released.
TEST_F(RegistrationTest, TheFrameFollowsThePointerAndLeavesTheWindowAsItWas) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    Command("entry");
    ASSERT_TRUE(Form(kMesBox).Visible());  // the prompt
    ink::InkState& ink = app_->Ink();
    textpage::TextPageState& t = app_->Text();
    const platform::Surface before = Form(kForm2).Canvas();

    Frame(Handle(kForm2), 200, 200, true);
    Frame(Handle(kForm2), 200, 200, false);
    Play();
    EXPECT_EQ(t.dragState, 0);
    EXPECT_TRUE(Form(kForm2).Canvas() == before);
    EXPECT_EQ(t.selFirst, 32767);
    EXPECT_FALSE(Form(kMesBox).Visible()) << "a press hides the prompt";

    ink.viewScrollX = 50;
    ink.viewScrollY = 70;
    bool outlineSeen = false;
    pointer_.SetFrameObserver([&] {
        // The frame's corner pixel while the corner is at (120, 90).
        if (Form(kForm2).Canvas().Pixel(120, 90) == platform::kWhite &&
            Form(kForm2).Canvas().Pixel(200, 150) == platform::kWhite)
            outlineSeen = true;
    });
    Frame(Handle(kForm2), 200, 150, true);
    Frame(Handle(kForm2), 160, 120, true);
    Frame(Handle(kForm2), 120, 90, true);
    Frame(Handle(kForm2), 120, 90, false, true);  // left up, right still down
    Frame(Handle(kForm2), 110, 80, false, true);
    Frame(Handle(kForm2), 110, 80, false, false);
    Play();
    pointer_.SetFrameObserver(nullptr);
    EXPECT_TRUE(outlineSeen);
    EXPECT_EQ(t.dragState, 1);
    EXPECT_EQ(t.frameX1, 110 + 50);
    EXPECT_EQ(t.frameY1, 80 + 70 - 28);
    EXPECT_EQ(t.frameX2, 200 + 50);
    EXPECT_EQ(t.frameY2, 150 + 70 - 28);
    EXPECT_EQ(t.selectionFound, 0);
    EXPECT_TRUE(Form(kForm2).Canvas() == before);

    // Back onto the press point: a 1 x 1 frame.
    Frame(Handle(kForm2), 40, 60, true);
    Frame(Handle(kForm2), 45, 66, true);
    Frame(Handle(kForm2), 40, 60, true);
    Frame(Handle(kForm2), 40, 60, false);
    Play();
    EXPECT_EQ(t.frameX1, 90);
    EXPECT_EQ(t.frameX2, 90);
    EXPECT_EQ(t.frameY1, 102);
    EXPECT_EQ(t.frameY2, 102);
    EXPECT_TRUE(Form(kForm2).Canvas() == before);
}

// The preview of the selected strokes: their box plus 12 pixels on every
// side, yellow on black, centred above the character dialog.
TEST_F(RegistrationTest, ThePreviewShowsTheSelectionAboveTheDialog) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    platform::Form& form3 = Form(kForm3);
    const std::vector<PenPoint> box = Strokes({{{100, 50}, {400, 150}}});
    textpage::DrawSelectionPreview(form3, {1024, 768}, box.data(), 0, static_cast<int>(box.size()));
    EXPECT_EQ(form3.ClientSize(), QSize(325, 125));
    EXPECT_EQ(form3.Canvas().Pixel(12, 12), platform::Rgb(255, 255, 0));
    EXPECT_EQ(form3.Canvas().Pixel(312, 112), platform::Rgb(255, 255, 0));
    EXPECT_EQ(form3.Canvas().Pixel(312, 12), platform::kBlack);
    const QSize outer = form3.OuterSize();
    EXPECT_EQ(form3.Position(), QPoint(static_cast<int>(std::nearbyint((1024 - outer.width()) / 2.0)),
                                       (768 - 140) / 2 - outer.height() - 50));

    const std::vector<PenPoint> flat = Strokes({{{30, 7}, {90, 7}}});
    textpage::DrawSelectionPreview(form3, {1024, 768}, flat.data(), 0, static_cast<int>(flat.size()));
    EXPECT_EQ(form3.ClientSize(), QSize(85, 25));
    EXPECT_EQ(form3.Canvas().Pixel(40, 12), platform::Rgb(255, 255, 0));
}

// The whole road with the learning call faked: the frame round two strokes
// (a third written later is left out), the dialog answered through the
// input method, the question, the call with the selected records and the
// code; what ends the road early registers nothing; a refused
// registration is reported, never passed off as done. The preview is
// hidden afterwards every time.
TEST_F(RegistrationTest, TheTypedCharacterIsConfirmedAndLearnedAndAFailureIsReported) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    StoredPage(Strokes({{{0, 0}, {40, 0}}, {{20, -10}, {20, 30}}, {{300, 0}, {340, 0}}}));
    Command("entry");
    const QPoint from = ClientOf(90, 80), to = ClientOf(150, 140);

    const struct {
        const char* what;
        const char* typed;
        bool ime;
        int button;
        platform::MsgAnswer confirm;
        int result;
        bool learned;
        const char* failure;  // the failure box's text starts so
    } cases[] = {
        {"one kanji through the input method", "字", true, 1, platform::MsgAnswer::Yes, 1, true, nullptr},
        {"two letters and more typed", "abc", false, 1, platform::MsgAnswer::Yes, 1, true, nullptr},
        {"cancel", "字", true, 2, platform::MsgAnswer::Yes, 1, false, nullptr},
        {"OK on an empty field", "", false, 1, platform::MsgAnswer::Yes, 1, false, nullptr},
        {"No to the question", "字", true, 1, platform::MsgAnswer::No, 1, false, nullptr},
        {"a dictionary file that cannot be opened", "字", true, 1, platform::MsgAnswer::Yes, -20, true,
         "辞書ファイルが開けません。(エラーコード＝-20)"},
        {"a write that fails", "字", true, 1, platform::MsgAnswer::Yes, -21, true,
         "辞書ファイルに書き込めません。(エラーコード＝-21)"},
        {"a pattern the library refuses", "字", true, 1, platform::MsgAnswer::Yes, 0, true,
         "この文字パターンは登録できません。(エラーコード＝0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLearning(c.result);
        learned_.clear();
        boxes_.clear();
        dialogs_ = 0;
        answers_ = {c.confirm};
        AnswerDialog(c.typed, c.ime, c.button);
        DragFrame(from, to);
        Play();
        EXPECT_EQ(dialogs_, 1);
        EXPECT_FALSE(Form(kMesBox).Visible());
        EXPECT_FALSE(Form(kForm3).Visible());
        EXPECT_EQ(app_->Text().selFirst, 0);
        EXPECT_EQ(app_->Text().selEnd, 6);
        const bool asked = c.button == 1 && c.typed[0] != '\0';
        ASSERT_EQ(boxes_.size(), (asked ? 1u : 0u) + (c.failure ? 1u : 0u));
        if (asked) {
            EXPECT_EQ(boxes_[0].title, "文字パターンの登録");
            EXPECT_EQ(boxes_[0].buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Question);
        }
        ASSERT_EQ(learned_.size(), c.learned ? 1u : 0u);
        if (c.learned) {
            EXPECT_EQ(learned_[0].n, 6);
            EXPECT_EQ(learned_[0].firstX, 0);
        }
        if (c.failure) {
            EXPECT_EQ(boxes_[1].title, "文字パターンの登録");
            EXPECT_EQ(boxes_[1].text.rfind(c.failure, 0), 0u) << boxes_[1].text;
            EXPECT_EQ(app_->Text().recogResult, c.result);
        }
        EXPECT_EQ(app_->Ink().toolMode, kToolEntry);
    }
    // What the question and the library got for the first two cases.
    FakeLearning(1);
    learned_.clear();
    boxes_.clear();
    AnswerDialog("字", true, 1);
    DragFrame(from, to);
    Play();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "上記の文字パターンを  ゛字゛  として辞書及びライブラリに登録しますか ？");
    ASSERT_EQ(learned_.size(), 1u);
    EXPECT_EQ(learned_[0].code, Sjis("字"));
    AnswerDialog("abc", false, 1);
    DragFrame(from, to);
    Play();
    ASSERT_EQ(learned_.size(), 2u);
    EXPECT_EQ(learned_[1].code, Sjis("ａｂ"));
}

// The dialog waits for its buttons only; a close request of the main
// window while it waits is held: the window stays, the registration goes
// on to its end, and then the program ends. Each pass of the wait waits for
// input (a handful of waits, no spinning).
TEST_F(RegistrationTest, TheDialogWaitsForItsButtonsAndAMainCloseForTheAnswer) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    StoredPage(Strokes({{{0, 0}, {40, 0}}}));
    Command("entry");
    FakeLearning(1);
    int step = 0;
    WhenWaiting([&] {
        if (!DialogShown()) return;
        ++step;
        if (step == 1) {
            EXPECT_FALSE(Form(kMainForm).RequestClose());
        }
        if (step == 3) {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8("あ"));
            QCoreApplication::sendEvent(Form(kMesBox).ControlNamed("EDIT1").Widget(), &commit);
            static_cast<QPushButton*>(Form(kMesBox).ControlNamed("BUTTON1").Widget())->click();
        }
    });
    DragFrame(ClientOf(90, 90), ClientOf(150, 110));
    Play();
    EXPECT_EQ(step, 3);
    ASSERT_EQ(learned_.size(), 1u);
    EXPECT_EQ(learned_[0].code, Sjis("あ"));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().title, "文字パターンの登録");
    EXPECT_EQ(app_->Shell().infoLine1, textpage::kCharDialogPrompt);
    EXPECT_TRUE(Form(kMainForm).Visible());
    EXPECT_EQ(app_->Shell().eventCode, kEventMainClose);
    // The main loop's next pass ends the program.
    pointer_.SetExhaustedHandler(nullptr);
    try {
        app_->MainLoopPass();
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, kExitNormal);
    }
    EXPECT_FALSE(fs::exists(WorkFile()));
}

// A close of the character dialog by the window manager is its cancel; a
// close of the handwriting window while the frame is dragged drops the
// frame. Neither registers anything, and the program goes on.
TEST_F(RegistrationTest, ClosingTheDialogOrTheFramedWindowCancels) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    StoredPage(Strokes({{{0, 0}, {40, 0}}}));
    Command("entry");
    FakeLearning(1);
    boxes_.clear();
    WhenWaiting([&] {
        if (DialogShown()) {
            EXPECT_FALSE(Form(kMesBox).RequestClose());
        }
    });
    DragFrame(ClientOf(90, 90), ClientOf(150, 110));
    Play();
    EXPECT_FALSE(Form(kMesBox).Visible());
    EXPECT_FALSE(Form(kForm3).Visible());
    EXPECT_EQ(app_->Shell().eventCode, kEventButton2);
    EXPECT_TRUE(learned_.empty());
    EXPECT_TRUE(boxes_.empty());

    const platform::Surface before = Form(kForm2).Canvas();
    app_->Text().selFirst = 32767;
    int frames = 0;
    bool dialog = false;
    pointer_.SetFrameObserver([&] {
        if (++frames == 2) {
            EXPECT_FALSE(Form(kForm2).RequestClose());
        }
        dialog = dialog || DialogShown();
    });
    DragFrame(ClientOf(90, 90), ClientOf(150, 110));
    Play();
    pointer_.SetFrameObserver(nullptr);
    EXPECT_EQ(frames, 4) << "the rest of the press is used up";
    EXPECT_FALSE(dialog);
    EXPECT_EQ(app_->Text().dragState, 0);
    EXPECT_EQ(app_->Text().selFirst, 32767);
    EXPECT_TRUE(Form(kForm2).Canvas() == before);
    EXPECT_TRUE(Form(kForm2).Visible());
    EXPECT_NE(app_->Shell().eventCode, kEventForm2Close);
    EXPECT_TRUE(learned_.empty());
    Frame(Handle(kForm2), 10, 10);
    EXPECT_NO_THROW(Play());
    EXPECT_FALSE(rt_->Ended());
}

// ---- the Debug tool

class DebugToolTest : public RegistrationTest {
protected:
    // The built-in engine reading through a scripted recogniser: two strokes
    // far apart, あ and う one by one, い together; the Debug tool chosen,
    // which reads the page first when `recognised`.
    void SetUpEngine(bool recognised = true) {
        PenScenario("open 1\n");
        MakeApp(0.0f);
        ASSERT_EQ(StartUp(), -1);
        page_ = engine::test::TwoSeparateStrokes(rec_);
        app_->Engine().pageEngine = std::make_unique<engine::PageEngine>(app_->Engine().pairTableH, entries_.entries);
        StoredPage(page_);
        if (!recognised) app_->Ink().penPointCount = 0;
        Command("Debug");
        ASSERT_EQ(app_->Ink().toolMode, kToolDebug);
    }
    // Frames both strokes; `keys` are typed into WORK one at a time as it
    // waits for a key, and what WORK showed at each such wait is kept.
    // `before` lies in WORK's key queue when the trace starts.
    void TraceWithKeys(const std::string& keys, const std::string& before = "") {
        shots_.clear();
        Form(kWorkForm).Keys().Clear();
        Form(kWorkForm).Keys().PushText(before);
        std::size_t next = 0;
        WhenWaiting([this, keys, next]() mutable {
            platform::Form& work = Form(kWorkForm);
            if (rt_->Awaited() != &work || !work.Keys().Empty()) return;
            shots_.push_back(work.Canvas());
            if (next < keys.size()) work.Keys().PushText(std::string(1, keys[next++]));
        });
        DragFrame(ClientOf(90, 90), ClientOf(220, 210));
        Play();
    }
    // The characters that WORK showed as decided: the line below the top one
    // at the pauses after each character, compared with the glyph itself.
    std::vector<std::string> Decided() {
        platform::Form& work = Form(kWorkForm);
        std::vector<std::string> out;
        for (const platform::Surface& shot : shots_)
            for (const char* c : {"あ", "い", "う"}) {
                work.Cls();
                work.Print(0, 16, c);
                if (shot.Copy(0, 16, 16, 16) == work.Canvas().Copy(0, 16, 16, 16)) out.emplace_back(c);
            }
        return out;
    }
    sorvan::test::ScriptedRecognizer rec_;
    engine::test::ScriptedEntries entries_{rec_};
    std::vector<PenPoint> page_;
    std::vector<platform::Surface> shots_;
};

// The writer's element count decides the grouping: 2 joins the strokes
// into い, 1 gives あ and then う. No dialog, no registration; the page's
// points and counts stay, the trace flag is back at 0, the preview hidden.
TEST_F(DebugToolTest, TheTypedElementCountChangesTheGroupingInWork) {
    SetUpEngine();
    FakeLearning(1);
    const auto committed = app_->Ink().committedPointCount;
    const auto pending = app_->Ink().penPointCount;
    TraceWithKeys("2 ");
    EXPECT_EQ(Decided(), std::vector<std::string>({"い"}));
    EXPECT_TRUE(Form(kWorkForm).Visible());
    TraceWithKeys("1 1 ");
    EXPECT_EQ(Decided(), std::vector<std::string>({"あ", "う"}));
    // A key left in WORK's queue from before answers nothing.
    TraceWithKeys("1 1 ", "2");
    EXPECT_EQ(Decided(), std::vector<std::string>({"あ", "う"}));
    // Keys that are no count change nothing: the engine's own choice, あ.
    TraceWithKeys("x 0 ");
    EXPECT_EQ(Decided().front(), "あ");
    EXPECT_EQ(dialogs_, 0);
    EXPECT_TRUE(learned_.empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(app_->Shell().debugTrace, 0);
    EXPECT_FALSE(Form(kForm3).Visible());
    EXPECT_EQ(app_->Ink().committedPointCount, committed);
    EXPECT_EQ(app_->Ink().penPointCount, pending);
}

// A close of WORK while it waits for a key ends the trace: WORK goes, no
// further wait, nothing of the page changes. A close of the main window
// while WORK waits ends the trace too, and the program at once.
TEST_F(DebugToolTest, ClosingWorkOrTheMainWindowEndsTheTrace) {
    SetUpEngine();
    const auto committed = app_->Ink().committedPointCount;
    const auto pending = app_->Ink().penPointCount;
    int closes = 0;
    WhenWaiting([&] {
        platform::Form& work = Form(kWorkForm);
        if (!work.Visible()) return;
        EXPECT_FALSE(work.RequestClose());
        ++closes;
    });
    DragFrame(ClientOf(90, 90), ClientOf(220, 210));
    Play();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Form(kWorkForm).Visible());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(app_->Shell().debugTrace, 0);
    EXPECT_FALSE(Form(kForm3).Visible());
    EXPECT_EQ(app_->Ink().committedPointCount, committed);
    EXPECT_EQ(app_->Ink().penPointCount, pending);

    int waits = 0;
    WhenWaiting([&] {
        if (!Form(kWorkForm).Visible()) return;
        ++waits;
        EXPECT_FALSE(Form(kMainForm).RequestClose());
    });
    DragFrame(ClientOf(90, 90), ClientOf(220, 210));
    int code = -1;
    try {
        Play();
        app_->MainLoopPass();
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(code, kExitNormal);
}

// A recognition that fails in the trace is reported and ends the trace;
// the program's end during the trace's wait leaves nothing behind either.
TEST_F(DebugToolTest, AnAbandonedTraceLeavesNoFlagAndNoPreview) {
    SetUpEngine();
    const auto committed = app_->Ink().committedPointCount;
    rec_.Both(0, 0, 1, {-20, 0, 0.0});
    rec_.Both(0, 0, 2, {-20, 0, 0.0});
    boxes_.clear();
    TraceWithKeys("1 1 1 ");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, textpage::kEngineErrorTitle);
    EXPECT_NE(boxes_[0].text.find("-20"), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(app_->Shell().debugTrace, 0);
    EXPECT_FALSE(Form(kForm3).Visible());
    EXPECT_EQ(app_->Ink().committedPointCount, committed);

    engine::test::TwoSeparateStrokes(rec_);  // readable again
    bool traced = false;
    WhenWaiting([&] {
        if (!Form(kWorkForm).Visible()) return;
        traced = app_->Shell().debugTrace == 1 && Form(kForm3).Visible();
        rt_->End();
    });
    DragFrame(ClientOf(90, 90), ClientOf(220, 210));
    EXPECT_THROW(Play(), platform::Runtime::ProgramEnd);
    EXPECT_TRUE(traced);
    EXPECT_EQ(app_->Shell().debugTrace, 0);
    EXPECT_FALSE(Form(kForm3).Visible());
}

}  // namespace
}  // namespace inkmoor::shell::testing

namespace inkmoor::shell::testing {
namespace {

// The data tree as the program folder holds it, file by file with sizes.
std::map<std::string, std::uintmax_t> TreeSizes(const fs::path& root) {
    std::map<std::string, std::uintmax_t> sizes;
    for (const char* name : {"その他テーブル", "文字認識ライブラリ", "ニューラルネット", "手書き文字ﾃﾞｰﾀﾌｧｲﾙ"}) {
        if (!fs::exists(root / name)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / name))
            if (e.is_regular_file()) sizes[e.path().string()] = e.file_size();
    }
    return sizes;
}

class RealLibraryTest : public RegistrationTest {
protected:
    // The program folder gets its own copy of the build's data tree, which
    // the learning writes into.
    bool CopyDataTree() {
        const fs::path bin(INKMOOR_BIN_DIR);
        if (!fs::exists(bin / "その他テーブル")) return false;
        for (const char* name : {"その他テーブル", "文字認識ライブラリ", "ニューラルネット", "手書き文字ﾃﾞｰﾀﾌｧｲﾙ"}) {
            const fs::path link = fs::path(program_) / name;
            fs::remove(link);
            if (fs::exists(bin / name)) fs::copy(bin / name, link, fs::copy_options::recursive);
        }
        return true;
    }
    // One stroke that is no character: a zigzag, written with the mouse in
    // tablet input.
    void WriteZigzag() {
        Command("tablet");
        StrokeOnForm2({{100, 100}, {110, 140}, {120, 100}, {130, 140}, {140, 100}, {150, 140}, {160, 100},
                       {160, 120}, {100, 120}});
        Play();
    }
    std::uint16_t CodeAt(int col, int row) { return app_->Text().textGrid[col][row]; }
};

// A zigzag that the library reads as something else is registered under
// 〒 through the real learning call (engine switch 1: the segmentation
// library's entry); recognised again, it reads 〒, and so it does after a
// restart of the program on the same data tree. The build's data tree is
// never written.
TEST_F(RealLibraryTest, AMisreadCharacterIsReadRightOnceRegisteredAndAfterARestart) {
    if (!CopyDataTree()) GTEST_SKIP() << "no recognition data tree";
    const auto buildTree = TreeSizes(INKMOOR_BIN_DIR);
    const auto ourTreeBefore = TreeSizes(program_);
    const std::uint16_t postMark = 0x81A7;  // 〒
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    WriteZigzag();
    Command("recog");
    const std::uint16_t before = CodeAt(1, 1);
    EXPECT_NE(before, postMark);

    boxes_.clear();
    Command("entry");
    AnswerDialog("〒", true, 1);
    DragFrame({90, 90}, {170, 150});
    Play();
    ASSERT_EQ(dialogs_, 1);
    ASSERT_EQ(boxes_.size(), 1u) << "only the question, no failure";
    EXPECT_EQ(app_->Text().recogResult, 1);
    EXPECT_NE(TreeSizes(program_), ourTreeBefore) << "the pattern went into the data tree";

    const int caretCol = app_->Text().textCursorX / 16, caretRow = app_->Text().textCursorY / 16;
    Command("recog");  // the page again, from the caret
    EXPECT_EQ(CodeAt(caretCol, caretRow), postMark);

    app_.reset();
    pointer_.SetExhaustedHandler(nullptr);
    MakeApp();
    ASSERT_EQ(StartUp(), -1);
    WriteZigzag();
    Command("recog");
    EXPECT_EQ(CodeAt(1, 1), postMark);
    EXPECT_EQ(TreeSizes(INKMOOR_BIN_DIR), buildTree);
}

// With the engine switch at 0 the program learns through the recognition
// library itself, and the built-in engine reads the pattern.
TEST_F(RealLibraryTest, TheBuiltInEngineLearnsThroughTheRecognitionLibrary) {
    if (!CopyDataTree()) GTEST_SKIP() << "no recognition data tree";
    const std::uint16_t postMark = 0x81A7;
    PenScenario("open 1\n");
    MakeApp(0.0f);
    ASSERT_EQ(StartUp(), -1);
    WriteZigzag();
    Command("entry");
    AnswerDialog("〒", true, 1);
    DragFrame({90, 90}, {170, 150});
    Play();
    ASSERT_EQ(dialogs_, 1);
    EXPECT_EQ(app_->Text().recogResult, 1);
    Command("recog");
    EXPECT_EQ(CodeAt(1, 1), postMark);
}

}  // namespace
}  // namespace inkmoor::shell::testing

namespace inkmoor::shell::testing {
namespace {

// The Debug tool before any page was recognised: the engine has no page
// values yet (all 0), and the trace still runs to its end.
TEST_F(DebugToolTest, ATraceBeforeAnyRecognisedPage) {
    SetUpEngine(false);
    TraceWithKeys("2 2 2 2 ");
    // The trace ran to its end on whatever the engine made of the strokes.
    EXPECT_FALSE(shots_.empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(Form(kForm3).Visible());
    EXPECT_EQ(app_->Shell().debugTrace, 0);
}

}  // namespace
}  // namespace inkmoor::shell::testing
