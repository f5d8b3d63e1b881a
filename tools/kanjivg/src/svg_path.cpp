/*
 * Converts SVG path data into one polyline in absolute coordinates. PathLexer cuts the text into
 * command letters and numbers, and ParsePathData runs the commands while tracking the current
 * point, the start of the subpath and the last control point. Curves go through AddCubic or
 * AddQuadratic, which append points behind the one already at the end of the line. The first error
 * stops the parse, and no partial line is returned.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "kanjivg/svg.h"

namespace kanjivg {
namespace {

// A cursor over text it does not own, so the text must outlive it. The at... tests skip separators
// first, which moves the cursor but consumes nothing that matters.
class PathLexer {
public:
    explicit PathLexer(std::string_view d) : d_(d) {}

    void skipSeparators() {
        while (pos_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ',')) ++pos_;
    }
    bool atEnd() {
        skipSeparators();
        return pos_ >= d_.size();
    }
    bool atCommand() {
        skipSeparators();
        // 'e' and 'E' belong to number exponents and are no path commands.
        return pos_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[pos_])) && d_[pos_] != 'e' &&
               d_[pos_] != 'E';
    }
    // Has no bounds check: call it only right after atCommand returned true.
    char command() { return d_[pos_++]; }
    bool atNumber() {
        skipSeparators();
        if (pos_ >= d_.size()) return false;
        const char c = d_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    // One number in SVG's compact syntax ("1.5.5" is 1.5 then .5,
    // "3-4" is 3 then -4).
    bool number(double* out) {
        if (!atNumber()) return false;
        const size_t start = pos_;
        if (d_[pos_] == '-' || d_[pos_] == '+') ++pos_;
        bool digits = false, dot = false;
        while (pos_ < d_.size()) {
            const char c = d_[pos_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = true;
            } else if (c == '.' && !dot) {
                dot = true;
            } else {
                break;
            }
            ++pos_;
        }
        // A lone sign or dot is no number. The cursor has already moved past it, so the offset in
        // the error lies behind it.
        if (!digits) return false;
        // The exponent is taken only when a digit follows: "2e3" is 2000, while "2e" gives 2 and
        // leaves the 'e' unread.
        if (pos_ < d_.size() && (d_[pos_] == 'e' || d_[pos_] == 'E')) {
            size_t p = pos_ + 1;
            if (p < d_.size() && (d_[p] == '-' || d_[p] == '+')) ++p;
            if (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) {
                while (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) ++p;
                pos_ = p;
            }
        }
        *out = std::strtod(std::string(d_.substr(start, pos_ - start)).c_str(), nullptr);
        // A value too large for a double, such as 1e999, comes back from strtod as infinity and is
        // refused.
        return std::isfinite(*out);
    }
    size_t position() const { return pos_; }

private:
    std::string_view d_;
    size_t pos_ = 0;
};

// Starts at i = 1 because p0 already ends the line; at i = segments, u is 0 and the point is p3
// itself. The steps are even in t, not in length. For x values 0, 0, 8, 8 the middle point is 3 +
// 1 = 4.
void AddCubic(Polyline& line, Point p0, Point c1, Point c2, Point p3, int segments) {
    for (int i = 1; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments, u = 1 - t;
        line.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                        u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
    }
}

// Works like AddCubic with one control point: x values 0, 10, 0 give 5 at t = 0.5, so the curve
// goes halfway to the control point.
void AddQuadratic(Polyline& line, Point p0, Point c, Point p2, int segments) {
    for (int i = 1; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments, u = 1 - t;
        line.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p2.x, u * u * p0.y + 2 * u * t * c.y + t * t * p2.y});
    }
}

}  // namespace

std::optional<Polyline> ParsePathData(std::string_view d, std::string* error, int curveSegments) {
    PathLexer lex(d);
    Polyline line;
    Point cur{}, start{}, lastControl{};
    char lastCmd = 0;  // the command whose control point lastControl is
    // Stays set between rounds, so that numbers without a new letter repeat the last command; 0
    // means none was read yet.
    char cmd = 0;
    auto fail = [&](const std::string& why) -> std::optional<Polyline> {
        if (error) *error = why + " at offset " + std::to_string(lex.position()) + " of path \"" + std::string(d) + "\"";
        return std::nullopt;
    };
    while (!lex.atEnd()) {
        // Without a letter the previous command runs again: twelve numbers after one 'c' make two
        // curves. Text that is neither letter nor number fails later, when the numbers are read.
        if (lex.atCommand()) {
            cmd = lex.command();
        } else if (cmd == 0) {
            return fail("path data does not start with a command");
        } else if (cmd == 'M') {
            cmd = 'L';  // further pairs after a moveto are linetos
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            return fail("number after closepath");
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // Fixed before the command moves cur, so the pairs of a relative curve all count from the
        // curve's start, not from one another.
        const Point base = rel ? cur : Point{0, 0};
        // From here on the line is not empty and its last point equals cur, which the curve
        // helpers rely on.
        if (line.empty() && up != 'M') return fail("path data does not start with a moveto");
        double v[6];
        auto read = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!lex.number(&v[i])) return false;
            return true;
        };
        switch (up) {
            case 'M':
                if (!read(2)) return fail("moveto needs two numbers");
                cur = {base.x + v[0], base.y + v[1]};
                start = cur;
                // A later moveto joins the same polyline, so the jump becomes a straight segment.
                line.push_back(cur);
                break;
            case 'L':
                if (!read(2)) return fail("lineto needs two numbers");
                cur = {base.x + v[0], base.y + v[1]};
                line.push_back(cur);
                break;
            case 'H':
                if (!read(1)) return fail("horizontal lineto needs a number");
                cur.x = base.x + v[0];
                line.push_back(cur);
                break;
            case 'V':
                if (!read(1)) return fail("vertical lineto needs a number");
                cur.y = (rel ? cur.y : 0) + v[0];
                line.push_back(cur);
                break;
            case 'C': {
                if (!read(6)) return fail("curveto needs six numbers");
                const Point c1{base.x + v[0], base.y + v[1]}, c2{base.x + v[2], base.y + v[3]},
                    end{base.x + v[4], base.y + v[5]};
                AddCubic(line, cur, c1, c2, end, curveSegments);
                lastControl = c2;
                cur = end;
                break;
            }
            case 'S': {
                if (!read(4)) return fail("smooth curveto needs four numbers");
                // lastControl counts only directly after another cubic; after other commands it is
                // out of date, and the current point serves as first control point.
                const bool chained = lastCmd == 'C' || lastCmd == 'S';
                // Mirrors the last control point through the current one to keep the direction:
                // with cur (10,10) and control (7,6) the new one is (13,14).
                const Point c1 = chained ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                const Point c2{base.x + v[0], base.y + v[1]}, end{base.x + v[2], base.y + v[3]};
                AddCubic(line, cur, c1, c2, end, curveSegments);
                lastControl = c2;
                cur = end;
                break;
            }
            case 'Q': {
                if (!read(4)) return fail("quadratic curveto needs four numbers");
                const Point c{base.x + v[0], base.y + v[1]}, end{base.x + v[2], base.y + v[3]};
                AddQuadratic(line, cur, c, end, curveSegments);
                lastControl = c;
                cur = end;
                break;
            }
            case 'T': {
                if (!read(2)) return fail("smooth quadratic curveto needs two numbers");
                const bool chained = lastCmd == 'Q' || lastCmd == 'T';
                // Without a quadratic before it the control point falls on cur, which makes the
                // curve a straight line.
                const Point c = chained ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                const Point end{base.x + v[0], base.y + v[1]};
                AddQuadratic(line, cur, c, end, curveSegments);
                // The mirrored point is stored too, so a run of T commands keeps mirroring from
                // one to the next.
                lastControl = c;
                cur = end;
                break;
            }
            case 'Z':
                // A relative command after closepath counts from the subpath's start.
                cur = start;
                line.push_back(cur);
                break;
            default:
                // Elliptical arcs (A) end here as well.
                return fail(std::string("unsupported path command '") + cmd + "'");
        }
        // Stored in upper case, so 'c' and 'C' chain alike; a line or moveto in between breaks the
        // chain.
        lastCmd = up;
    }
    // Reached when the data is empty or holds nothing but separators.
    if (line.empty()) return fail("empty path data");
    return line;
}

}  // namespace kanjivg
