#pragma once

#include "engine/core/behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace velox {
class Text;
class AudioClip;
class AudioSource;
} // namespace velox

class Game_Manager;

/// The start countdown: one text per second of game time; at the last one it calls the
/// race manager's RaceStart. It sits on the "Game_Manager" object.
class Countdown : public velox::Behaviour {
    VELOX_COMPONENT(Countdown)
public:
    bool b_Pause = false;
    /// Armed by the race manager once the grid is built.
    bool b_ActivateCountdown = false;
    /// Time left, seconds.
    float Timer = 0;
    std::string LastTimer;
    velox::Text* txt_Countdown = nullptr;
    /// The step texts, in the order shown; one per second.
    std::vector<std::string> list_Txt;
    /// Clip played with the text of the same index (an entry may be empty).
    std::vector<std::shared_ptr<const velox::AudioClip>> list_Audio;
    velox::AudioSource* _audio = nullptr;
    Game_Manager* gameManager = nullptr;

    /// The step is the whole seconds left modulo 60, so a countdown has at most 60 texts.
    static constexpr std::size_t kMaxTexts = 60;

    /// A countdown with more texts than steps can show is a loading error.
    std::string validateLoaded() const override;
    void onStart() override;
    void onFrame() override;
    /// One countdown step; runs every frame while armed, unpaused and time is left.
    void F_Countdown();
    /// Toggles b_Pause; the step sound pauses and resumes with it.
    void Pause();
};
