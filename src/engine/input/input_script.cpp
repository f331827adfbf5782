/*
 * Turns the text of an input script into a list of checked commands, or into one error message
 * that names the source and line. parseInputScript cuts the text into lines, splitWords cuts a
 * line into words, and a LineParser reads the time stamp and then the command from those words.
 * The parser's steps share a cursor and a problem text, and return false at the first mistake,
 * which ends the whole parse. Nothing is played here: values are checked for form and range, not
 * against the pads connected at run time.
 */
#include "engine/input/input_script.h"

#include "engine/core/regular_file.h"
#include "engine/input/pad_layout.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace velox {
namespace {

/// Splits a line into words; "quoted text" is one word; `#` outside quotes ends the line.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& problem) {
    // Every branch moves i forward or leaves the loop, so the scan ends. A carriage return counts
    // as a blank, which lets files with CRLF line ends parse the same way.
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // A quote opens quoted text only where a word would begin; inside a plain word it is
            // an ordinary character. The quotes are dropped, and "" gives an empty word.
            const auto end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                problem = "a quote is not closed";
                return false;
            }
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#') ++j;
            words.emplace_back(line.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

// The whole word must be used up, so "12x" fails although from_chars reads the 12. Empty words and
// values too large for long long fail through ec.
bool toInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

/// Only plain decimals: "-1.0", "1.5", "250", ".5"; no exponents, hexadecimal, "inf"
/// or spaces, which strtod would take.
bool toFloat(const std::string& s, double& out) {
    std::size_t i = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1;
    std::size_t digits = 0, point = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] >= '0' && s[j] <= '9') ++digits;
        else if (s[j] == '.' && ++point == 1) continue;
        else return false;
    }
    // Rejects "", "-" and ".", which pass the loop without a digit. It also ensures that s[0]
    // exists below.
    if (digits == 0) return false;
    // from_chars accepts a leading minus but no plus, so a plus is skipped by hand.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, end, out, std::chars_format::fixed);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Reads one line word by word. `at` is the next unread word, and the reading methods return false
// after storing a message, so calls can be chained with && and || and stop at the first failure.
// It refers to the word list without copying it, so the list must outlive the parser.
struct LineParser {
    const std::vector<std::string>& w;
    std::size_t at = 0;
    std::string problem;

    bool more() const { return at < w.size(); }
    const std::string& peek() const {
        static const std::string kEnd;
        // Past the end this gives an empty string, so callers can compare without testing more()
        // first.
        return more() ? w[at] : kEnd;
    }
    bool fail(std::string p) {
        // The first message is kept, as it is closest to the actual mistake; callers may call fail
        // again without hiding it.
        if (problem.empty()) problem = std::move(p);
        return false;
    }
    bool word(std::string& out, const char* what) {
        if (!more()) return fail(fmt::format("missing {}", what));
        out = w[at++];
        return true;
    }
    bool integer(long long& out, long long lo, long long hi, const char* what) {
        std::string s;
        if (!word(s, what)) return false;
        // Both bounds are inclusive. The word is already consumed here, which does no harm because
        // a failure ends the line.
        if (!toInt(s, out) || out < lo || out > hi) return fail(fmt::format("{} must be a whole number from {} to {}, got '{}'", what, lo, hi, s));
        return true;
    }
    bool number(double& out, const char* what) {
        std::string s;
        if (!word(s, what)) return false;
        if (!toFloat(s, out)) return fail(fmt::format("{} must be a number, got '{}'", what, s));
        return true;
    }
    bool position(glm::vec2& out) {
        double x = 0, y = 0;
        if (!number(x, "x position") || !number(y, "y position")) return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    // The flags pick the third word allowed besides down and up: press for keys and pad buttons,
    // move for pointer and touch.
    bool action(InputScriptCommand::Action& out, bool allowPress, bool allowMove) {
        std::string s;
        if (!word(s, "down, up or press")) return false;
        if (s == "down") out = InputScriptCommand::Action::Down;
        else if (s == "up") out = InputScriptCommand::Action::Up;
        else if (s == "press" && allowPress) out = InputScriptCommand::Action::Press;
        else if (s == "move" && allowMove) out = InputScriptCommand::Action::Move;
        else return fail(fmt::format("expected {}, got '{}'", allowMove ? "down, up or move" : "down, up or press", s));
        return true;
    }
    // Finishes a command by refusing leftover words, so a surplus argument is reported and not
    // silently ignored.
    bool end() {
        if (more()) return fail(fmt::format("unexpected '{}' at the end of the line", w[at]));
        return true;
    }

    bool timeStamp(InputScriptCommand& c) {
        std::string s;
        if (!word(s, "'at'") || s != "at") return fail("a line must start with a time stamp: 'at frame N' or 'at Ns'");
        if (!word(s, "time stamp")) return false;
        if (s == "frame") {
            long long f = 0;
            // Frames count from 1, so frame 0 is an error.
            if (!integer(f, 1, 1'000'000'000'000LL, "frame number")) return false;
            c.byFrame = true;
            c.frame = static_cast<unsigned long long>(f);
            return true;
        }
        double scale = 1;
        std::string n = s;
        // "ms" has to be tested before "s", because "250ms" also ends in s and would leave "250m".
        // Here it becomes "250" with scale 0.001, thus 0.25 seconds.
        if (n.size() > 2 && n.ends_with("ms")) {
            n.resize(n.size() - 2);
            scale = 0.001;
        } else if (n.size() > 1 && n.back() == 's') {
            n.pop_back();
        } else {
            return fail(fmt::format("bad time stamp '{}': use 'frame N', seconds like '1.5s' or '250ms'", s));
        }
        double v = 0;
        // A lone "ms" ends up here as "m" and is refused, as is a negative time.
        if (!toFloat(n, v) || v < 0) return fail(fmt::format("bad time stamp '{}'", s));
        c.seconds = v * scale;
        return true;
    }

    bool command(InputScriptCommand& c) {
        using K = InputScriptCommand::Kind;
        std::string verb;
        if (!word(verb, "command")) return false;
        if (verb == "key") {
            c.kind = K::Key;
            std::string name;
            // The action stands before the name, as in "key down Return".
            if (!action(c.action, true, false) || !word(name, "key name")) return false;
            c.key = keyCodeFromName(name);
            if (c.key == Key::None) return fail(fmt::format("unknown key name '{}'", name));
            if (isPadKeyCode(c.key)) return fail(fmt::format("'{}' is a pad button: use 'pad N button B'", name));
            return end();
        }
        if (verb == "pad") {
            // Connecting takes no pad number, as the new pad gets its place by joining the list;
            // so this is tested before a number is read. Without a name the pad is called "Pad".
            if (peek() == "connect") {
                ++at;
                c.kind = K::PadConnect;
                c.name = more() ? w[at++] : "Pad";
                return end();
            }
            long long n = 0;
            if (!integer(n, 1, 64, "pad number")) return false;
            c.pad = static_cast<int>(n);
            std::string what;
            if (!word(what, "disconnect, button or axis")) return false;
            if (what == "disconnect") {
                c.kind = K::PadDisconnect;
                return end();
            }
            if (what == "button") {
                c.kind = K::PadButton;
                long long b = 0;
                // Buttons run from 0 to Count - 1 but axes from 1 to Count, the same numbering
                // Input uses for its readings.
                if (!integer(b, 0, PadButton::Count - 1, "button")) return false;
                c.index = static_cast<int>(b);
                return action(c.action, true, false) && end();
            }
            if (what == "axis") {
                c.kind = K::PadAxis;
                long long a = 0;
                double v = 0;
                if (!integer(a, 1, PadAxis::Count, "axis") || !number(v, "axis value")) return false;
                // Input would clamp such a value; in a script it is reported as a mistake.
                if (v < -1 || v > 1) return fail(fmt::format("axis value must lie in -1..1, got {}", v));
                c.index = static_cast<int>(a);
                c.value = static_cast<float>(v);
                return end();
            }
            return fail(fmt::format("expected disconnect, button or axis after 'pad {}', got '{}'", n, what));
        }
        if (verb == "pointer") {
            c.kind = K::Pointer;
            if (!action(c.action, false, true)) return false;
            // An up without a position is marked by index -1. With a position, index stays 0 and
            // the position is used, so a player of the script can tell the two apart.
            if (c.action == InputScriptCommand::Action::Up && !more()) c.index = -1; // up where it is
            else if (!position(c.position)) return false;
            return end();
        }
        if (verb == "touch") {
            c.kind = K::Touch;
            long long id = 0;
            // Fingers start at 1 because pointer 0 is the mouse.
            if (!integer(id, 1, 10, "finger")) return false;
            c.index = static_cast<int>(id);
            return action(c.action, false, true) && position(c.position) && end();
        }
        if (verb == "window") {
            // What a player does to the window from outside the game: drag it to a new
            // size, minimise it, bring it back.
            std::string what;
            if (!word(what, "size, minimise or restore")) return false;
            if (what == "size") {
                c.kind = K::WindowSize;
                long long width = 0, height = 0;
                if (!integer(width, 64, 16384, "window width") || !integer(height, 64, 16384, "window height")) return false;
                // Width and height travel in the position field; whole numbers up to 16384 are
                // exact as float.
                c.position = {static_cast<float>(width), static_cast<float>(height)};
                return end();
            }
            if (what == "minimise" || what == "restore") {
                c.kind = what == "minimise" ? K::WindowMinimise : K::WindowRestore;
                return end();
            }
            return fail(fmt::format("expected size, minimise or restore after 'window', got '{}'", what));
        }
        if (verb == "quit") {
            c.kind = K::Quit;
            long long code = 0;
            // The code is optional and stays 0 when left out; "quit 3" stores 3 in index.
            if (more() && !integer(code, 0, 255, "exit code")) return false;
            c.index = static_cast<int>(code);
            return end();
        }
        return fail(fmt::format("unknown command '{}'", verb));
    }
};

} // namespace

// Lines are handled one at a time, and the first bad one discards the commands gathered so far.
// Each command keeps its line number, counted from 1 with blank and comment lines included.
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& source, std::string& error) {
    InputScript script;
    script.source = source;
    unsigned long long lastFrame = 0;
    double lastSeconds = 0;
    int lineNo = 0;
    std::size_t start = 0;
    // The test is <= so that a last line without a newline, or an empty text, still gets its turn.
    // At the end of the text nl equals the size and start becomes size + 1, which also ends the
    // loop when a blank last line skips the break below.
    while (start <= text.size()) {
        auto nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        ++lineNo;
        std::vector<std::string> words;
        std::string problem;
        if (!splitWords(line, words, problem)) {
            error = fmt::format("{}:{}: {}", source, lineNo, problem);
            return std::nullopt;
        }
        if (words.empty()) continue;
        LineParser p{words, 0, {}};
        InputScriptCommand c;
        c.line = lineNo;
        if (!p.timeStamp(c) || !p.command(c)) {
            error = fmt::format("{}:{}: {}", source, lineNo, p.problem);
            return std::nullopt;
        }
        // Frame stamps and second stamps are compared only with earlier ones of their own kind, as
        // their relation is not known until the game runs. Frame 30, 0.2s, frame 20 fails because
        // 20 < 30, while frame 30 followed by 0.2s passes. Equal stamps are allowed.
        if (c.byFrame ? c.frame < lastFrame : c.seconds < lastSeconds) {
            error = fmt::format("{}:{}: time stamp goes backwards (earlier than the line before)", source, lineNo);
            return std::nullopt;
        }
        if (c.byFrame) lastFrame = c.frame;
        else lastSeconds = c.seconds;
        script.commands.push_back(std::move(c));
        if (nl == text.size()) break;
    }
    // Clears a message left from an earlier call, so error is empty on success.
    error.clear();
    return script;
}

// The path also serves as the source name, so parse errors begin with the file and line. When the
// file cannot be read, error is set here and nothing is returned.
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error) {
    // A regular file only: a directory is no script and a device would be read forever.
    std::string text, problem;
    switch (readRegularFile(path, text, problem, std::size_t(64) << 20)) {
    case FileRead::Read: return parseInputScript(text, path, error);
    case FileRead::Missing: error = fmt::format("{}: cannot read the input script (no such file)", path); break;
    case FileRead::Refused: error = fmt::format("{}: cannot read the input script: it {}", path, problem); break;
    }
    return std::nullopt;
}

} // namespace velox
