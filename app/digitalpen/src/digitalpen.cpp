// libDigitalPen.so: our stand-in for the airpen's pen library. It plays the
// scenario file named by the environment variable DIGITALPEN_SCENARIO (the
// format is described in scenario.h); without the variable the pen reports
// itself as not connected (-12). The scenario is read anew by every
// DigitalPen_Open, so one process can play several scenarios in turn.
#include "DigitalPen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "scenario.h"

namespace {

constexpr std::int32_t kNotConnected = -12;
constexpr std::int32_t kNotUsable = -1;
constexpr std::int32_t kNoUsbLink = -2;

struct Pen {
    std::optional<digitalpen::Player> player;
    std::filesystem::path scenarioFolder;
    bool open = false;
    std::string lastError;
};

Pen& ThePen() {
    static Pen pen;
    return pen;
}

// A failure's reason: on standard error, and kept for DigitalPen_LastError.
void Failed(const std::string& reason) {
    std::fprintf(stderr, "DigitalPen: %s\n", reason.c_str());
    ThePen().lastError = reason;
}

}  // namespace

extern "C" {

int32_t DigitalPen_Open(int32_t /*window*/) {
    Pen& pen = ThePen();
    pen.open = false;
    pen.player.reset();
    pen.lastError.clear();
    const char* name = std::getenv("DIGITALPEN_SCENARIO");
    if (name == nullptr || *name == '\0') return kNotConnected;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        Failed(std::string(name) + ": cannot read the scenario");
        return kNotUsable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto scenario = digitalpen::ParseScenario(text.str(), &error);
    if (!scenario) {
        Failed(std::string(name) + ": " + error);
        return kNotUsable;
    }
    pen.scenarioFolder = std::filesystem::path(name).parent_path();
    pen.player.emplace(std::move(*scenario));
    const std::int32_t result = pen.player->NextOpenResult();
    pen.open = result == 1;
    return result;
}

int32_t DigitalPen_Close(void) {
    ThePen().open = false;
    return 1;
}

int32_t DigitalPen_GetData(int16_t* status, int16_t* x, int16_t* y) {
    Pen& pen = ThePen();
    if (!pen.open || status == nullptr || x == nullptr || y == nullptr) return 0;
    digitalpen::Sample s;
    if (pen.player->NextSample(&s) != 1) return 0;
    *status = s.status;
    *x = s.x;
    *y = s.y;
    return 1;
}

int32_t DigitalPen_UpLoad(void) {
    Pen& pen = ThePen();
    pen.lastError.clear();
    if (!pen.open) return kNoUsbLink;
    const auto t = pen.player->NextUpload();
    if (!t) return kNoUsbLink;
    if (t->result == 1) {
        std::filesystem::path from(t->file);
        if (from.is_relative()) from = pen.scenarioFolder / from;
        std::error_code ec;
        std::filesystem::copy_file(from, "temp@work", std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            Failed("upload of " + from.string() + ": " + ec.message());
            return kNotUsable;
        }
    }
    return t->result;
}

int32_t DigitalPen_Erase(void) {
    Pen& pen = ThePen();
    pen.lastError.clear();
    if (!pen.open) return kNoUsbLink;
    const auto t = pen.player->NextErase();
    return t ? t->result : kNoUsbLink;
}

const char* DigitalPen_LastError(void) { return ThePen().lastError.c_str(); }

}  // extern "C"
