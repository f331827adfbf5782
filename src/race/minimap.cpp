/*
 * Samples the track path once at the start into world points, fits them to the shape of the
 * rectangle and hands the mapped points to the lines. Each frame the car dots go through that same
 * fit, which is what keeps them on the drawn road. drawTrack remembers the aspect it fitted for,
 * and onFrame compares it with the current one first, so after a change of shape the map is
 * refitted before a dot is placed.
 */
#include "race/minimap.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "engine/ui/disc.h"
#include "engine/ui/polyline.h"
#include "engine/ui/rect_transform.h"
#include "race/game_manager.h"
#include "vehicle/car_controller.h"

#include <algorithm>

void Minimap::describe(velox::Describe& d) {
    d.field("playerNumber", &Minimap::playerNumber).range(1, 4);
    d.field("list_TrackLines", &Minimap::list_TrackLines);
    d.field("line_StartLine", &Minimap::line_StartLine);
    d.field("startLineWidth", &Minimap::startLineWidth).range(0);
    d.field("list_CarDots", &Minimap::list_CarDots);
    d.field("dotSize", &Minimap::dotSize).range(0);
    d.field("playerDotSize", &Minimap::playerDotSize).range(0);
    d.field("margin", &Minimap::margin).range(0, 0.45f);
    d.field("pathSamples", &Minimap::pathSamples).range(3, 4096);
    d.field("Track", &Minimap::Track);
}

void Minimap::onStart() {
    if (!Track)
        if (velox::Object* o = find("Track_Path")) Track = o->getComponent<velox::TrackPath>();
    m_path.clear();
    if (Track && Track->length() > 0) {
        // The end of the path gets no point of its own, because the closed line joins the last
        // point to the first: 160 samples of a 1600 m path lie 10 m apart, from 0 to 1590.
        const float step = Track->length() / static_cast<float>(pathSamples);
        for (int i = 0; i < pathSamples; ++i) m_path.push_back(Track->positionAt(step * static_cast<float>(i)));
    }
    // The player's own dot goes last among its siblings: drawn above the others.
    const auto own = static_cast<std::size_t>(playerNumber - 1);
    // A playerNumber of 0 wraps round to a huge index and fails this bounds test.
    if (own < list_CarDots.size() && list_CarDots[own]) {
        velox::Transform& t = list_CarDots[own]->object().transform();
        if (const velox::Transform* parent = t.parent()) t.setSiblingIndex(parent->children().size() - 1);
    }
    drawTrack(aspect());
}

float Minimap::aspect() const {
    const auto* rt = object().getComponent<velox::RectTransform>();
    if (!rt) return 1;
    // Before the first layout the rectangle has no size yet: a fixed-size one has its own.
    glm::vec2 size = rt->size();
    if (size.x <= 0 || size.y <= 0) size = rt->sizeDelta;
    return size.x > 0 && size.y > 0 ? size.x / size.y : 1.f;
}

void Minimap::drawTrack(float aspect) {
    // Without path points the fit keeps a scale of 0, and toMap then puts every car at the middle
    // of the map.
    m_fit = MinimapFit::around(m_path, aspect, margin);
    m_fittedAspect = aspect;
    std::vector<glm::vec2> points;
    points.reserve(m_path.size());
    for (const glm::vec3& p : m_path) points.push_back(m_fit.toMap(p));
    for (velox::Polyline* line : list_TrackLines) {
        if (!line) continue;
        line->setPoints(points);
        line->closed = true;
    }
    if (line_StartLine && Track && !m_path.empty()) {
        const velox::RoutePoint start = Track->routePoint(0);
        // Across the road: the direction of travel turned a quarter right on the ground.
        const glm::vec3 across = glm::vec3(start.direction.z, 0, -start.direction.x) * (startLineWidth * 0.5f);
        line_StartLine->setPoints({m_fit.toMap(start.position - across), m_fit.toMap(start.position + across)});
        line_StartLine->closed = false;
    }
}

void Minimap::onFrame() {
    if (const float a = aspect(); a != m_fittedAspect) drawTrack(a);
    for (std::size_t slot = 0; slot < list_CarDots.size(); ++slot) {
        velox::Disc* dot = list_CarDots[slot];
        if (!dot) continue;
        const CarController* car = Game_Manager::carInSlot(slot);
        // Done before the skip below, so that a slot that loses its car still hides its dot.
        dot->object().setActive(car != nullptr);
        auto* rt = dot->object().getComponent<velox::RectTransform>();
        if (!car || !rt) continue;
        // Kept on the map when a car strays off it (a respawn, a wide line).
        const glm::vec2 at = glm::clamp(m_fit.toMap(car->object().transform().position()), glm::vec2(0.f), glm::vec2(1.f));
        // With both anchors on one point the parent's size adds nothing, and sizeDelta below is
        // the whole size of the dot.
        rt->anchorMin = rt->anchorMax = at;
        rt->pivot = glm::vec2(0.5f);
        rt->anchoredPosition = glm::vec2(0.f);
        const float size = slot == static_cast<std::size_t>(playerNumber - 1) ? playerDotSize : dotSize;
        rt->sizeDelta = glm::vec2(size);
    }
}
