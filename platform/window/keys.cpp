/*
 * Queues key bytes in one deque and keeps a click mark for each in a second, parallel deque. Text
 * is converted character by character and passed to PushBytes, which, like PushCode, gives new
 * bytes mark 0. MarkLate then tags the newest bytes, and DropLate removes those with a given tag.
 * Whatever adds or removes a byte must do the same to its mark, since DropLate indexes both deques
 * together.
 */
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
        // A surrogate pair is one character in two UTF-16 units, so both are converted together.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<std::string> sjis = Utf8ToSjis(text.mid(i, n).toStdString());
        i += n;
        // Checked here because PushBytes cuts at the capacity and could queue a lead byte alone:
        // at 1023 bytes a double-byte character is skipped, yet a later single-byte one still
        // fits.
        if (!sjis || sjis->empty() || bytes_.size() + sjis->size() > kCapacity) continue;
        PushBytes(*sjis);
        queued += sjis->size();
    }
    return queued;
}

void KeyQueue::PushBytes(std::string_view bytes) {
    const std::size_t room = kCapacity - std::min(bytes_.size(), kCapacity);
    const std::size_t n = std::min(room, bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    clicks_.insert(clicks_.end(), n, 0);
}

void KeyQueue::PushCode(std::uint8_t code) {
    if (bytes_.size() >= kCapacity) return;
    bytes_.push_back(static_cast<char>(code));
    clicks_.push_back(0);
}

std::string KeyQueue::Read() {
    const int b = ReadByte();
    return b < 0 ? std::string() : std::string(1, static_cast<char>(b));
}

int KeyQueue::ReadByte() {
    if (bytes_.empty()) return -1;
    // Without the unsigned cast, byte 0xFF would read as -1, the empty answer, where char is
    // signed.
    const int b = static_cast<unsigned char>(bytes_.front());
    bytes_.pop_front();
    clicks_.pop_front();
    return b;
}

void KeyQueue::MarkLate(std::size_t bytes, std::uint64_t click) {
    // Clamped because some of those bytes may have been read already.
    const std::size_t n = std::min(bytes, clicks_.size());
    std::fill(clicks_.end() - static_cast<std::ptrdiff_t>(n), clicks_.end(), click);
}

void KeyQueue::DropLate(std::uint64_t click) {
    // 0 marks ordinary keys, which the loop would otherwise remove.
    if (click == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (clicks_[i] == click) continue;
        // Compacts in place: with marks 0,7,7,0 and click 7, byte 3 moves to slot 1 and two bytes
        // remain.
        bytes_[kept] = bytes_[i];
        clicks_[kept] = clicks_[i];
        ++kept;
    }
    bytes_.resize(kept);
    clicks_.resize(kept);
}

}  // namespace platform
