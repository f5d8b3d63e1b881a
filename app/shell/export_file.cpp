#include "shell/export_file.h"

#include <QFile>
#include <QSaveFile>
#include <utility>

namespace inkmoor::shell {

ExportWriteError::ExportWriteError(std::string path, std::string reason)
    : platform::RuntimeError(platform::error::kPathFileAccess, "cannot write " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    // The bytes go to a new file beside the old one, which takes its place
    // once they are all written. In a folder where no new file can be made,
    // an existing file that may be written is written in place.
    QSaveFile file(QFile::decodeName(path.c_str()));
    file.setDirectWriteFallback(true);
    auto fail = [&] { throw ExportWriteError(path, file.errorString().toStdString()); };
    if (!file.open(QIODevice::WriteOnly)) fail();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) fail();
    if (!file.commit()) fail();
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace inkmoor::shell
