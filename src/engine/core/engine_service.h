#pragma once

namespace velox {

/// An engine-wide service (input, audio, the preference store, the window) that takes
/// part in the frame: hooks run in the order the services were added.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// Start of the frame, before anything else (input polling).
    virtual void beginFrame() {}
    /// After the per-frame calls and routines: draw the frame, immediate GUI included.
    virtual void render() {}
    /// Very end of the frame, after deferred destroys (batched writes).
    virtual void endFrame() {}
};

} // namespace velox
