#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {

/// Horizontal and vertical placement of text inside its rectangle.
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// What the interface wants drawn this frame, in window pixels (origin top left, y down),
/// in drawing order: rectangles (plain or pictures), texts and filled shapes. The UI
/// layer and the immediate GUI fill it; the renderer draws it over the 3D view; the null
/// renderer ignores it.
struct UiDrawList {
    struct Rect {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        glm::vec4 colour{1.f};
        std::string image; // picture name ("" plain colour)
    };
    struct Text {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        std::string text; // may hold <color=#RRGGBBAA>…</color> tags
        float fontSize = 14;
        glm::vec4 colour{1.f};
        TextAlign align = TextAlign::UpperLeft;
        bool bold = false; // the bold face of the font family
    };
    /// Filled triangles of one colour: every three points are one triangle.
    struct Shape {
        std::vector<glm::vec2> triangles;
        glm::vec4 colour{1.f};
    };
    struct Item {
        bool isText = false;
        Rect rect;
        Text text;
        glm::vec2 clipMin{0.f}; // scissor; max < min means none
        glm::vec2 clipMax{-1.f};
        bool isShape = false; // then only `shape` counts
        Shape shape;
    };

    std::vector<Item> items;

    void clear() { items.clear(); }
    void rect(const Rect& r) {
        Item& item = items.emplace_back();
        item.rect = r;
    }
    void text(const Text& t) {
        Item& item = items.emplace_back();
        item.isText = true;
        item.text = t;
    }
    /// Adds the shape unless it has no whole triangle.
    void shape(Shape s) {
        if (s.triangles.size() < 3) return;
        Item& item = items.emplace_back();
        item.isShape = true;
        item.shape = std::move(s);
    }
};

} // namespace velox
