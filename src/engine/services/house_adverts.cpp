/*
 * Loads a list of adverts, shows them in rotation and spaces them out by real time. beginFrame()
 * advances the clock that isReady() compares against, show() picks the advert, draw() paints it,
 * and a later beginFrame() takes the press that closes it. They share m_showing, which is -1 when
 * none is up and otherwise an index into m_adverts.
 */
#include "engine/services/house_adverts.h"

#include "engine/core/engine.h"
#include "engine/core/regular_file.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/ui/ui_draw_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velox {

namespace {
/// The pad's south face button: Validate in the menus.
constexpr int kValidateButton = 16;
} // namespace

HouseAdverts::HouseAdverts(Engine& engine, std::vector<HouseAdvert> adverts, bool enabled)
    : m_engine(engine), m_adverts(std::move(adverts)), m_enabled(enabled) {}

bool HouseAdverts::disabledByEnvironment() {
    const char* v = std::getenv("VELOX_NO_ADVERTS");
    // Unset, empty and "0" leave adverts on; other values, even "false", turn them off.
    return v && *v && std::strcmp(v, "0") != 0;
}

std::vector<HouseAdvert> HouseAdverts::load(const std::string& path, std::string& error) {
    std::string text, problem;
    if (readRegularFile(path, text, problem, 1 << 20) != FileRead::Read) {
        error = path + ": " + (problem.empty() ? "missing" : problem);
        return {};
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // find() is asked only of an object. Otherwise list equals end(), and the checks below stop
    // before dereferencing it.
    const auto list = doc.is_object() ? doc.find("adverts") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        error = path + ": expected {\"adverts\": [...]}";
        return {};
    }
    std::vector<HouseAdvert> adverts;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& a = (*list)[i];
        // A missing key yields the null default and fails its type test instead of throwing. The
        // order matters: a["size"] on a const object needs the key to exist, and its elements are
        // read only once it is known to be an array of two.
        const bool ok = a.is_object() && a.value("picture", nlohmann::json()).is_string() && a.value("caption", nlohmann::json()).is_string() &&
                        a.value("size", nlohmann::json()).is_array() && a["size"].size() == 2 && a["size"][0].is_number() &&
                        a["size"][1].is_number() && a["size"][0].get<double>() > 0 && a["size"][1].get<double>() > 0;
        if (!ok) {
            // One bad entry rejects the whole list, including the entries already read.
            error = path + ": adverts[" + std::to_string(i) + "] needs \"picture\", \"size\" [width, height] and \"caption\"";
            return {};
        }
        adverts.push_back({a["picture"].get<std::string>(), {a["size"][0].get<float>(), a["size"][1].get<float>()}, a["caption"].get<std::string>()});
    }
    return adverts;
}

bool HouseAdverts::isReady() const {
    if (!m_enabled || !initialized() || m_adverts.empty() || m_showing >= 0) return false;
    // The first advert needs no wait. After one shown at 100 s, the next is ready from 280 s.
    return m_lastShown < 0 || m_time - m_lastShown >= kSecondsBetweenAdverts;
}

void HouseAdverts::show() {
    // Past this guard the list is not empty, so the modulo below cannot divide by zero. With three
    // adverts m_next runs 0, 1, 2, 0.
    if (!isReady()) return;
    m_showing = m_next;
    m_next = (m_next + 1) % static_cast<int>(m_adverts.size());
    // The wait counts from the showing, not from the closing.
    m_lastShown = m_time;
    ++m_shown;
    m_engine.log().info("advert shown: {}", m_adverts[static_cast<std::size_t>(m_showing)].caption);
}

const HouseAdvert* HouseAdverts::showing() const {
    return m_showing >= 0 ? &m_adverts[static_cast<std::size_t>(m_showing)] : nullptr;
}

void HouseAdverts::beginFrame() {
    // Advances before the early returns, so time also passes while no advert is up.
    m_time += m_engine.clock().unscaledDeltaTime();
    if (m_showing < 0) return;
    Input* input = m_engine.service<Input>();
    if (!input) return;
    // Presses must be read before clearFrame() discards them.
    bool close = input->pressedThisFrame(Key::Return) || input->pressedThisFrame(Key::KeypadEnter) ||
                 input->pressedThisFrame(anyPadButtonKeyCode(kValidateButton));
    // A click or a touch anywhere.
    for (const PointerEvent& e : input->pointerEvents()) close = close || e.kind == PointerEvent::Kind::Down;
    // The game under the advert sees none of it, not even the press that closes it.
    input->clearFrame();
    if (close) m_showing = -1;
}

void HouseAdverts::draw(UiDrawList& out, glm::vec2 screen) const {
    const HouseAdvert* advert = showing();
    if (!advert) return;
    out.rect({{0.f, 0.f}, screen, {0.03f, 0.04f, 0.07f, 0.94f}, {}});
    // The picture as large as fits in the upper three quarters, its shape kept.
    const glm::vec2 room{screen.x * 0.8f, screen.y * 0.62f};
    // The smaller ratio keeps both sides within the room. On a 1000x1000 screen a 1280x720 picture
    // gets min(800/1280, 620/720) = 0.625 and is drawn 800x450.
    const float fit = std::min(room.x / advert->size.x, room.y / advert->size.y);
    const glm::vec2 size = advert->size * fit;
    const glm::vec2 topLeft{(screen.x - size.x) * 0.5f, screen.y * 0.08f};
    // Framed in the menus' amber, so the advert reads as part of the game.
    out.rect({topLeft - glm::vec2(4.f), topLeft + size + glm::vec2(4.f), {1.f, 0.54f, 0.12f, 1.f}, {}});
    out.rect({topLeft, topLeft + size, glm::vec4(1.f), advert->picture});
    // Follows the picture's fitted height. At its lowest the caption ends at 0.08 + 0.62 + 0.04 +
    // 0.08 = 0.82 of the screen height, above the closing hint at 0.9.
    const float captionTop = topLeft.y + size.y + screen.y * 0.04f;
    out.text({{0.f, captionTop}, {screen.x, captionTop + screen.y * 0.08f}, advert->caption, screen.y * 0.05f, glm::vec4(1.f),
              TextAlign::MiddleCenter, true});
    out.text({{0.f, screen.y * 0.9f}, {screen.x, screen.y * 0.96f}, "Click, Return or Validate to close", screen.y * 0.03f,
              {0.75f, 0.78f, 0.85f, 1.f}, TextAlign::MiddleCenter});
}

} // namespace velox
