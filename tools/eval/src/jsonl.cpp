/*
 * Converts stroke samples between one line of JSON and a Sample. Parser is a cursor over the line
 * with small steps that return false on a mismatch; ParseSampleLine strings them together, accepts
 * the keys in any order, skips unknown ones and turns the first failed step into a reason.
 * FormatSampleLine writes the same shape back, with coordinates rounded to one decimal.
 */
#include "evaltool/jsonl.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace evaltool {
namespace {

// Keeps a view, not a copy, so the line must outlive the parser. After a failed string or skip the
// cursor may stand mid-value, so callers give up rather than retry.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}
    void ws() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // On a mismatch only white space is consumed, so alternatives can be tried in turn, as skip
    // does with '[' and '{'.
    bool eat(char c) {
        ws();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool peek(char c) {
        ws();
        return p_ < s_.size() && s_[p_] == c;
    }
    bool string(std::string* out) {
        if (!eat('"')) return false;
        out->clear();
        while (p_ < s_.size() && s_[p_] != '"') {
            char c = s_[p_++];
            if (c == '\\') {
                if (p_ >= s_.size()) return false;
                c = s_[p_++];
                switch (c) {
                    case 'n': *out += '\n'; break;
                    case 't': *out += '\t'; break;
                    case 'u': {
                        if (p_ + 4 > s_.size()) return false;
                        unsigned cp = static_cast<unsigned>(std::strtoul(std::string(s_.substr(p_, 4)).c_str(), nullptr, 16));
                        p_ += 4;
                        if (cp >= 0xD800 && cp < 0xDC00 && p_ + 6 <= s_.size() && s_[p_] == '\\' && s_[p_ + 1] == 'u') {
                            const unsigned lo = static_cast<unsigned>(std::strtoul(std::string(s_.substr(p_ + 2, 4)).c_str(), nullptr, 16));
                            p_ += 6;
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        }
                        Utf8(cp, out);
                        break;
                    }
                    default: *out += c; break;
                }
            } else {
                *out += c;
            }
        }
        return eat('"');
    }
    bool number(double* v) {
        ws();
        const char* start = s_.data() + p_;
        char* end = nullptr;
        // strtod needs a terminated string, which a view does not promise, so it works on a copy
        // of at most 40 characters.
        const std::string tmp(s_.substr(p_, std::min<size_t>(40, s_.size() - p_)));
        *v = std::strtod(tmp.c_str(), &end);
        const size_t used = static_cast<size_t>(end - tmp.c_str());
        (void)start;
        // strtod also accepts "inf" and "nan" and overflows to infinity; the finite check refuses
        // these as coordinates.
        if (used == 0 || !std::isfinite(*v)) return false;
        p_ += used;
        return true;
    }
    // Skips any JSON value (for keys this format does not use).
    bool skip() {
        ws();
        if (peek('"')) {
            std::string t;
            return string(&t);
        }
        if (eat('[') || eat('{')) {
            // The opening bracket is already consumed, hence 1. Both bracket kinds share the
            // counter: {"id": [1]} goes 1, 2, 1, 0.
            int depth = 1;
            bool inString = false;
            while (p_ < s_.size() && depth > 0) {
                const char c = s_[p_++];
                // Brackets inside strings do not count, and the character after a backslash is
                // passed over so that \" does not end the string.
                if (inString) {
                    if (c == '\\') ++p_;
                    else if (c == '"') inString = false;
                } else if (c == '"') inString = true;
                else if (c == '[' || c == '{') ++depth;
                else if (c == ']' || c == '}') --depth;
            }
            return depth == 0;
        }
        while (p_ < s_.size() && s_[p_] != ',' && s_[p_] != '}' && s_[p_] != ']') ++p_;
        // A bare value such as 12 or null stops before the comma or closing bracket, which is left
        // for the caller.
        return true;
    }
    bool end() {
        ws();
        return p_ == s_.size();
    }

private:
    // The lead byte tells the length and the others carry six bits each: U+3042 becomes E3 81 82.
    static void Utf8(unsigned cp, std::string* out) {
        if (cp < 0x80) *out += static_cast<char>(cp);
        else if (cp < 0x800) *out += static_cast<char>(0xC0 | (cp >> 6)), *out += static_cast<char>(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            *out += static_cast<char>(0xE0 | (cp >> 12)), *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                *out += static_cast<char>(0x80 | (cp & 0x3F));
        else
            *out += static_cast<char>(0xF0 | (cp >> 18)), *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    std::string_view s_;
    size_t p_ = 0;
};

}  // namespace

std::optional<Sample> ParseSampleLine(std::string_view line, std::string* error) {
    Parser p(line);
    Sample s;
    bool haveCh = false, haveStrokes = false;
    // The caller may pass a null error when the reason is of no interest.
    auto fail = [&](const char* why) -> std::optional<Sample> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!p.eat('{')) return fail("not a JSON object");
    while (!p.peek('}')) {
        std::string key;
        if (!p.string(&key) || !p.eat(':')) return fail("expected a key");
        if (key == "ch") {
            if (!p.string(&s.ch)) return fail("\"ch\" is not a string");
            haveCh = true;
        } else if (key == "strokes") {
            if (!p.eat('[')) return fail("\"strokes\" is not an array");
            while (!p.peek(']')) {
                if (!p.eat('[')) return fail("a stroke is not an array");
                kanjivg::Polyline line;
                while (!p.peek(']')) {
                    double x, y;
                    if (!p.eat('[') || !p.number(&x) || !p.eat(',') || !p.number(&y) || !p.eat(']'))
                        return fail("a point is not [x, y]");
                    line.push_back({x, y});
                    // Without a comma the list must be over; the check for ']' after the loop
                    // decides whether it really is.
                    if (!p.eat(',')) break;
                }
                if (!p.eat(']')) return fail("unterminated stroke");
                if (line.empty()) return fail("empty stroke");
                s.strokes.push_back(std::move(line));
                if (!p.eat(',')) break;
            }
            if (!p.eat(']')) return fail("unterminated stroke list");
            haveStrokes = true;
        } else if (!p.skip()) {
            return fail("bad value");
        }
        if (!p.eat(',')) break;
    }
    // Anything but white space after the closing brace makes the whole line fail.
    if (!p.eat('}') || !p.end()) return fail("unterminated object");
    if (!haveCh || s.ch.empty()) return fail("no \"ch\"");
    if (!haveStrokes || s.strokes.empty()) return fail("no strokes");
    return s;
}

std::string FormatSampleLine(const Sample& sample) {
    std::string out = "{\"ch\": \"";
    for (char c : sample.ch) {
        // Going byte by byte is fine for UTF-8, since the bytes of multi-byte characters are 0x80
        // or above and cannot match a quote or backslash.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += "\", \"strokes\": [";
    char buf[64];
    for (size_t i = 0; i < sample.strokes.size(); ++i) {
        out += i ? ", [" : "[";
        for (size_t j = 0; j < sample.strokes[i].size(); ++j) {
            std::snprintf(buf, sizeof buf, "%s[%.1f, %.1f]", j ? ", " : "", sample.strokes[i][j].x, sample.strokes[i][j].y);
            out += buf;
        }
        out += "]";
    }
    out += "]}";
    return out;
}

}  // namespace evaltool
