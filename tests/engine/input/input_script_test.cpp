/*
 * Checks that text scripts of timed input are parsed into commands and played into the engine on
 * the right frame. Parsing and file loading return a result that tests false on failure and fill
 * an error string with the source name and, for a bad line, its number. The playing tests put an
 * input service and a script player into a test world, step frames one by one and read the input
 * state after each step. Commands are timed by frame number or by seconds, and the tests rely on
 * steps of 0.02 s to know where a time lands. Window commands go through a display interface,
 * which is replaced here by a recorder or left null.
 */
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/services/application.h"
#include "engine/services/display_control.h"
#include "support/test_world.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace velox::test {
namespace {

// A test world with an input service. The base is constructed first, so engine exists when the
// member initialiser uses it. The engine owns the service and input is only a reference to it.
struct ScriptWorld : TestWorld {
    Input& input = engine.setService(std::make_unique<Input>(engine));

    // Parses the text and hands the commands to a player service that runs them as frames are
    // stepped. The name "test.script" is what later log messages begin with. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void play(std::string_view text) {
        std::string error;
        auto script = parseInputScript(text, "test.script", error);
        ASSERT_TRUE(script) << error;
        engine.setService(std::make_unique<InputScriptPlayer>(engine, std::move(*script)));
    }
};

TEST(InputScript, ReadsEveryCommand) {
    std::string error;
    auto s = parseInputScript(R"(# a comment line

at frame 30 key down Return      # a trailing comment
at 1.5s key press UpArrow
at 1750ms key up Mouse1
at 2s pointer down 960 540
at 2s pointer up
at 2s pointer move 10.5 20
at 2s touch 2 down 300 900
at 3s pad connect "Xbox Controller # 2"
at 3s pad connect
at 4s pad 1 button 16 press
at 5s pad 2 axis 1 -1.0
at 6s pad 1 disconnect
at 7s window size 800 600
at 8s window minimise
at 9s window restore
at 10s quit 3
)",
                              "menu.script", error);
    ASSERT_TRUE(s) << error;
    using K = InputScriptCommand::Kind;
    ASSERT_EQ(s->commands.size(), 16u);
    const auto& c = s->commands;
    EXPECT_TRUE(c[0].byFrame);
    EXPECT_EQ(c[0].frame, 30u);
    EXPECT_EQ(c[0].key, Key::Return);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[1].seconds, 1.5);
    EXPECT_EQ(c[1].action, InputScriptCommand::Action::Press);
    // Milliseconds are turned into seconds: 1750 / 1000 = 1.75.
    EXPECT_DOUBLE_EQ(c[2].seconds, 1.75);
    // Mouse buttons are consecutive key codes, so Mouse1 is one after Mouse0.
    EXPECT_EQ(c[2].key, Key::Mouse0 + 1);
    EXPECT_EQ(c[3].kind, K::Pointer);
    EXPECT_EQ(c[3].position, glm::vec2(960, 540));
    EXPECT_EQ(c[6].kind, K::Touch);
    EXPECT_EQ(c[6].index, 2);
    EXPECT_EQ(c[7].name, "Xbox Controller # 2");
    // A pad connected without a name is called "Pad".
    EXPECT_EQ(c[8].name, "Pad");
    EXPECT_EQ(c[9].kind, K::PadButton);
    // The index field is shared: it holds the finger for a touch, the button number for a pad
    // button and the exit code for quit.
    EXPECT_EQ(c[9].index, 16);
    EXPECT_EQ(c[10].kind, K::PadAxis);
    EXPECT_EQ(c[10].pad, 2);
    EXPECT_FLOAT_EQ(c[10].value, -1.f);
    EXPECT_EQ(c[11].kind, K::PadDisconnect);
    EXPECT_EQ(c[12].kind, K::WindowSize);
    // A window size reuses the position field, with width in x and height in y.
    EXPECT_EQ(c[12].position, glm::vec2(800, 600));
    EXPECT_EQ(c[13].kind, K::WindowMinimise);
    EXPECT_EQ(c[14].kind, K::WindowRestore);
    EXPECT_EQ(c[15].kind, K::Quit);
    EXPECT_EQ(c[15].index, 3);
}

// Each case is one bad line and a piece of the error it must give. The whole script is refused,
// even though the lines before the bad one are fine.
TEST(InputScript, RefusesBadLinesWithFileAndLine) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"at 1s jump", "unknown command 'jump'"},
        {"key down A", "must start with a time stamp"},
        {"at 1.5 key down A", "bad time stamp '1.5'"},
        {"at -1s key down A", "bad time stamp"},
        {"at xs key down A", "bad time stamp"},
        {"at frame 0 key down A", "frame number"},
        {"at frame 2.5 key down A", "frame number"},
        {"at 1s key down Jump", "unknown key name 'Jump'"},
        {"at 1s key down leftarrow", "unknown key name"},
        {"at 1s key down Joystick1Button16", "use 'pad N button B'"},
        {"at 1s key hold A", "expected down, up or press"},
        {"at 1s pad 1 axis 11 0.5", "axis must be"},
        {"at 1s pad 1 axis 1 1.5", "-1..1"},
        {"at 1s pad 1 button 20 down", "button must be"},
        {"at 1s pad 0 button 1 down", "pad number"},
        {"at 1s pad 1 wiggle", "expected disconnect, button or axis"},
        {"at 1s pad connect \"Open quote", "quote is not closed"},
        {"at 1s pointer down 10", "missing y position"},
        {"at 1s quit now", "exit code"},
        {"at 1s key down A B", "unexpected 'B'"},
        // Only plain decimals, not everything strtod takes.
        {"at 0x10s key down A", "bad time stamp '0x10s'"},
        {"at 1e1s key down A", "bad time stamp '1e1s'"},
        {"at infs key down A", "bad time stamp 'infs'"},
        {"at 1.5.2s key down A", "bad time stamp '1.5.2s'"},
        {"at 1s pad 1 axis 1 0x1", "axis value must be a number, got '0x1'"},
        {"at 1s pad 1 axis 1 nan", "axis value must be a number, got 'nan'"},
        {"at 1s pointer down 1e3 5", "x position must be a number, got '1e3'"},
        {"at 1s pointer down - 5", "x position must be a number, got '-'"},
        {"at 1s window", "missing size, minimise or restore"},
        {"at 1s window close", "expected size, minimise or restore after 'window', got 'close'"},
        {"at 1s window size 800", "missing window height"},
        {"at 1s window size 800.5 600", "window width must be a whole number from 64 to 16384"},
        {"at 1s window size 32 600", "window width must be a whole number from 64 to 16384"},
        {"at 1s window size 800 99999", "window height must be a whole number from 64 to 16384"},
        {"at 1s window minimise now", "unexpected 'now'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A valid command and a comment come first, so the bad line is always the third and the
        // error must say "bad.script:3: ". A parser that skipped comments when counting would
        // report 2.
        const std::string text = std::string("at frame 1 key down A\n# fine so far\n") + c.line + "\n";
        EXPECT_FALSE(parseInputScript(text, "bad.script", error)) << c.line;
        EXPECT_NE(error.find("bad.script:3: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    // Times must not decrease: 1 s after 2 s is refused at the second line. Order is checked
    // separately for frames and for seconds, so frame 1 may follow 2 s.
    EXPECT_FALSE(parseInputScript("at 2s key down A\nat 1s key up A\n", "order.script", error));
    EXPECT_NE(error.find("order.script:2: time stamp goes backwards"), std::string::npos) << error;
    EXPECT_TRUE(parseInputScript("at 2s key down A\nat frame 1 key up A\n", "mixed.script", error))
        << "frames and seconds are separate timelines";
}

// Steps are 0.02 s, so 0.1 s falls on frame 5. A press is down on its own frame and up on the
// next: Return goes down on 3 and up on 4. Space goes down by seconds on frame 5 and up by frame
// number on 6, so both timelines run side by side.
TEST(InputScript, CommandsLandOnTheirFrames) {
    ScriptWorld w;
    w.play("at frame 3 key press Return\n"
           "at 0.1s key down Space\n"
           "at frame 6 key up Space\n");
    w.stepFrames(2);
    EXPECT_FALSE(w.input.held(Key::Return));
    w.stepFrames(1); // frame 3
    EXPECT_TRUE(w.input.pressedThisFrame(Key::Return));
    w.stepFrames(1); // frame 4: a press lets go on the next frame
    EXPECT_TRUE(w.input.releasedThisFrame(Key::Return));
    EXPECT_FALSE(w.input.held(Key::Space)) << "0.08 s so far";
    w.stepFrames(1); // frame 5, 0.1 s
    EXPECT_TRUE(w.input.pressedThisFrame(Key::Space));
    w.stepFrames(1); // frame 6
    EXPECT_TRUE(w.input.releasedThisFrame(Key::Space));
}

// Commands on the same frame run in script order, so "One" becomes pad 1 and "Two" pad 2. The
// checks after each step follow the script frame by frame.
TEST(InputScript, DrivesPadsPointersAndQuits) {
    ScriptWorld w;
    w.play("at frame 1 pad connect \"One\"\n"
           "at frame 1 pad connect \"Two\"\n"
           "at frame 2 pad 2 axis 1 -1\n"
           "at frame 2 pad 1 button 9 down\n"
           "at frame 3 pad 1 disconnect\n"
           "at frame 3 pad 5 button 1 down\n"
           "at frame 4 pointer down 100 200\n"
           "at frame 5 pointer up\n"
           "at frame 6 quit 2\n");
    w.stepFrames(1);
    ASSERT_EQ(w.input.padCount(), 2);
    w.stepFrames(1);
    EXPECT_EQ(w.input.axis("Joystick2Axis1"), -1.f);
    EXPECT_TRUE(w.input.pressedThisFrame(keyCodeFromName("Joystick1Button9")));
    w.stepFrames(1);
    ASSERT_EQ(w.input.padCount(), 1);
    // When pad 1 leaves, the later pad moves down a number. "Two" is now pad 1 and keeps its axis
    // value, so the -1 first read from Joystick2Axis1 is now found at Joystick1Axis1.
    EXPECT_EQ(w.input.pads()[0].name, "Two");
    EXPECT_EQ(w.input.axis("Joystick1Axis1"), -1.f);
    // A command for a pad that is not connected is logged with its script line, here the sixth,
    // and the rest of the script goes on.
    EXPECT_TRUE(w.logged("test.script:6: no pad 5 is connected"));
    w.stepFrames(1);
    EXPECT_TRUE(w.input.pressedThisFrame(Key::Mouse0));
    ASSERT_EQ(w.input.pointerEvents().size(), 1u);
    EXPECT_EQ(w.input.pointerEvents()[0].position, glm::vec2(100, 200));
    w.stepFrames(1);
    ASSERT_EQ(w.input.pointerEvents().size(), 1u);
    EXPECT_EQ(w.input.pointerEvents()[0].kind, PointerEvent::Kind::Up);
    // "pointer up" takes no coordinates, so the event reuses the last position, (100, 200).
    EXPECT_EQ(w.input.pointerEvents()[0].position, glm::vec2(100, 200));
    EXPECT_FALSE(w.engine.quitRequested());
    w.stepFrames(1);
    EXPECT_TRUE(w.engine.quitRequested());
    EXPECT_EQ(w.engine.exitCode(), 2);
    EXPECT_TRUE(w.engine.service<InputScriptPlayer>()->finished());
}

// The window commands reach the display as a player's own hands would: the size the
// script names, minimise, restore. Where there is no window, the line says so.
class RecordingDisplay : public DisplayControl {
public:
    std::vector<Resolution> resolutions() const override { return {currentResolution()}; }
    Resolution currentResolution() const override { return {1280, 720, 60}; }
    bool setResolution(int, int, bool) override { return false; }
    bool isFullScreen() const override { return false; }
    // The three window calls note themselves in order and return true for success. The size is
    // written as text, so 800 by 600 becomes "size 800x600".
    bool resizeWindow(int width, int height) override {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
        return true;
    }
    bool minimiseWindow() override {
        calls.emplace_back("minimise");
        return true;
    }
    bool restoreWindow() override {
        calls.emplace_back("restore");
        return true;
    }
    std::vector<std::string> calls;
};

// The same script runs twice, first with a recording display and then with none. Without a display
// each of the three commands logs its own line and the script still reaches the next one.
TEST(InputScript, WindowCommandsGoToTheDisplayOrSayThereIsNone) {
    const char* script = "at frame 1 window size 800 600\n"
                         "at frame 2 window minimise\n"
                         "at frame 3 window restore\n";
    {
        RecordingDisplay display; // outlives the application that uses it
        ScriptWorld w;
        w.engine.setService(std::make_unique<Application>(w.engine, &display));
        w.play(script);
        w.stepFrames(1);
        EXPECT_EQ(display.calls, std::vector<std::string>({"size 800x600"}));
        // Two more frames add one call each, behind the first, so the full list also proves the
        // order.
        w.stepFrames(2);
        EXPECT_EQ(display.calls, std::vector<std::string>({"size 800x600", "minimise", "restore"}));
    }
    ScriptWorld headless;
    headless.engine.setService(std::make_unique<Application>(headless.engine, nullptr));
    headless.play(script);
    headless.stepFrames(3);
    for (const char* line : {"test.script:1: there is no window here", "test.script:2: there is no window here",
                             "test.script:3: there is no window here"})
        EXPECT_TRUE(headless.logged(line)) << line;
}

// Covers reading a script from disk, playing it, and the errors for a bad and a missing file.
TEST(InputScript, LoadsFromAFile) {
    const auto dir = std::filesystem::temp_directory_path() / "velox_input_script_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ok.script").string();
    {
        // The inner block closes the stream, which flushes the text to disk before the loader
        // opens the file.
        std::ofstream f(path);
        f << "at 1s key down A\n";
    }
    std::string error;
    auto s = loadInputScript(path, error);
    ASSERT_TRUE(s) << error;
    // The path becomes the script's source name, in place of the short names the other tests pass.
    EXPECT_EQ(s->source, path);
    EXPECT_EQ(s->commands.size(), 1u);
    ScriptWorld w;
    ASSERT_TRUE(playInputScript(w.engine, path, error)) << error;
    // 50 steps of 0.02 s reach the 1 s at which A goes down, and with no key up in the script it
    // stays held.
    w.stepFrames(50); // 1 s
    EXPECT_TRUE(w.input.held(Key::A));
    const std::string bad = (dir / "bad.script").string();
    std::ofstream(bad) << "at 1s key down A\nat 2s fly\n";
    EXPECT_FALSE(playInputScript(w.engine, bad, error));
    EXPECT_NE(error.find("bad.script:2: unknown command 'fly'"), std::string::npos) << error;
    EXPECT_FALSE(loadInputScript((dir / "missing.script").string(), error));
    EXPECT_NE(error.find("missing.script: cannot read"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// A folder, a device and a pipe must each be refused by kind before any reading starts, since
// reading the last two would not come to an end.
TEST(InputScript, RefusesWhatIsNotARegularFile) {
    ScratchDir scratch("velox-script");
    const std::string pipe = (scratch / "pipe.script").string();
    // The pipe has no writer, so opening it for reading in the usual way would block the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::pair<std::string, const char*> cases[] = {
        {scratch.path().string(), "is a directory"},
        {"/dev/zero", "is a device"}, // would never end
        {pipe, "is a pipe"},          // would wait for a writer
    };
    for (const auto& [path, problem] : cases) {
        std::string error;
        EXPECT_FALSE(loadInputScript(path, error)) << path;
        EXPECT_NE(error.find(path + ": cannot read the input script: it " + problem), std::string::npos) << error;
    }
}

} // namespace
} // namespace velox::test
