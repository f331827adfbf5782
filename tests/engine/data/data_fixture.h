#pragma once

#include "support/test_world.h"
#include "support/scratch_dir.h"

#include "engine/data/content_library.h"
#include "engine/data/describe.h"
#include "engine/data/type_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velox::test {

/// A data asset with a list of templates, like a designer's car list.
class TestGarage : public DataAsset {
    VELOX_ASSET(TestGarage)
public:
    std::vector<Object*> cars;
    std::string title;
};

/// A nested record in a component.
struct TestWaypoint {
    std::string label;
    glm::vec3 where{0.f};
    static void describe(Describe& d) { d.field("label", &TestWaypoint::label).field("where", &TestWaypoint::where); }
};

/// A component with one field of each kind data files can set.
class TestEverything : public Behaviour {
    VELOX_COMPONENT(TestEverything)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    glm::vec3 offset{0.f};
    glm::vec4 colour{0.f};
    glm::quat turn{1, 0, 0, 0};
    Curve curve;
    Object* target = nullptr;
    TestEverything* peer = nullptr;
    std::shared_ptr<const TestGarage> garage;
    std::vector<Binding> onClick;
    std::vector<TestWaypoint> waypoints;
    std::vector<int> numbers;

    // Operations a binding can call.
    std::string lastCall;
    void Choose(std::string s) { lastCall = "Choose " + s; }
    void SetCount(int n) { count = n; }
    void SetSpeed(float f) { speed = f; }
    void Toggle() { flag = !flag; }
    void Point(Object* o) { target = o; }
};

/// A temporary content folder the test writes files into.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine.types().addComponent<TestEverything>();
        world.engine.types().addAsset<TestGarage>();
        world.engine.scenes().content().setRoot(root.string());
    }
    void write(const std::string& file, const std::string& text) {
        const auto path = root / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    ScratchDir scratch{"velox-content"};
    std::filesystem::path root = scratch.path();
    TestWorld world;
};

} // namespace velox::test
