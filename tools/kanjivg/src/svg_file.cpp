/*
 * Reads the stroke-path group of an SVG by scanning from tag to tag, with no general XML parser
 * behind it. Open groups sit on a stack; a path adds one stroke and extends the range of the
 * groups open around it. A closing tag pops its group and keeps it as a component if it is named
 * and holds strokes. The scan stops when the outermost group closes, so later drawing such as
 * stroke numbers is not read. An error discards the whole character.
 */
#include <map>
#include <string>

#include "kanjivg/svg.h"

namespace kanjivg {
namespace {

// Attributes of one start tag (`text` runs from the tag name to '>').
std::map<std::string, std::string> Attributes(std::string_view text) {
    std::map<std::string, std::string> attrs;
    size_t pos = 0;
    while (true) {
        // The search resumes behind the closing quote, so an '=' inside a value is not taken for a
        // new attribute.
        const size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos) break;
        size_t nameStart = eq;
        while (nameStart > 0 && text[nameStart - 1] != ' ' && text[nameStart - 1] != '\t' &&
               text[nameStart - 1] != '\n' && text[nameStart - 1] != '\r')
            --nameStart;
        const size_t q = eq + 1;
        // A value without quotes ends the scan; the attributes found so far are still returned.
        if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) break;
        const size_t close = text.find(text[q], q + 1);
        if (close == std::string_view::npos) break;
        attrs.emplace(std::string(text.substr(nameStart, eq - nameStart)), std::string(text.substr(q + 1, close - q - 1)));
        pos = close + 1;
    }
    return attrs;
}

// A group counts as named once it has an element or a position. Others are dropped on closing but
// still add to the depth of what they enclose.
struct OpenGroup {
    Component component;
    bool named = false;
};

}  // namespace

std::optional<SvgCharacter> ParseKanjiVgSvg(std::string_view text, std::string* error) {
    SvgCharacter out;
    std::vector<OpenGroup> stack;
    const size_t begin = text.find("kvg:StrokePaths");
    if (begin == std::string_view::npos) {
        if (error) *error = "no stroke-path group";
        return std::nullopt;
    }
    // The marker sits inside a tag, so this steps back to its '<' and the outer group is the first
    // one pushed. With no '<' before it, pos is npos, the loop is passed over and "no strokes"
    // results.
    size_t pos = text.rfind('<', begin);
    while (pos < text.size()) {
        const size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos) break;
        const size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            if (error) *error = "unterminated tag";
            return std::nullopt;
        }
        const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        pos = gt + 1;
        if (tag.starts_with("/g")) {
            if (stack.empty()) {
                if (error) *error = "unbalanced </g>";
                return std::nullopt;
            }
            OpenGroup g = std::move(stack.back());
            stack.pop_back();
            // Inner groups close first, so they come before the groups around them in components.
            if (g.named && g.component.depth >= 1 && g.component.lastStroke >= g.component.firstStroke)
                out.components.push_back(std::move(g.component));
            if (stack.empty()) break;  // end of the stroke paths
            continue;
        }
        if (tag.starts_with("g ") || tag == "g") {
            auto attrs = Attributes(tag);
            OpenGroup g;
            // The outer group gets -1, the character's own group 0 and its direct parts 1, the
            // depth SplitInTwo looks for.
            g.component.depth = static_cast<int>(stack.size()) - 1;
            g.component.firstStroke = static_cast<int>(out.strokes.size());
            // The range starts empty: after four strokes it is 4 to 3, and a group that gets no
            // path is dropped on closing.
            g.component.lastStroke = g.component.firstStroke - 1;
            if (auto it = attrs.find("kvg:element"); it != attrs.end()) {
                g.named = true;
                g.component.element = it->second;
                // One open group means this is directly inside the outer one, where the character
                // itself is named.
                if (stack.size() == 1 && out.element.empty()) out.element = it->second;
            }
            if (auto it = attrs.find("kvg:original"); it != attrs.end()) g.component.original = it->second;
            if (auto it = attrs.find("kvg:position"); it != attrs.end()) {
                g.named = true;
                g.component.position = it->second;
            }
            g.component.radical = attrs.count("kvg:radical") != 0;
            g.component.partial = attrs.count("kvg:part") != 0;
            const bool selfClosing = tag.ends_with("/");
            // A self-closing group has no end tag to pop it, and it can hold no strokes.
            if (!selfClosing) stack.push_back(std::move(g));
            continue;
        }
        if (tag.starts_with("path")) {
            auto attrs = Attributes(tag);
            auto it = attrs.find("d");
            const std::string id = attrs.count("id") ? attrs["id"] : "?";
            if (it == attrs.end()) {
                if (error) *error = "stroke " + id + " has no path data";
                return std::nullopt;
            }
            std::string why;
            auto line = ParsePathData(it->second, &why);
            if (!line) {
                if (error) *error = "stroke " + id + ": " + why;
                return std::nullopt;
            }
            out.strokes.push_back(std::move(*line));
            const int index = static_cast<int>(out.strokes.size()) - 1;
            // The stroke belongs to the enclosing groups as well as the innermost, so a parent's
            // range covers those of its children.
            for (auto& g : stack) g.component.lastStroke = index;
        }
    }
    // Reached with open groups only when the text ends before their closing tags.
    if (!stack.empty()) {
        if (error) *error = "unterminated group";
        return std::nullopt;
    }
    if (out.strokes.empty()) {
        if (error) *error = "no strokes";
        return std::nullopt;
    }
    return out;
}

}  // namespace kanjivg
