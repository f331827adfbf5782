#pragma once

#include "engine/data/data_asset.h"
#include "input/_list_of_inputs.h"

#include <vector>

/// Default bindings authored by the designer: entry 0 player 1, entry 1 player 2, each
/// with nine keyboard and nine pad bindings.
class DefaultInputsValues : public velox::DataAsset {
    VELOX_ASSET(DefaultInputsValues)
public:
    std::vector<_ListOfInputs> ListOfInputs;
};
