#pragma once

#include "engine/core/scene_system.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <vector>

namespace velox {

class Engine;
class CanvasGroup;
class EventSystem;
class Graphic;
class Object;
class RectTransform;
class Scene;

/// A scene's interface: lays its canvases out over the window (the 1920×1080 reference
/// canvas scaled to `engine.screenSize()`), turns the frame's pointer events and
/// navigation inputs into widget events, and lists what is to be drawn. Works the same
/// with or without a window. Every frame (after the per-frame calls) it handles input,
/// laying out first when pointers or navigation need widget places; the renderer lays
/// out and lists what to draw when it draws.
///
/// Drawing order: canvases by `Canvas.sortOrder`, then the order they came into the
/// world; inside a canvas, parents before children, children in order. Pointer hits go
/// to the last-drawn picture or text under the pointer that takes hits (see Graphic,
/// CanvasGroup).
class UiSystem : public SceneSystem {
public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    void lateFrame() override;

    /// Lays every canvas out now (after changing rectangles, to hit-test at once).
    void layout();
    /// Pixels per canvas unit for the current window size.
    float canvasScale() const;
    /// What this scene's interface draws as it is now (laid out and listed on request:
    /// a frame lists nothing unless something draws it).
    const UiDrawList& drawList();
    /// Lays out and appends this scene's interface to `out`.
    void draw(UiDrawList& out);
    /// The interface of every loaded scene (kept objects first, then the active scene).
    static void drawAll(Engine& engine, UiDrawList& out);

    /// The object whose picture or text takes a pointer at this window position (last
    /// layout), or nullptr.
    Object* hitTest(glm::vec2 screenPoint) const;
    /// The first event system in the scene's world, or nullptr.
    EventSystem* eventSystem() const { return m_eventSystems.empty() ? nullptr : m_eventSystems.front(); }
    /// Where navigation would go from `from` in a direction (nullptr: nowhere).
    Selectable* findNavigationTarget(const Selectable& from, MoveDirection dir) const;
    /// Handles this frame's pointer events and navigation inputs (lateFrame does it).
    void processInput();

    // ---- kept current by the components ----------------------------------------------
    void addRect(RectTransform& r);
    void removeRect(RectTransform& r);
    void addSelectable(Selectable& s);
    void removeSelectable(Selectable& s);
    void addEventSystem(EventSystem& e);
    void removeEventSystem(EventSystem& e);
    /// The object is going away: drop every reference to it.
    void forget(Object& o);

private:
    struct Node {
        RectTransform* rect;
        Graphic* graphic;
        float alpha;
        bool blocks;
    };
    struct PointerState {
        int id = 0;
        bool down = false;
        Object* pressed = nullptr;
        std::vector<Object*> hover; // the hit object and its parents
    };
    void visit(RectTransform& rect, float alpha, bool blocks);
    void visit(RectTransform& rect, const CanvasGroup* group, Graphic* graphic, float alpha, bool blocks);
    void fillDrawList(UiDrawList& out) const;
    PointerState& pointer(int id);
    void processPointer(const PointerEvent& e);
    void updateHover(PointerState& p, Object* hit, const PointerEvent& e);
    static void addHover(Object& o, int delta, const PointerEvent& e);
    Object* handlerFor(Object* hit) const;
    MoveDirection heldDirection(const Input& input) const;
    void navigate(EventSystem& es, MoveDirection dir);

    Scene& m_scene;
    std::vector<RectTransform*> m_rects;
    std::vector<Selectable*> m_selectables;
    std::vector<EventSystem*> m_eventSystems;
    std::vector<Node> m_nodes;
    UiDrawList m_drawList;
    std::vector<PointerState> m_pointers;
    MoveDirection m_lastMove = MoveDirection::None;
    double m_nextRepeat = 0;
    unsigned long long m_nextOrder = 1;
};

} // namespace velox
