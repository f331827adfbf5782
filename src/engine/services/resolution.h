#pragma once

namespace velox {

/// One screen mode: size in pixels and refresh rate in hertz (0 when unknown).
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    bool operator==(const Resolution& o) const { return width == o.width && height == o.height && refreshRate == o.refreshRate; }
};

} // namespace velox
