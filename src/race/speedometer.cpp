#include "race/speedometer.h"

#include "engine/core/clock.h"
#include "engine/data/describe.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/game_manager.h"
#include "vehicle/car_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

void Speedometer::describe(velox::Describe& d) {
    d.field("playerNumber", &Speedometer::playerNumber).range(1, 4);
    d.field("txt_Speed", &Speedometer::txt_Speed);
    d.field("rect_Bar", &Speedometer::rect_Bar);
    d.field("fullScaleKmh", &Speedometer::fullScaleKmh).range(1);
    d.field("response", &Speedometer::response).range(0);
}

float Speedometer::BarFill(float kmh, float fullScaleKmh) {
    if (!(fullScaleKmh > 0)) return 0;
    return std::clamp(kmh / fullScaleKmh, 0.f, 1.f);
}

CarController* Speedometer::car() const { return Game_Manager::carInSlot(static_cast<std::size_t>(playerNumber - 1)); }

void Speedometer::onFrame() {
    const CarController* c = car();
    // A paused car is frozen in place with its speed put aside: the reading waits with it.
    if (c && c->b_Pause) return;
    const float kmh = c && c->rb ? Kmh(c->rb->speed()) : 0.f;
    // Eased with the frame time so the digits settle the same at any frame rate.
    const float k = response > 0 ? 1.f - std::exp(-response * clock().deltaTime()) : 1.f;
    m_shownKmh += (kmh - m_shownKmh) * k;

    if (txt_Speed) txt_Speed->setText(fmt::format("{}", static_cast<int>(std::lround(m_shownKmh))));
    if (rect_Bar) {
        rect_Bar->anchorMin = {0.f, 0.f};
        rect_Bar->anchorMax = {BarFill(m_shownKmh, fullScaleKmh), 1.f};
        rect_Bar->anchoredPosition = glm::vec2(0.f);
        rect_Bar->sizeDelta = glm::vec2(0.f);
    }
}
