/*
 * Starts a detached program, handing it a show state in an environment variable that
 * StartShowState reads in the started process.
 */
#include "platform/window/process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
constexpr const char* kShowStateVariable = "SCRIVAN_SHOW_STATE";
constexpr const char* kNoActivate = "noactivate";
}  // namespace

bool StartProgram(const std::string& path, ShowState state, std::string* reason) {
    QProcess process;
    process.setProgram(QFile::decodeName(path.c_str()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed for other states, since a process itself started with noactivate would otherwise
    // pass the variable on.
    if (state == ShowState::NoActivate)
        env.insert(kShowStateVariable, kNoActivate);
    else
        env.remove(kShowStateVariable);
    process.setProcessEnvironment(env);
    if (process.startDetached()) return true;
    if (reason) *reason = process.errorString().toStdString();
    return false;
}

ShowState StartShowState() {
    const char* s = std::getenv(kShowStateVariable);
    // Unset or any other text, even "NoActivate", gives Normal.
    return s && std::strcmp(s, kNoActivate) == 0 ? ShowState::NoActivate : ShowState::Normal;
}

}  // namespace platform
