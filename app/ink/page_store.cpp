#include "ink/page_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ink/ink.h"
#include "ink/paths.h"
#include "platform/sjis.h"

namespace inkmoor::ink {

std::string FourDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

std::string PrepareDeviceFolder(InkState& ink, const InkEnv& env, int n) {
    ink.deviceFolder = DeviceFolderPath(env.dataFolder, n);
    ink.pageNameBase = PageNameBase(ink, ink.deviceFolder);
    std::error_code ec;
    std::filesystem::create_directories(ink.deviceFolder, ec);
    if (ec || !std::filesystem::is_directory(ink.deviceFolder, ec))
        FileError(ink.deviceFolder + ": cannot make the device folder");
    return ink.deviceFolder;
}

std::string PageNameBase(const InkState& ink, const std::string& folder) {
    return folder + "/Page" + ink.dateYY + ink.dateMM + ink.dateDD + "-";
}

std::optional<std::string> PagePathOnDisk(const InkState& ink, int number) {
    return ink.pageNameBase + FourDigits(number) + ".dat";
}

PageSlot ExaminePageSlot(const std::string& nativePath, const std::string& bytes) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(nativePath, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return PageSlot::Taken;
    if (!std::filesystem::exists(st)) return PageSlot::Free;
    if (!std::filesystem::is_regular_file(st)) return PageSlot::Taken;
    const auto size = std::filesystem::file_size(nativePath, ec);
    if (ec || size != bytes.size()) return PageSlot::Taken;
    std::ifstream in(nativePath, std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), {});
    return in.bad() || held != bytes ? PageSlot::Taken : PageSlot::Same;
}

bool WriteNewPageFile(const std::string& nativePath, const std::string& bytes) {
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    if (!ok) ::unlink(nativePath.c_str());
    return ok;
}

void RefreshCategory(InkState& ink, InkEnv& env, int n) {
    ink.browserTab = static_cast<std::int16_t>(n);
    ink.categoryRows[n].clear();
    ink.browserRows.clear();
    IndexDeviceFolder(ink, env, n);
    SizePageIndex(ink);
    env.picture2.Show();
    if (ink.browserCategory == n + 1)
        ShowCategoryList(ink, env);
    else
        SwitchCategoryTab(ink, env, n);
}

}  // namespace inkmoor::ink
