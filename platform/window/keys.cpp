#include "platform/window/keys.h"

#include <QString>
#include <algorithm>

#include "platform/sjis.h"

namespace platform {

std::size_t KeyQueue::PushText(std::string_view utf8) {
    // Character by character, so that one character without a Shift-JIS
    // code does not cost the others.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::size_t queued = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<std::string> sjis = Utf8ToSjis(text.mid(i, n).toStdString());
        i += n;
        if (!sjis || sjis->empty() || bytes_.size() + sjis->size() > kCapacity) continue;
        PushBytes(*sjis);
        queued += sjis->size();
    }
    return queued;
}

void KeyQueue::PushBytes(std::string_view bytes) {
    const std::size_t room = kCapacity - std::min(bytes_.size(), kCapacity);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
}

std::string KeyQueue::Read() {
    const int b = ReadByte();
    return b < 0 ? std::string() : std::string(1, static_cast<char>(b));
}

int KeyQueue::ReadByte() {
    if (bytes_.empty()) return -1;
    const int b = static_cast<unsigned char>(bytes_.front());
    bytes_.pop_front();
    late_ = std::min(late_, bytes_.size());
    return b;
}

void KeyQueue::DropLate() {
    bytes_.resize(bytes_.size() - late_);
    late_ = 0;
}

}  // namespace platform
