// Strokes of characters that Japanese text needs and KanjiVG does not
// draw: brackets, dashes, signs. Written by hand in KanjiVG's 109 x 109
// box, y downwards, in the usual stroke order and direction.
//
// Notation: strokes are separated by ';', points by spaces ("x,y"); a
// stroke "o cx,cy,r" is a circle drawn from its top anticlockwise (left
// first), as a circle is written by hand.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "kanjivg/corpus.h"

namespace kanjivg {
namespace {

struct OwnEntry {
    const char* ch;
    const char* strokes;
};

constexpr OwnEntry kOwn[] = {
    {"「", "64,12 42,12 42,56"},
    {"」", "66,52 66,96 44,96"},
    {"『", "70,8 36,8 36,60; 70,18 46,18 46,50"},
    {"』", "72,48 72,100 38,100; 62,58 62,90 38,90"},
    {"（", "66,8 54,22 48,40 47,56 50,74 56,88 66,100"},
    {"）", "42,8 54,22 60,40 61,56 58,74 52,88 42,100"},
    {"〔", "62,10 52,18 52,90 62,98"},
    {"〕", "46,10 56,18 56,90 46,98"},
    {"［", "62,10 46,10 46,98 62,98"},
    {"］", "46,10 62,10 62,98 46,98"},
    {"｛", "64,8 56,12 54,24 54,46 46,54 54,62 54,86 56,96 64,100"},
    {"｝", "44,8 52,12 54,24 54,46 62,54 54,62 54,86 52,96 44,100"},
    {"【", "66,10 44,10 44,98 66,98; 58,16 52,30 52,78 58,92"},
    {"】", "42,10 64,10 64,98 42,98; 50,16 56,30 56,78 50,92"},
    {"〈", "64,8 44,54 64,100"},
    {"〉", "44,8 64,54 44,100"},
    {"《", "58,8 38,54 58,100; 74,8 54,54 74,100"},
    {"》", "34,8 54,54 34,100; 50,8 70,54 50,100"},
    {"～", "12,62 20,50 32,46 46,52 60,60 74,62 86,54 96,44"},
    {"／", "86,10 22,98"},
    {"＼", "22,10 86,98"},
    {"｜", "54,6 54,102"},
    {"￣", "12,12 96,12"},
    {"＿", "10,100 98,100"},
    {"―", "6,54 102,54"},
    {"－", "20,54 88,54"},
    {"‐", "38,54 70,54"},
    {"＋", "14,54 94,54; 54,14 54,94"},
    {"＝", "16,40 92,40; 16,70 92,70"},
    {"＜", "84,18 24,54 84,90"},
    {"＞", "24,18 84,54 24,90"},
    {"×", "22,22 86,86; 86,22 22,86"},
    {"÷", "14,54 94,54; 52,22 56,28; 52,80 56,86"},
    {"±", "16,42 92,42; 54,12 54,72; 16,90 92,90"},
    {"≠", "16,42 92,42; 16,70 92,70; 72,14 36,98"},
    {"≡", "16,30 92,30; 16,54 92,54; 16,78 92,78"},
    {"Ⅹ", "16,10 92,10; 26,10 82,98; 82,10 26,98; 16,98 92,98"},
    {"○", "o 54,54,40"},
    {"◎", "o 54,54,40; o 54,54,22"},
    {"〇", "o 54,54,38"},
    {"°", "o 26,24,10"},
    {"′", "62,10 48,42"},
    {"″", "52,10 40,42; 70,10 58,42"},
    {"〒", "22,20 86,20; 22,44 86,44; 54,44 54,98"},
    {"＃", "42,14 34,96; 74,14 66,96; 16,38 94,38; 14,70 92,70"},
    {"＊", "54,16 54,92; 22,34 86,74; 86,34 22,74"},
    {"％", "o 30,30,13; 86,12 22,98; o 78,80,13"},
    {"￥", "22,12 54,52; 86,12 54,52 54,100; 26,62 82,62; 26,80 82,80"},
    {"＄", "80,26 66,16 42,16 28,28 32,44 54,52 76,62 80,78 68,92 42,92 26,82; 54,4 54,104"},
    {"→", "12,54 96,54; 72,30 96,54 72,78"},
    {"←", "96,54 12,54; 36,30 12,54 36,78"},
    {"↑", "54,96 54,12; 30,36 54,12 78,36"},
    {"↓", "54,12 54,96; 30,72 54,96 78,72"},
    {"“", "44,10 36,30; 62,10 54,30"},
    {"”", "50,10 42,30; 68,10 60,30"},
    {"‘", "52,10 44,30"},
    {"’", "60,10 52,30"},
    {"…", "16,54 20,58; 52,54 56,58; 88,54 92,58"},
    {"‥", "32,54 36,58; 72,54 76,58"},
    {"〃", "38,30 48,52; 62,30 72,52"},
    {"＾", "28,42 54,14 80,42"},
    {"◇", "54,12 16,54 54,96 92,54 54,12"},
    {"△", "54,12 14,92 94,92 54,12"},
    {"▽", "14,16 94,16 54,96 14,16"},
    {"□", "20,20 20,90; 20,20 88,20 88,90; 20,90 88,90"},
    {"※", "54,14 56,22; 24,24 84,84; 84,24 24,84; 14,54 22,56; 86,52 94,54; 52,86 54,94"},
};

Polyline Circle(double cx, double cy, double r) {
    Polyline line;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const double a = -M_PI / 2 - 2 * M_PI * i / n;
        line.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return line;
}

StrokeSet ParseStrokes(const std::string& text) {
    StrokeSet strokes;
    std::stringstream all(text);
    std::string stroke;
    while (std::getline(all, stroke, ';')) {
        std::stringstream in(stroke);
        std::string word;
        Polyline line;
        bool circle = false;
        while (in >> word) {
            if (word == "o") {
                circle = true;
                continue;
            }
            double v[3] = {0, 0, 0};
            int n = 0;
            std::stringstream nums(word);
            std::string num;
            while (n < 3 && std::getline(nums, num, ',')) v[n++] = std::strtod(num.c_str(), nullptr);
            if (circle) {
                line = Circle(v[0], v[1], v[2]);
            } else {
                line.push_back({v[0], v[1]});
            }
        }
        if (!line.empty()) strokes.push_back(std::move(line));
    }
    return strokes;
}

}  // namespace

StrokeSet AsWritten(std::uint16_t code, StrokeSet strokes) {
    if (code >= 0x829F) return strokes;  // kana and kanji: no blob dots
    for (auto& line : strokes) {
        if (line.size() < 3) continue;
        const Box b = Bounds({line});
        const double w = b.width(), h = b.height();
        const double ends = std::hypot(line.front().x - line.back().x, line.front().y - line.back().y);
        // A closed loop no larger than a dot: the outline of a blob. Circles
        // (。, ゜, °) are larger in both directions.
        if (std::max(w, h) > 16 || std::min(w, h) > 12 || ends > 0.3 * PathLength(line)) continue;
        const double cx = (b.minX + b.maxX) / 2;
        if (h >= 1.8 * w) {
            // A comma: from its head down, curling to the left.
            line = {{cx + 0.2 * w, b.minY}, {cx + 0.3 * w, b.minY + 0.45 * h}, {cx - 0.5 * w, b.maxY}};
        } else {
            // A dot: the pen touches down and moves a little, straight
            // down, unlike the slanting tick of 、.
            const double cy = (b.minY + b.maxY) / 2, r = std::max(1.0, std::min(w, h) / 4);
            line = {{cx, cy - r}, {cx + 0.1 * r, cy}, {cx + 0.2 * r, cy + r}};
        }
    }
    return strokes;
}

std::vector<CorpusChar> OwnStrokeTable() {
    std::vector<CorpusChar> out;
    for (const auto& e : kOwn) {
        CorpusChar c;
        c.utf8 = e.ch;
        c.code = SjisCodeOf(c.utf8);
        c.strokes = ParseStrokes(e.strokes);
        c.own = true;
        if (c.code != 0 && !c.strokes.empty()) out.push_back(std::move(c));
    }
    return out;
}

}  // namespace kanjivg
