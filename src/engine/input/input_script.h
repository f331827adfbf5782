#pragma once

#include "engine/input/key_codes.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velox {

/// A timeline of input events read from a text file: one command per line, each behind
/// a time stamp. Blank lines and everything from `#` on (outside quotes) are ignored.
///
///     at frame 30 key down Return        # frames count from 1, the first frame
///     at 1.5s key press UpArrow          # seconds of real (unscaled) time; also 250ms
///     at 2s pointer down 960 540         # the mouse at window pixels (left button)
///     at 2.1s pointer up 960 540
///     at 2s pointer move 100 200
///     at 2s touch 1 down 300 900         # finger 1 (1 and up) down / up / move
///     at 3s pad connect "Xbox Controller"  # joins the end of the pad list
///     at 4s pad 1 button 16 press        # down, then up on the next frame
///     at 4s pad 1 button 16 down         # or up
///     at 5s pad 1 axis 1 -1.0            # axis 1–10 to a value in −1..1
///     at 6s pad 1 disconnect             # pads after it move up one place
///     at 7s window size 800 600          # the window dragged to 800×600 pixels
///     at 8s window minimise              # the game's time stands still until...
///     at 9s window restore               # ...the window comes back
///     at 10s quit                        # ends the game (optionally: quit 3)
///
/// `key` takes the key-code names of keyboard keys and mouse buttons (Mouse0 clicks at
/// the mouse's position); pad buttons go through `pad N button B`. `pad N` is the pad at
/// place N of the list when the command runs. A command runs at the start of the first
/// frame at or after its stamp; commands due in the same frame run in file order. Stamps
/// of the same kind may not go backwards.
struct InputScriptCommand {
    enum class Kind { Key, PadConnect, PadDisconnect, PadButton, PadAxis, Pointer, Touch, WindowSize, WindowMinimise, WindowRestore, Quit };
    enum class Action { Down, Up, Press, Move };
    int line = 0;
    bool byFrame = false;
    unsigned long long frame = 0;
    double seconds = 0;
    Kind kind = Kind::Key;
    Action action = Action::Down;
    KeyCode key = Key::None;
    int pad = 0;        ///< place in the pad list, from 1
    int index = 0;      ///< button, axis, finger or exit code
    float value = 0;
    glm::vec2 position{0.f}; ///< pointer position, or the window's new width and height
    std::string name;   ///< pad name
};

struct InputScript {
    std::string source; ///< file name for messages
    std::vector<InputScriptCommand> commands;
};

/// Reads a script from text. On a bad line returns nothing and sets `error` to
/// "SOURCE:LINE: what is wrong"; nothing of the script is kept.
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& source, std::string& error);
/// Reads a script file (see parseInputScript); an unreadable file is an error too.
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error);

} // namespace velox
