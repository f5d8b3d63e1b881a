// scrivan-bench: recognition speed, memory and accuracy side by side with
// the peer recogniser zinnia.
//
//   scrivan-bench chars --kanjivg ZIP [--count N] --out FILE
//       the characters of the comparison (all, or every total/N-th), one a line
//   scrivan-bench train-file --kanjivg ZIP --chars FILE [--part I/N] --out FILE
//       zinnia's training file: the data tree's training variants of those
//       characters; part I of N trains only every N-th character (see samples.h)
//   scrivan-bench single --data DIR --set NAME=FILE... [--chars FILE] [--same-data DIR]
//                        [--tegaki MODEL] [--retrained MODEL] [--cpu N] [--markdown FILE] [--summary FILE]
//       single characters: top-1, top-10 and characters per second of each
//       recogniser on each held-out set, the speed ratio measured pair by pair;
//       --same-data: a tree trained on exactly zinnia's characters, also measured
//   scrivan-bench dump --data DIR --set NAME=FILE...
//       every result in full, to compare two builds of the library exactly
//   scrivan-bench open --data DIR [--repeat N] [--markdown FILE]
//       opening the library on a data tree: time and peak resident memory,
//       each open in a fresh process
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "databuild/training.h"
#include "samples.h"
#include "run_process.h"
#include "table.h"
#include "zinnia_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Format;

struct Args {
    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> sets;  // --set NAME=FILE, in order
    bool bad = false;
    std::string get(const std::string& key, const std::string& fallback = "") const {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

Args Parse(int argc, char** argv, int from) {
    Args a;
    for (int i = from; i < argc; ++i) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) {
            a.bad = true;
            break;
        }
        const std::string value = argv[++i];
        if (key == "--set") {
            const auto eq = value.find('=');
            if (eq == std::string::npos) a.bad = true;
            else a.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            a.values[key.substr(2)] = value;
        }
    }
    return a;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: scrivan-bench chars --kanjivg ZIP [--count N] --out FILE\n"
                 "       scrivan-bench train-file --kanjivg ZIP --chars FILE [--part I/N] --out FILE\n"
                 "       scrivan-bench single --data DIR --set NAME=FILE... [--chars FILE] [--same-data DIR]\n"
                 "                            [--tegaki MODEL] [--retrained MODEL] [--cpu N] [--markdown FILE] [--summary FILE]\n"
                 "       scrivan-bench open --data DIR [--repeat N] [--markdown FILE]\n");
    return 2;
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool ReadCharList(const std::string& path, std::set<std::string>& out) {
    std::vector<std::string> list;
    if (!databuild::ReadCharacterList(path, list)) return false;
    out.insert(list.begin(), list.end());
    return true;
}

// ---- chars, train-file ---------------------------------------------------------

int Chars(const Args& a) {
    if (a.get("kanjivg").empty() || a.get("out").empty()) return Usage();
    std::string error;
    const auto chars = bench::TrainingCharacters(a.get("kanjivg"), std::atoi(a.get("count", "0").c_str()), error);
    if (chars.empty()) {
        std::fprintf(stderr, "scrivan-bench: %s\n", error.empty() ? "no characters" : error.c_str());
        return 1;
    }
    std::ofstream out(a.get("out"), std::ios::trunc);
    for (const auto& c : chars) out << c << '\n';
    if (!out) {
        std::fprintf(stderr, "scrivan-bench: %s: cannot write\n", a.get("out").c_str());
        return 1;
    }
    std::fprintf(stderr, "scrivan-bench: %zu characters\n", chars.size());
    return 0;
}

int TrainFile(const Args& a) {
    std::vector<std::string> chars;
    if (a.get("kanjivg").empty() || a.get("out").empty() || !databuild::ReadCharacterList(a.get("chars"), chars)) return Usage();
    int part = 0, parts = 1;
    if (!a.get("part").empty() && (std::sscanf(a.get("part").c_str(), "%d/%d", &part, &parts) != 2 || parts < 1 ||
                                   part < 0 || part >= parts))
        return Usage();
    std::ofstream out(a.get("out"), std::ios::trunc);
    std::string error;
    const long records = bench::WriteZinniaTrainingFile(a.get("kanjivg"), chars, part, parts, out, error);
    if (records < 0) {
        std::fprintf(stderr, "scrivan-bench: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "scrivan-bench: %ld training records of %zu characters\n", records, chars.size());
    return 0;
}

// ---- single ----------------------------------------------------------------------

struct Score {
    long n = 0, top1 = 0, top10 = 0;
    double seconds = 0;
    void add(int rank, double s) {
        ++n;
        top1 += rank == 0;
        top10 += rank >= 0 && rank < 10;
        seconds += s;
    }
    double pct1() const { return n ? 100.0 * static_cast<double>(top1) / static_cast<double>(n) : 0; }
    double pct10() const { return n ? 100.0 * static_cast<double>(top10) / static_cast<double>(n) : 0; }
    double rate() const { return seconds > 0 ? static_cast<double>(n) / seconds : 0; }
};

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Rank of the sample's code among our candidates; -1 when absent.
int OurRank(int result, const Candidate* cand, std::uint16_t code) {
    if (result != SCRIVAN_OK) return -1;
    for (int k = 0; k < 10; ++k) {
        const auto got = static_cast<std::uint16_t>(static_cast<std::uint8_t>(cand[k].text[0]) << 8 |
                                                   static_cast<std::uint8_t>(cand[k].text[1]));
        if (got == code) return k;
    }
    return -1;
}

int ZinniaRank(const std::vector<std::string>& best, const std::string& utf8) {
    for (size_t k = 0; k < best.size() && k < 10; ++k)
        if (best[k] == utf8) return static_cast<int>(k);
    return -1;
}

void PinToCpu(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("scrivan-bench: sched_setaffinity");
}

int Single(const Args& a) {
    if (a.get("data").empty() || a.sets.empty()) return Usage();
    PinToCpu(std::atoi(a.get("cpu", "0").c_str()));
    std::set<std::string> only;
    if (!a.get("chars").empty() && !ReadCharList(a.get("chars"), only)) {
        std::fprintf(stderr, "scrivan-bench: %s: cannot read\n", a.get("chars").c_str());
        return 1;
    }
    // Our recognisers: the data tree and, when given, a tree trained on
    // exactly the characters zinnia was retrained on (like for like: the
    // same characters, the same training variants). The library holds one
    // tree at a time, so each set is run once per tree, every sample through
    // the peers in turn each time, and each speed ratio compares one run.
    struct Ours {
        std::string name, data;
    };
    std::vector<Ours> ours = {{"ours", WithSlash(a.get("data"))}};
    if (!a.get("same-data").empty()) ours.push_back({"ours, same characters", WithSlash(a.get("same-data"))});
    struct Peer {
        std::string name;
        bench::ZinniaModel model;
        bool ok = false;
    };
    Peer peers[2];
    peers[0].name = "zinnia retrained";
    peers[1].name = "zinnia tegaki";
    const std::string modelPaths[2] = {a.get("retrained"), a.get("tegaki")};
    for (int p = 0; p < 2; ++p) {
        if (modelPaths[p].empty()) continue;
        peers[p].ok = peers[p].model.open(modelPaths[p]);
        if (!peers[p].ok) std::fprintf(stderr, "scrivan-bench: %s left out: %s\n", peers[p].name.c_str(), peers[p].model.error().c_str());
    }

    std::vector<std::string> columns = {"set", "recogniser", "n", "top-1 %", "top-10 %", "chars/s"};
    for (const auto& o : ours) columns.push_back(o.name + " / this (speed)");
    bench::Table table("Single characters" + std::string(only.empty() ? "" : Format(" (%zu characters)", only.size())),
                       columns);
    std::string summary;
    std::vector<std::string> best;
    for (const auto& set : a.sets) {
        // Plain references, not a structured binding: the row lambda below
        // captures the name, which clang refuses for a binding.
        const std::string& name = set.first;
        const std::string& path = set.second;
        std::vector<bench::Sample> samples;
        long skipped = 0;
        std::string error;
        if (!bench::LoadSampleSet(path, only, samples, skipped, error)) {
            std::fprintf(stderr, "scrivan-bench: %s\n", error.c_str());
            return 1;
        }
        std::vector<bench::ZinniaInput> inputs;
        inputs.reserve(samples.size());
        for (const auto& s : samples) inputs.emplace_back(bench::ToCanvas(s.points, databuild::kTrainBox));

        std::vector<Score> ourScores(ours.size());
        std::vector<std::array<double, 2>> peerSeconds(ours.size(), {0.0, 0.0});
        Score theirs[2];
        for (size_t o = 0; o < ours.size(); ++o) {
            if (int r = Scrivan_Library_Open(ours[o].data.c_str()); r != SCRIVAN_OK) {
                std::fprintf(stderr, "scrivan-bench: cannot open the recognition data under %s (result %d)\n",
                             ours[o].data.c_str(), r);
                return 1;
            }
            // A short warm-up of every recogniser, then each sample through
            // all of them in turn, so that the ratios compare the same moments.
            Candidate cand[20];
            for (size_t i = 0; i < std::min<size_t>(samples.size(), 50); ++i) {
                std::memset(cand, 0, sizeof cand);
                Scrivan_Pattern_Recognition(static_cast<int>(samples[i].points.size()), samples[i].points.data(), cand);
                for (auto& peer : peers)
                    if (peer.ok) peer.model.classifyOnly(inputs[i], 10);
            }
            for (size_t i = 0; i < samples.size(); ++i) {
                const auto& s = samples[i];
                std::memset(cand, 0, sizeof cand);
                auto t0 = Clock::now();
                const int r = Scrivan_Pattern_Recognition(static_cast<int>(s.points.size()), s.points.data(), cand);
                ourScores[o].add(OurRank(r, cand, s.code), Since(t0));
                for (int p = 0; p < 2; ++p) {
                    if (!peers[p].ok) continue;
                    t0 = Clock::now();
                    peers[p].model.classify(inputs[i], 10, best);
                    const double seconds = Since(t0);
                    peerSeconds[o][static_cast<size_t>(p)] += seconds;
                    if (o == 0) theirs[p].add(ZinniaRank(best, s.utf8), seconds);
                }
            }
            Scrivan_Library_Close();
        }
        auto row = [&](const std::string& who, const Score& sc, std::vector<std::string> ratios) {
            std::vector<std::string> cells = {name, who, Format("%ld", sc.n), Format("%.2f", sc.pct1()),
                                              Format("%.2f", sc.pct10()), Format("%.0f", sc.rate())};
            ratios.resize(ours.size());
            cells.insert(cells.end(), ratios.begin(), ratios.end());
            table.add(cells);
        };
        for (size_t o = 0; o < ours.size(); ++o) row(ours[o].name, ourScores[o], {});
        for (int p = 0; p < 2; ++p) {
            if (!peers[p].ok) continue;
            std::vector<std::string> ratios;
            for (size_t o = 0; o < ours.size(); ++o)
                ratios.push_back(Format("%.1f", peerSeconds[o][static_cast<size_t>(p)] / std::max(ourScores[o].seconds, 1e-12)));
            row(peers[p].name, theirs[p], ratios);
        }
        // The summary compares the like-for-like recogniser when there is one.
        const size_t like = ours.size() - 1;
        if (name == "mild")
            summary = Format("ratio=%.1f top1_ours=%.2f top1_zinnia=%.2f",
                             peers[0].ok ? peerSeconds[like][0] / std::max(ourScores[like].seconds, 1e-12) : 0.0,
                             ourScores[like].pct1(), theirs[0].pct1());
        if (skipped) table.note(Format("%s: %ld lines without a Shift-JIS character left out", name.c_str(), skipped));
    }
    table.note("Times are the recognition calls alone (the input is prepared beforehand), one core, each sample through "
               "every recogniser in turn; zinnia returns its 10 best.");
    if (ours.size() > 1)
        table.note("\"ours\" is the delivered data tree (every character); \"ours, same characters\" a tree built the same "
                   "way from exactly the characters and training variants zinnia was retrained on. The last line compares "
                   "that one with the retrained zinnia.");
    if (!table.emit(a.get("markdown"))) std::fprintf(stderr, "scrivan-bench: cannot write %s\n", a.get("markdown").c_str());
    if (!a.get("summary").empty() && !summary.empty()) {
        std::ofstream out(a.get("summary"), std::ios::trunc);
        out << summary << '\n';
    }
    if (!summary.empty()) std::printf("%s\n", summary.c_str());
    return 0;
}

// ---- dump ------------------------------------------------------------------------

// Every result in full, one sample a line, to compare two builds of the
// library on the same data exactly.
int Dump(const Args& a) {
    if (a.get("data").empty() || a.sets.empty()) return Usage();
    const std::string data = WithSlash(a.get("data"));
    if (Scrivan_Library_Open(data.c_str()) != SCRIVAN_OK) return 1;
    for (const auto& [name, path] : a.sets) {
        std::vector<bench::Sample> samples;
        long skipped = 0;
        std::string error;
        if (!bench::LoadSampleSet(path, {}, samples, skipped, error)) return 1;
        for (const auto& s : samples) {
            Candidate cand[20];
            std::memset(cand, 0, sizeof cand);
            const int r = Scrivan_Pattern_Recognition(static_cast<int>(s.points.size()), s.points.data(), cand);
            std::printf("%s %s %d", name.c_str(), s.utf8.c_str(), r);
            for (int k = 0; k < 10; ++k)
                std::printf(" %02x%02x:%.17g", static_cast<unsigned char>(cand[k].text[0]),
                            static_cast<unsigned char>(cand[k].text[1]), cand[k].measure);
            std::printf("\n");
        }
    }
    Scrivan_Library_Close();
    return 0;
}

// ---- open --------------------------------------------------------------------------

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// One open in this process: prints "<ms> <peak kB before> <peak kB after>".
int OpenOnce(const Args& a) {
    const std::string data = WithSlash(a.get("data"));
    const long before = StatusKb("VmHWM");
    const auto t0 = Clock::now();
    const int r = Scrivan_Library_Open(data.c_str());
    const double ms = 1000.0 * Since(t0);
    const long after = StatusKb("VmHWM");
    if (r != SCRIVAN_OK) {
        std::fprintf(stderr, "scrivan-bench: open of %s failed with %d\n", data.c_str(), r);
        return 1;
    }
    Scrivan_Library_Close();
    std::printf("%.3f %ld %ld\n", ms, before, after);
    return 0;
}

int Open(const Args& a, const char* self) {
    if (a.get("data").empty()) return Usage();
    const int repeat = std::max(1, std::atoi(a.get("repeat", "5").c_str()));
    std::vector<double> times;
    long before = 0, after = 0;
    for (int i = 0; i < repeat; ++i) {
        std::string text;
        if (!bench::RunAndRead(self, {"scrivan-bench", "open-once", "--data", a.get("data")}, nullptr, text)) {
            std::fprintf(stderr, "scrivan-bench: the open did not succeed\n");
            return 1;
        }
        double ms = 0;
        long b = 0, e = 0;
        if (std::sscanf(text.c_str(), "%lf %ld %ld", &ms, &b, &e) != 3) return 1;
        times.push_back(ms);
        before = std::max(before, b);
        after = std::max(after, e);
    }
    std::sort(times.begin(), times.end());
    bench::Table table("Library open on the data tree", {"measure", "value"});
    table.add({"open time, median of " + std::to_string(repeat) + " fresh processes", Format("%.1f ms", times[times.size() / 2])});
    table.add({"open time, slowest", Format("%.1f ms", times.back())});
    table.add({"peak resident memory of the process after the open", Format("%.1f MB", after / 1024.0)});
    table.add({"of which the open added", Format("%.1f MB", (after - before) / 1024.0)});
    table.note("Data files in the page cache (warm); peak resident memory is the process's VmHWM.");
    table.emit(a.get("markdown"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const Args a = Parse(argc, argv, 2);
    if (a.bad) return Usage();
    if (command == "chars") return Chars(a);
    if (command == "train-file") return TrainFile(a);
    if (command == "single") return Single(a);
    if (command == "dump") return Dump(a);
    if (command == "open") return Open(a, "/proc/self/exe");
    if (command == "open-once") return OpenOnce(a);
    return Usage();
}
