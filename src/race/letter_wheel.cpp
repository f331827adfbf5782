/*
 * Turns moves, submits and clicks into runs of bound actions, and reports a direction other than
 * left or right as unhandled.
 */
#include "race/letter_wheel.h"

#include "engine/data/describe.h"

void LetterWheel::describe(velox::Describe& d) {
    describeSelectable(d);
    d.field("onPrevious", &LetterWheel::onPrevious);
    d.field("onNext", &LetterWheel::onNext);
    d.field("onPress", &LetterWheel::onPress);
}

bool LetterWheel::handleMove(velox::MoveDirection dir) {
    if (dir == velox::MoveDirection::Left) run(onPrevious);
    else if (dir == velox::MoveDirection::Right) run(onNext);
    else return false;
    // Left and right count as handled even when their list is empty.
    return true;
}

void LetterWheel::run(const std::vector<velox::Binding>& bindings) {
    // A copy: a binding may change the lists.
    const std::vector<velox::Binding> copy = bindings;
    for (const velox::Binding& b : copy) b.invoke();
}
