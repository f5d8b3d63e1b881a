// A window's queue of typed keys, read one byte at a time as the window
// programs read it: typed characters as their Shift-JIS bytes (a double-byte
// character as two reads, first byte first), text committed by the input
// method likewise, and the editing keys as control codes. Live key events
// of the window system fill it, or a test pushes keys itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

namespace key {
constexpr std::uint8_t kBackSpace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kInsert = 18;
constexpr std::uint8_t kPageUp = 19;
constexpr std::uint8_t kPageDown = 20;
constexpr std::uint8_t kEnd = 21;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kRight = 28;
constexpr std::uint8_t kLeft = 29;
constexpr std::uint8_t kUp = 30;
constexpr std::uint8_t kDown = 31;
constexpr std::uint8_t kDelete = 127;
}  // namespace key

// The queue holds at most kCapacity bytes: a key (a whole character) that
// arrives while it is full is lost, as a window's type-ahead loses keys
// nobody reads (keys typed into a window whose program never reads them).
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 1024;

    // Typed or committed text, UTF-8: every character that has a Shift-JIS
    // (CP932) code is queued as its bytes; characters without one, or that
    // no longer fit, are dropped. Returns the number of bytes queued.
    std::size_t PushText(std::string_view utf8);
    // Bytes as they stand (Shift-JIS text or control codes); those beyond
    // the capacity are dropped.
    void PushBytes(std::string_view bytes);
    void PushCode(std::uint8_t code);

    bool Empty() const { return bytes_.empty(); }
    std::size_t Size() const { return bytes_.size(); }
    // The oldest byte as a one-character string, or "" when empty.
    std::string Read();
    // The oldest byte, or -1 when empty.
    int ReadByte();
    void Clear() {
        bytes_.clear();
        clicks_.clear();
    }

    // Keys typed behind a click that the program had not acted on yet (a
    // click and the keys right after it, delivered together): the newest
    // `bytes` bytes queued are marked with the click's number (not 0).
    // Should that click make the program wait for a window, they go
    // (DropLate); once the program has acted on all pointer input, they are
    // keys like any other (ForgetLate).
    void MarkLate(std::size_t bytes, std::uint64_t click);
    // Removes the bytes marked with `click`, the others keep their order.
    void DropLate(std::uint64_t click);
    void ForgetLate() { std::fill(clicks_.begin(), clicks_.end(), 0); }

private:
    std::deque<char> bytes_;
    std::deque<std::uint64_t> clicks_;  // per byte: the click it was typed behind, 0 for none
};

}  // namespace platform
