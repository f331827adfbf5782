#pragma once

#include "engine/data/binding.h"
#include "engine/ui/selectable.h"

#include <vector>

/// The name entry's letter wheel as one control, so a keyboard or pad player spells a
/// name without leaving it: while it is selected, left and right turn the wheel
/// (`onPrevious`, `onNext`), submit or a click takes the letter (`onPress`); up and down
/// move to the page's other controls as usual.
class LetterWheel : public velox::Selectable {
    VELOX_COMPONENT(LetterWheel)
public:
    std::vector<velox::Binding> onPrevious;
    std::vector<velox::Binding> onNext;
    std::vector<velox::Binding> onPress;

    bool handleMove(velox::MoveDirection dir) override;
    void handleSubmit() override { run(onPress); }
    void handleClick() override { run(onPress); }

private:
    static void run(const std::vector<velox::Binding>& bindings);
};
