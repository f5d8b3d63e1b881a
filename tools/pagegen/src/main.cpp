// pagegen: writes a handwritten page of a text as a page file.
//   pagegen --kanjivg ARCHIVE.zip --text TEXT.txt --out Page079999-0001.dat [--truth FILE] [--seed N]
// The text is UTF-8, one line of writing per line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pagegen/page_layout.h"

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

}  // namespace

int main(int argc, char** argv) {
    std::string archive, textPath, outPath, truthPath;
    pagegen::PageOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) break;
        if (a == "--kanjivg") archive = argv[++i];
        else if (a == "--text") textPath = argv[++i];
        else if (a == "--out") outPath = argv[++i];
        else if (a == "--truth") truthPath = argv[++i];
        else if (a == "--seed") options.seed = std::strtoull(argv[++i], nullptr, 10);
    }
    if (archive.empty() || textPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "usage: pagegen --kanjivg ARCHIVE.zip --text TEXT.txt --out PAGE.dat [--truth FILE] [--seed N]\n");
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
    const auto page = pagegen::LayOutPage(lines, corpus, options);
    for (const auto& p : page.problems) std::fprintf(stderr, "pagegen: %s: %s\n", textPath.c_str(), p.c_str());
    if (page.points.empty()) {
        std::fprintf(stderr, "pagegen: %s: nothing to write\n", textPath.c_str());
        return 1;
    }
    const auto bytes = pagegen::EncodePageFile(page.points);
    if (!WriteAtomically(outPath, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", outPath.c_str());
        return 1;
    }
    if (!truthPath.empty() && !WriteAtomically(truthPath, pagegen::EncodeGroundTruth(page))) {
        std::fprintf(stderr, "pagegen: %s: cannot write\n", truthPath.c_str());
        return 1;
    }
    return 0;
}
