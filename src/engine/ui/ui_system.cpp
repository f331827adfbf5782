/*
 * Flattens the scene's rectangles into m_nodes, a list in drawing order, and serves both drawing
 * and hit-testing from it. layout rebuilds that list, walking down from each root rectangle
 * through visit; fillDrawList then reads it front to back and hitTest back to front, so what is
 * drawn last is hit first. Both see the last layout, so a moved rectangle counts only after layout
 * has run again. The lists hold plain pointers that own nothing, which is why the remove methods
 * and forget have to run before a component or object goes.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace velox {

UiSystem::UiSystem(Scene& scene) : m_scene(scene) {}

UiSystem::~UiSystem() = default;

void UiSystem::lateFrame() { processInput(); }

// The reference is to a member that the next call clears and refills, so read it before asking
// again.
const UiDrawList& UiSystem::drawList() {
    m_drawList.clear();
    draw(m_drawList);
    return m_drawList;
}

// The geometric mean of the two ratios: a 3840 by 1080 window gives sqrt(2 * 1), about 1.41 pixels
// per unit. A window without area gives 1, because layout divides by the result.
float UiSystem::canvasScale() const {
    const glm::vec2 screen = glm::vec2(m_scene.engine().screenSize());
    if (screen.x <= 0 || screen.y <= 0) return 1.f;
    // Halfway (in log terms) between fitting the width and fitting the height.
    return std::sqrt((screen.x / kReferenceWidth) * (screen.y / kReferenceHeight));
}

void UiSystem::layout() {
    m_nodes.clear();
    const glm::vec2 screen = glm::vec2(m_scene.engine().screenSize());
    const float s = canvasScale();
    std::vector<RectTransform*> roots;
    for (RectTransform* r : m_rects) {
        const Transform* parent = r->object().transform().parent();
        // A rectangle under a plain object is a root too, even with another rectangle further up.
        // It is still listed once, since visit does not go down through plain objects.
        if (!parent || !parent->object().getComponent<RectTransform>()) roots.push_back(r);
    }
    auto sortOrder = [](const RectTransform* r) {
        const Canvas* c = r->object().getComponent<Canvas>();
        // A root without a Canvas sorts among the canvases of order 0.
        return c ? c->sortOrder : 0;
    };
    std::stable_sort(roots.begin(), roots.end(), [&](const RectTransform* a, const RectTransform* b) {
        const int sa = sortOrder(a), sb = sortOrder(b);
        return sa != sb ? sa < sb : a->order() < b->order();
    });
    for (RectTransform* root : roots) {
        // The canvas size is passed in canvas units: 3840 by 1080 pixels at scale 1.41 is about
        // 2715 by 764 units.
        root->layoutAsCanvas(screen / s, s, screen.y);
        visit(*root, 1.f, true);
    }
}

namespace {

/// Whether a component's type name is `name` (the same text; the pointers are equal
/// when the linker merged the two copies, which an optimised build does).
bool typeIs(const char* type, const char* name) { return type == name || std::strcmp(type, name) == 0; }

/// The interface parts of one object, found in one pass over its components. The
/// layout runs every frame over every shown widget: the exact types are told by their
/// type names, and only the rest is asked whether it is a Graphic or a Selectable.
struct UiParts {
    RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    const Selectable* widget = nullptr;

    // The first component of each kind wins; later ones leave the pointers alone. Names are
    // compared exactly, so a subclass with a type name of its own would not be found as a
    // RectTransform or CanvasGroup.
    explicit UiParts(const Object& o) {
        for (const auto& c : o.components()) {
            const char* type = c->typeName();
            if (typeIs(type, RectTransform::kTypeName)) {
                if (!rect) rect = static_cast<RectTransform*>(c.get());
            } else if (typeIs(type, CanvasGroup::kTypeName)) {
                if (!group) group = static_cast<const CanvasGroup*>(c.get());
            } else if (auto* g = graphic ? nullptr : dynamic_cast<Graphic*>(c.get())) {
                graphic = g;
            } else if (!widget) {
                widget = dynamic_cast<const Selectable*>(c.get());
            }
        }
    }
};

} // namespace

void UiSystem::visit(RectTransform& rect, float alpha, bool blocks) {
    const UiParts parts(rect.object());
    visit(rect, parts.group, parts.graphic, alpha, blocks);
}

// alpha and blocks are passed by value, so a group affects its own object and subtree but not its
// siblings. A group at 0.5 inside another at 0.5 yields 0.25, or 0.5 if it ignores parent groups.
void UiSystem::visit(RectTransform& rect, const CanvasGroup* g, Graphic* graphic, float alpha, bool blocks) {
    Object& o = rect.object();
    if (g && g->enabled()) {
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    // The node is kept without its graphic, so the children are still laid out and visited.
    if (graphic && !graphic->isLive()) graphic = nullptr;
    m_nodes.push_back(Node{&rect, graphic, alpha, blocks});
    for (Transform* child : o.transform().children()) {
        if (!child->object().activeSelf()) continue;
        const UiParts parts(child->object());
        RectTransform* cr = parts.rect;
        if (!cr) continue; // an object that is not part of the interface hides its subtree
        const Selectable* widget = parts.widget;
        const float grow = widget && widget->isFocused() ? widget->focusScale : 1.f;
        // Must come before the visit below, which places the grandchildren from the bounds, origin
        // and scale set here.
        cr->layoutIn(rect.localMin(), rect.localMax(), rect.origin(), rect.scale(), grow);
        visit(*cr, parts.group, parts.graphic, alpha, blocks);
    }
}

void UiSystem::draw(UiDrawList& out) {
    layout();
    fillDrawList(out);
}

namespace {

/// A frame of four bars just outside the rectangle, `width` pixels thick.
void outline(UiDrawList& out, glm::vec2 min, glm::vec2 max, float width, const glm::vec4& colour) {
    // For a rectangle from (10, 10) to (50, 30) and width 2, the bars span (8, 8) to (52, 32). The
    // first two take the corners and the side bars stop short of them, so a translucent colour is
    // not laid on twice.
    const glm::vec2 a = min - width, b = max + width;
    out.rect({{a.x, a.y}, {b.x, min.y}, colour, {}});
    out.rect({{a.x, max.y}, {b.x, b.y}, colour, {}});
    out.rect({{a.x, min.y}, {min.x, max.y}, colour, {}});
    out.rect({{max.x, min.y}, {b.x, max.y}, colour, {}});
}

} // namespace

void UiSystem::fillDrawList(UiDrawList& out) const {
    // Should two widgets share a target graphic, the one registered later supplies the tint and
    // outline.
    std::unordered_map<const Graphic*, const Selectable*> widgets;
    for (const Selectable* s : m_selectables)
        if (s->targetGraphic) widgets[s->targetGraphic] = s;
    for (const Node& n : m_nodes) {
        // Alpha matters only for drawing; hitTest does not look at it, so a fully faded graphic
        // still takes hits unless its group stops them.
        if (!n.graphic || n.alpha <= 0.f) continue;
        glm::vec4 tint{1.f, 1.f, 1.f, n.alpha};
        const auto it = widgets.find(n.graphic);
        const Selectable* widget = it != widgets.end() ? it->second : nullptr;
        if (widget) tint *= widget->stateTint();
        n.graphic->draw(out, *n.rect, tint);
        // Drawn over the widget's face and under its caption and other children.
        if (widget && widget->isFocused() && widget->focusOutlineWidth > 0 && widget->focusOutlineColour.a > 0)
            outline(out, n.rect->screenMin(), n.rect->screenMax(), widget->focusOutlineWidth * n.rect->pixelScale(),
                    widget->focusOutlineColour * glm::vec4(1.f, 1.f, 1.f, n.alpha));
    }
}

void UiSystem::drawAll(Engine& engine, UiDrawList& out) {
    for (Scene* s : {&engine.scenes().persistent(), &engine.scenes().active()})
        if (UiSystem* ui = s->findSystem<UiSystem>()) ui->draw(out);
}

Object* UiSystem::hitTest(glm::vec2 p) const {
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        // A graphic that takes no hits lets the pointer through to whatever was drawn before it.
        if (!it->graphic || !it->graphic->raycastTarget || !it->blocks) continue;
        if (it->rect->containsScreenPoint(p)) return &it->rect->object();
    }
    return nullptr;
}

void UiSystem::addRect(RectTransform& r) {
    if (std::find(m_rects.begin(), m_rects.end(), &r) != m_rects.end()) return;
    // Order 0 means not numbered yet, as the counter starts at 1. A rectangle removed and added
    // again keeps its number and so its place among equal canvases.
    if (r.m_order == 0) r.m_order = m_nextOrder++;
    m_rects.push_back(&r);
}

void UiSystem::removeRect(RectTransform& r) {
    std::erase(m_rects, &r);
    // hitTest may run before the next layout and would otherwise follow a dead pointer.
    std::erase_if(m_nodes, [&](const Node& n) { return n.rect == &r; });
}

void UiSystem::addSelectable(Selectable& s) {
    if (std::find(m_selectables.begin(), m_selectables.end(), &s) == m_selectables.end()) m_selectables.push_back(&s);
}

void UiSystem::removeSelectable(Selectable& s) { std::erase(m_selectables, &s); }

void UiSystem::addEventSystem(EventSystem& e) {
    if (std::find(m_eventSystems.begin(), m_eventSystems.end(), &e) == m_eventSystems.end()) m_eventSystems.push_back(&e);
}

void UiSystem::removeEventSystem(EventSystem& e) { std::erase(m_eventSystems, &e); }

// Reads the object behind every node, so the listed rectangles must still be alive when this is
// called.
void UiSystem::forget(Object& o) {
    for (PointerState& p : m_pointers) {
        if (p.pressed == &o) p.pressed = nullptr;
        std::erase(p.hover, &o);
    }
    for (EventSystem* es : m_eventSystems) {
        if (es->m_selected == &o) es->m_selected = nullptr;
        if (es->firstSelected == &o) es->firstSelected = nullptr;
    }
    for (Selectable* s : m_selectables) s->forgetObject(o);
    std::erase_if(m_nodes, [&](const Node& n) { return &n.rect->object() == &o; });
}

} // namespace velox
