#pragma once

namespace velox {
class Describe;
class Object;
} // namespace velox

/// Authoring data of the page switcher: an object shown on desktop and/or phones.
class _ListOfMenuGameobject {
public:
    velox::Object* objList = nullptr;
    bool Desktop = false;
    bool Mobile = false;

    static void describe(velox::Describe& d);
};
