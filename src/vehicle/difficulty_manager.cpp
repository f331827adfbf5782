/*
 * Describes the per-difficulty tuning lists as data fields and checks that the table is large
 * enough to be indexed without bounds tests. validateLoaded returns an empty string when it is,
 * and otherwise a message about the first shortfall it meets.
 */
#include "vehicle/difficulty_manager.h"

#include "engine/data/describe.h"

#include <fmt/format.h>

void DifficultyManager::_difficulties::describe(velox::Describe& d) {
    d.field("addGlobalSpeedOffset", &_difficulties::addGlobalSpeedOffset);
    d.field("waypointSuccesRate", &_difficulties::waypointSuccesRate);
    d.field("waypointMinTarget", &_difficulties::waypointMinTarget);
    d.field("waypointMaxTarget", &_difficulties::waypointMaxTarget);
    d.field("speedSuccesRate", &_difficulties::speedSuccesRate);
    d.field("speedOffset", &_difficulties::speedOffset);
    d.field("rotationSuccesRate", &_difficulties::rotationSuccesRate);
    d.field("rotationOffset", &_difficulties::rotationOffset);
}

void DifficultyManager::describe(velox::Describe& d) { d.field("difficulties", &DifficultyManager::difficulties); }

std::string DifficultyManager::validateLoaded() const {
    if (difficulties.size() < kDifficulties)
        return fmt::format("DifficultyManager has {} difficulties; Easy, Medium and Expert need {}", difficulties.size(),
                           kDifficulties);
    // Rows beyond the required three are accepted, but their lists are checked as well.
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
        const _difficulties& row = difficulties[i];
        // Pairing each list's name with its size lets one loop test them all and name the short
        // one. A list added to the row needs an entry here too.
        const std::pair<const char*, std::size_t> lists[] = {
            {"addGlobalSpeedOffset", row.addGlobalSpeedOffset.size()},
            {"waypointSuccesRate", row.waypointSuccesRate.size()},
            {"waypointMinTarget", row.waypointMinTarget.size()},
            {"waypointMaxTarget", row.waypointMaxTarget.size()},
            {"speedSuccesRate", row.speedSuccesRate.size()},
            {"speedOffset", row.speedOffset.size()},
            {"rotationSuccesRate", row.rotationSuccesRate.size()},
            {"rotationOffset", row.rotationOffset.size()},
        };
        // With two entries in row 1's speedOffset the message names difficulty 1, speedOffset, 2
        // entries and the 3 needed; the row number counts from zero.
        for (const auto& [name, size] : lists)
            if (size < kComputerSlots)
                return fmt::format("DifficultyManager difficulty {}: {} has {} entries; the three computer cars need {}", i,
                                   name, size, kComputerSlots);
    }
    return {};
}
