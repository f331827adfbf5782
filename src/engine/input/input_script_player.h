#pragma once

#include "engine/core/engine_service.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

#include <string>
#include <vector>

namespace velox {

class Engine;

/// Plays an input script into the engine's Input, frame by frame: each command goes into
/// the input queue at the start of the first frame at or after its stamp, before the
/// frame's events are applied. A quit command asks the engine to quit.
///
/// Add it after the Input service (`engine.setService(std::make_unique<InputScriptPlayer>(
/// engine, std::move(script)))`); without an Input service it logs an error and plays
/// nothing.
class InputScriptPlayer : public EngineService, public InputFeed {
public:
    InputScriptPlayer(Engine& engine, InputScript script);
    ~InputScriptPlayer() override;

    void feed(Input& input) override;
    /// Every command has run.
    bool finished() const { return m_remaining == 0 && m_releases.empty(); }

private:
    struct Release {
        bool pad;
        int id;    ///< device id or key code
        int index; ///< button
    };
    void run(Input& input, const InputScriptCommand& c);

    Engine& m_engine;
    Input* m_input = nullptr;
    InputScript m_script;
    std::vector<bool> m_done;
    std::size_t m_remaining = 0;
    std::vector<Release> m_releases;
    glm::vec2 m_mouse{0.f};
    bool m_mouseKnown = false; ///< a pointer command has placed the mouse
};

/// Reads a script file and starts playing it into the engine's Input (which must exist).
/// False, with the file and line of the problem in `error`, when the file is bad; then
/// nothing is played.
bool playInputScript(Engine& engine, const std::string& path, std::string& error);

} // namespace velox
