// pagegen: writes a handwritten page of a text as a page file.
//   pagegen --kanjivg ARCHIVE.zip --text TEXT.txt --out Page079999-0001.dat [--truth FILE] [--seed N]
//           [--cell UNITS] [--map A B C D E F] [--scenario FILE] [--upload FILE] [--dnt FILE]
// The text is UTF-8, one line of writing per line. --cell sets the character
// size in device units (120); --map places the laid-out page (x, y) into a
// device's own frame as (A x + B y + C, D x + E y + F), for example shifted
// into the airpen's coordinates or turned a quarter for a sideways device.
// --scenario also writes the page as a pen scenario for the pen library
// stand-in (app/digitalpen): the pen ready, then every record as a sample,
// with a short pause after each stroke.
// --upload also writes the pen's memory as its library uploads it, each line
// of the text one page (an upload file for the stand-in's "upload" lines);
// --dnt writes the page as a TechNote ink file (*.DNT).
#include <cstdio>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pagegen/page_layout.h"
#include "pagegen/pen_files.h"

namespace {

bool WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// The affine placement of --map; false when a point leaves the 16-bit fields.
bool MapPoints(std::vector<PenPoint>& points, const std::array<double, 6>& m) {
    for (PenPoint& p : points) {
        const double x = std::round(m[0] * p.x + m[1] * p.y + m[2]);
        const double y = std::round(m[3] * p.x + m[4] * p.y + m[5]);
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return false;
        p.x = static_cast<std::int16_t>(x);
        p.y = static_cast<std::int16_t>(y);
    }
    return true;
}

std::string PenScenario(const std::vector<PenPoint>& points) {
    std::string out = "# written by pagegen: one sample per record, raw device units\nopen 1\nidle 3\n";
    for (const PenPoint& p : points) {
        out += "sample " + std::to_string(p.code) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        if (p.code == PenUp) out += "idle 3\n";
    }
    return out;
}

// The records of each line of the page, one page a line.
std::vector<std::vector<PenPoint>> PagesByLine(const pagegen::Page& page) {
    std::vector<std::vector<PenPoint>> pages;
    for (const auto& c : page.chars) {
        if (c.line >= static_cast<int>(pages.size())) pages.resize(static_cast<std::size_t>(c.line) + 1);
        auto& out = pages[static_cast<std::size_t>(c.line)];
        out.insert(out.end(), page.points.begin() + static_cast<std::ptrdiff_t>(c.firstRecord),
                   page.points.begin() + static_cast<std::ptrdiff_t>(c.endRecord));
    }
    std::erase_if(pages, [](const auto& p) { return p.empty(); });
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    std::string archive, textPath, outPath, truthPath, scenarioPath, uploadPath, dntPath;
    pagegen::PageOptions options;
    std::array<double, 6> map = {1, 0, 0, 0, 1, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--map" && i + 6 < argc) {
            for (double& v : map) v = std::strtod(argv[++i], nullptr);
            continue;
        }
        if (i + 1 >= argc) break;
        if (a == "--kanjivg") archive = argv[++i];
        else if (a == "--text") textPath = argv[++i];
        else if (a == "--out") outPath = argv[++i];
        else if (a == "--truth") truthPath = argv[++i];
        else if (a == "--scenario") scenarioPath = argv[++i];
        else if (a == "--upload") uploadPath = argv[++i];
        else if (a == "--dnt") dntPath = argv[++i];
        else if (a == "--seed") options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--cell") options.cell = std::strtod(argv[++i], nullptr);
    }
    if (archive.empty() || textPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "usage: pagegen --kanjivg ARCHIVE.zip --text TEXT.txt --out PAGE.dat [--truth FILE] [--seed N] [--cell UNITS] [--map A B C D E F] [--scenario FILE] [--upload FILE] [--dnt FILE]\n");
        return 2;
    }
    std::ifstream in(textPath);
    if (!in) {
        std::fprintf(stderr, "pagegen: %s: cannot open the text\n", textPath.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    kanjivg::Corpus corpus;
    std::string error;
    if (!kanjivg::LoadCorpus(archive, &corpus, &error)) {
        std::fprintf(stderr, "pagegen: %s\n", error.c_str());
        return 1;
    }
    auto page = pagegen::LayOutPage(lines, corpus, options);
    for (const auto& p : page.problems) std::fprintf(stderr, "pagegen: %s: %s\n", textPath.c_str(), p.c_str());
    if (page.points.empty()) {
        std::fprintf(stderr, "pagegen: %s: nothing to write\n", textPath.c_str());
        return 1;
    }
    if (!MapPoints(page.points, map)) {
        std::fprintf(stderr, "pagegen: %s: the placed page leaves the coordinates of a page file\n", textPath.c_str());
        return 1;
    }
    const auto bytes = pagegen::EncodePageFile(page.points);
    if (!WriteAtomically(outPath, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", outPath.c_str());
        return 1;
    }
    if (!scenarioPath.empty() && !WriteAtomically(scenarioPath, PenScenario(page.points))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", scenarioPath.c_str());
        return 1;
    }
    if (!uploadPath.empty() && !WriteAtomically(uploadPath, pagegen::EncodeUploadFile(PagesByLine(page)))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", uploadPath.c_str());
        return 1;
    }
    if (!dntPath.empty()) {
        const auto ink = pagegen::EncodeInkFile(page.points);
        if (!ink) {
            std::fprintf(stderr, "pagegen: %s: the page leaves the ink file's 14-bit coordinates\n", textPath.c_str());
            return 1;
        }
        if (!WriteAtomically(dntPath, *ink)) {
            std::fprintf(stderr, "pagegen: %s: cannot write\n", dntPath.c_str());
            return 1;
        }
    }
    if (!truthPath.empty() && !WriteAtomically(truthPath, pagegen::EncodeGroundTruth(page))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", truthPath.c_str());
        return 1;
    }
    return 0;
}
