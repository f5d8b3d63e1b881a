// inkmoor-bench-startup: how long inkmoor takes from its launch until both
// windows are shown and the main loop runs, and how much processor time it
// uses while it waits for input. Each run is a fresh process that runs the
// application exactly as the program does (offscreen, the given program
// folder, a temporary data folder and work folder), so the time includes
// process start, library loading and the data tree's open.
//
//   inkmoor-bench-startup --program DIR [--repeat N] [--idle-seconds S] [--markdown FILE]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/message_box.h"
#include "shell/app.h"
#include "run_process.h"
#include "table.h"

extern char** environ;

namespace {

using bench::Format;
namespace fs = std::filesystem;

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One run in this process: start-up, then the idle main loop for a while,
// then a close request. Prints "ready_ns idle_cpu_ms exit".
int RunOnce(int argc, char** argv, const std::string& program, const std::string& root, double idleSeconds) {
    QApplication application(argc, argv);
    platform::Runtime runtime;
    // Without a pen the program asks whether to go on with the mouse: yes.
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return platform::MsgAnswer::Yes; });
    inkmoor::shell::AppOptions options;
    options.folders = {program, root + "/work/", root + "/data/Scrivan"};
    inkmoor::shell::App app(runtime, options);
    long long ready = 0;
    double cpuAtReady = 0, cpuAtEnd = 0;
    int code = 0;
    try {
        app.Startup();
        app.MainLoopPass();
        ready = NowNs();
        cpuAtReady = CpuMs();
        QTimer::singleShot(static_cast<int>(idleSeconds * 1000), [&] {
            cpuAtEnd = CpuMs();
            app.FormAt(inkmoor::shell::kMainForm).RequestClose();
        });
        for (;;) app.MainLoopPass();
    } catch (const inkmoor::shell::ProgramExit& e) {
        code = e.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "inkmoor-bench-startup: %s\n", e.what());
        code = 1;
    }
    std::printf("%lld %.3f %d\n", ready, cpuAtEnd - cpuAtReady, code);
    return code;
}

struct Sample {
    double startupMs;
    double idleCpuMs;
};

bool Spawn(char* self, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, Sample& out) {
    std::vector<std::string> argv{self};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const long long launched = NowNs();
    std::string text;
    if (!bench::RunAndRead(self, argv, envp.data(), text)) return false;
    long long ready = 0;
    double cpu = 0;
    int code = 1;
    if (std::sscanf(text.c_str(), "%lld %lf %d", &ready, &cpu, &code) != 3 || code != 0) return false;
    out = {(ready - launched) / 1e6, cpu};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program, markdown, mode;
    int repeat = 7;
    double idleSeconds = 2.0;
    std::string root;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--program") program = v;
        else if (k == "--repeat") repeat = std::max(1, std::atoi(v.c_str()));
        else if (k == "--idle-seconds") idleSeconds = std::atof(v.c_str());
        else if (k == "--markdown") markdown = v;
        else if (k == "--once") root = v;
    }
    if (program.empty()) {
        std::fprintf(stderr, "usage: inkmoor-bench-startup --program DIR [--repeat N] [--idle-seconds S] [--markdown FILE]\n");
        return 2;
    }
    if (program.back() != '/') program += '/';
    if (!root.empty()) return RunOnce(argc, argv, program, root, idleSeconds);

    char pattern[] = "/tmp/inkmoor-bench-XXXXXX";
    const std::string tmp = ::mkdtemp(pattern);
    fs::create_directories(tmp + "/work");
    const std::string scenario = tmp + "/pen.scenario";
    std::ofstream(scenario) << "open 1\n";
    struct Setting {
        const char* name;
        std::vector<std::string> env;
    };
    const Setting settings[] = {{"pen ready (polled)", {"DIGITALPEN_SCENARIO=" + scenario}},
                                {"no pen (mouse only)", {"DIGITALPEN_SCENARIO="}}};
    bench::Table table("inkmoor start-up and idle", {"pen", "launch to windows shown and main loop running, median",
                                                      "slowest", "processor time while idle"});
    const std::vector<std::string> args = {"--program", program, "--once", tmp, "--idle-seconds",
                                           Format("%.3f", idleSeconds)};
    for (const Setting& s : settings) {
        std::vector<std::string> env = s.env;
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        Sample warm{};
        if (!Spawn(argv[0], args, env, warm)) {  // page cache
            std::fprintf(stderr, "inkmoor-bench-startup: the start-up did not succeed\n");
            return 1;
        }
        std::vector<double> times, cpus;
        for (int r = 0; r < repeat; ++r) {
            Sample sample{};
            if (!Spawn(argv[0], args, env, sample)) return 1;
            times.push_back(sample.startupMs);
            cpus.push_back(sample.idleCpuMs);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpus.begin(), cpus.end());
        table.add({s.name, Format("%.0f ms", times[times.size() / 2]), Format("%.0f ms", times.back()),
                   Format("%.1f ms in %.1f s (median)", cpus[cpus.size() / 2], idleSeconds)});
    }
    table.note(Format("%d fresh processes per row, offscreen, program folder %s, data tree in the page cache; goal: under 500 ms and no processor time while idle.",
                      repeat, program.c_str()));
    fs::remove_all(tmp);
    table.emit(markdown);
    return 0;
}
