// An InkEnv around offscreen forms, temporary program and data folders, a
// scripted pointer and recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ink/ink.h"
#include "ink/ink_line.h"
#include "platform/sjis.h"
#include "platform/window/message_box.h"

// PenPoint is the libraries' record in the global namespace.
inline bool operator==(const PenPoint& a, const PenPoint& b) { return a.code == b.code && a.x == b.x && a.y == b.y; }
// googletest finds this by the type's own namespace and prints a failed comparison as {code,x,y}
// instead of raw bytes.
inline std::ostream& operator<<(std::ostream& o, const PenPoint& p) {
    return o << "{" << p.code << "," << p.x << "," << p.y << "}";
}

namespace inkmoor::ink::testing {

namespace fs = std::filesystem;

// The application that test_main.cpp made.
inline QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// Bytes of a page file: (code, x, y) records, little-endian int16.
inline std::string PageBytes(const std::vector<PenPoint>& points) {
    // Six bytes a record, the low byte of each word first: {1, 261, 255} becomes 01 00 05 01 FF
    // 00, since 261 is 0x0105.
    std::string b;
    for (const PenPoint& p : points)
        for (std::int16_t v : {p.code, p.x, p.y}) {
            // The cast to uint16 comes before the mask and the shift, so a negative coordinate
            // keeps its two's complement bytes: -2 gives FE FF.
            b.push_back(static_cast<char>(static_cast<std::uint16_t>(v) & 0xFF));
            b.push_back(static_cast<char>(static_cast<std::uint16_t>(v) >> 8));
        }
    return b;
}

// The inverse of PageBytes. A file that cannot be opened reads as no records, the same as an empty
// one.
inline std::vector<PenPoint> ReadRecords(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    std::vector<PenPoint> out;
    // Only whole records count: of 32 bytes the first 30 give five records and the last two are
    // ignored, so a test that cares about the exact length must check the file size as well.
    for (std::size_t i = 0; i + 6 <= b.size(); i += 6) {
        auto word = [&](std::size_t k) {
            // Each byte goes through uint8 first; a plain char of 0x80 or more may be negative,
            // and its sign bits would then overwrite the high byte in the OR.
            return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[k]) | (static_cast<std::uint8_t>(b[k + 1]) << 8));
        };
        out.push_back({word(i), word(i + 2), word(i + 4)});
    }
    return out;
}

// Every file of a folder with its bytes, by name.
inline std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Two snapshots compare equal only if the names and all the bytes agree, which is how a test
    // shows that a refused import left the folder alone.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return files;
}

// Makes missing parent folders and replaces a file already there. The stream is a temporary, so it
// is closed, and its bytes handed over, before the function returns.
inline void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files 1..count of a folder, named by the printf pattern `name` (one int),
// each holding `bytes`.
inline void WriteNumberedFiles(const fs::path& folder, const char* name, int count, const std::string& bytes) {
    for (int k = 1; k <= count; ++k) {
        char file[64];
        std::snprintf(file, sizeof file, name, k);
        WriteFile(folder / file, bytes);
    }
}


// Each test gets a fresh fixture: the constructor builds the whole environment and an open work
// file, the destructor takes them down. Tests then call the ink functions with ink_ and *env_ and
// look at the state, the canvases, boxes_ and the files on disk.
class InkFixture : public ::testing::Test {
protected:
    InkFixture() {
        // The process id keeps test programs running side by side apart, and counter_ the fixtures
        // within one program. The remove_all clears what an earlier process with the same id may
        // have left.
        root_ = fs::temp_directory_path() /
                ("ink_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "exe");
        fs::create_directories(root_ / "Scrivan");
        dataFolder_ = (root_ / "Scrivan").string();
        exeFolder_ = (root_ / "exe").string() + "/";
        runtime_.SetPointer(&pointer_);
        // A loop that outlives its script would wait for ever: end the test.
        pointer_.SetExhaustedHandler([] { throw std::runtime_error("the pointer script ran out"); });
        bitmaps_[kBitmapPageSample] = platform::Surface(80, 80, platform::Rgb(1, 2, 3));
        bitmaps_[kBitmapViewBackground] = platform::Surface(600, 400, platform::Rgb(9, 9, 9));
        // The forms must be loaded before FormNamed looks them up further down the same list.
        // Braces guarantee evaluation from left to right; a call with parentheses would not.
        env_ = std::make_unique<InkEnv>(InkEnv{runtime_, Load("MAINFORM", {Picture("PICTURE2", QRect(40, 0, 240, 500))}),
                                               Load("FORM2", {Picture("PICTURE3", QRect(0, 0, 600, 28))}), Load("FORM5", {}),
                                               Load("FORM7", {}), Load("FORM8", {}), Load("MES_BOX", {}),
                                               runtime_.FormNamed("MAINFORM").ControlNamed("PICTURE2"),
                                               runtime_.FormNamed("FORM2").ControlNamed("PICTURE3"), bitmaps_,
                                               commandWord_, msgAnswer_, libResult_, msgText_, msgTitle_, infoLine1_,
                                               infoLine2_, dataFolder_, exeFolder_, engineSwitch_, pen_, {}});
        InitKindTables(ink_, 1024, 768);
        // The same 600 x 428 that Load gives each form as its client area; change them together.
        ink_.viewClientWidth = 600;
        ink_.viewClientHeight = 428;
        // A fixed day, so the names of new pages can be foretold: the import tests expect
        // Page260601-0001.dat.
        platform::LocalTime today{};
        today.year = 2026;
        today.month = 6;
        today.day = 1;
        SetPageDate(ink_, today);
        for (const char* f : {"airpen", "Technote", "Tablet", "airpen\xe3\x82\xbf\xe3\x83\x96\xe3\x83\xac\xe3\x83\x83\xe3\x83\x88"})
            fs::create_directories(root_ / "Scrivan" / f);
        // Needs both the exe folder and env_, from which the path is taken, so it comes after
        // them.
        ink_.workFile.Create(WorkFilePath(*env_));
        // Records the title only and answers Ok. The responder found before is kept for the
        // destructor; a test may set its own without saving this one, as the destructor restores
        // the earlier one anyway.
        previousResponder_ = platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& r) {
            boxes_.push_back(r.title);
            return platform::MsgAnswer::Ok;
        });
    }
    // The responder set above captures this, so it must be replaced before the fixture is gone.
    // The work file is closed before its folder is deleted.
    ~InkFixture() override {
        platform::SetMessageBoxResponder(previousResponder_);
        ink_.workFile.Close();
        fs::remove_all(root_);
    }

    static platform::ControlSpec Picture(const char* name, QRect rect) {
        platform::ControlSpec c;
        c.name = name;
        c.rect = rect;
        return c;
    }
    platform::Form& Load(const char* name, std::vector<platform::ControlSpec> controls) {
        platform::FormSpec spec;
        spec.name = name;
        spec.outer = QSize(608, 460);
        spec.client = QSize(600, 428);
        spec.canvas = QSize(600, 428);
        spec.controls = std::move(controls);
        return runtime_.LoadForm(spec);
    }

    // Counts from 0, while browserCategory and OpenFromBrowser count from 1: DeviceFolder(2) is
    // Tablet, category 3. The names must match, byte for byte, the folders made in the
    // constructor; n must be 0 to 3.
    fs::path DeviceFolder(int n) const {
        static const char* names[] = {"airpen", "Technote", "Tablet",
                                      "airpen\xe3\x82\xbf\xe3\x83\x96\xe3\x83\xac\xe3\x83\x83\xe3\x83\x88"};
        return root_ / "Scrivan" / names[n];
    }
    fs::path WorkFileOnDisk() const { return root_ / "exe" / "$$tempairAtab"; }
    platform::Form& Form2() { return env_->form2; }
    platform::WindowHandle Form2Handle() { return env_->form2.Handle(); }

    // Replays points through the stroke buffer as a page replay does.
    void Replay(const std::vector<PenPoint>& points) {
        ink_.pageWords.clear();
        for (const PenPoint& p : points) ink_.pageWords.insert(ink_.pageWords.end(), {p.code, p.x, p.y});
        // The count is taken before the padding: three points give pageWordCount 9 in a vector of
        // 19 words, the last ten being zero and not part of the page.
        ink_.pageWordCount = static_cast<std::int32_t>(ink_.pageWords.size());
        ink_.pageWords.resize(ink_.pageWords.size() + 10, 0);
        ink_.replayPosition = 0;
        ReplayPageRecords(ink_, *env_);
    }
    // Opens the page named `row` from the page browser's list of `category`
    // (1 airpen .. 4 airpen tablet), the index built afresh.
    void OpenFromBrowser(int category, const std::string& row) {
        // The index is built first, then its result is overridden with a one-row list, so that
        // selection 0 is the page itself and not a date row as in a real list. No pointer script
        // is needed.
        BuildPageIndex(ink_, *env_);
        ink_.browserCategory = static_cast<std::int16_t>(category);
        ink_.browserRows = {row};
        ink_.listSelection = 0;
        OpenPageFile(ink_, *env_);
    }
    std::vector<PenPoint> Records(const std::vector<PenPoint>& array) const {
        // Only the first penPointCount entries are valid. A dropped stroke just sets the count
        // back, so older records may still lie beyond it.
        return {array.begin(), array.begin() + ink_.penPointCount};
    }

    static inline int counter_ = 0;
    QApplication& app_ = App();  // before the runtime
    fs::path root_;
    platform::Runtime runtime_;
    platform::ScriptedPointer pointer_;
    // Sized in full at once, so that any kBitmap index below kBitmapCount can be assigned
    // directly.
    std::vector<platform::Surface> bitmaps_ = std::vector<platform::Surface>(kBitmapCount);
    std::string commandWord_, msgText_, msgTitle_, infoLine1_, infoLine2_, dataFolder_, exeFolder_;
    std::uint8_t msgAnswer_ = 0;
    std::int32_t libResult_ = 0;
    float engineSwitch_ = 1.0f;
    PenLibrary pen_;
    // Made in the constructor body, since it needs the loaded forms. Declared after the members it
    // is built from, it is destroyed before them.
    std::unique_ptr<InkEnv> env_;
    InkState ink_;
    // Titles in the order shown. It grows through the whole test, so a test clears it before a
    // step whose boxes it wants to see alone.
    std::vector<std::string> boxes_;
    platform::MessageBoxResponder previousResponder_;
};

}  // namespace inkmoor::ink::testing
