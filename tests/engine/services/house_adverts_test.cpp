// The game's own adverts: when one is ready, what closes it, that the game under it reads
// no input, and the content file that lists them.
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/services/house_adverts.h"
#include "engine/ui/ui_draw_list.h"
#include "support/scratch_dir.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velox::test {
namespace {

// A world with input and adverts installed as engine services. The engine owns both, so the raw
// pointers are valid only while the world lives. Two adverts are listed so that taking turns can
// be seen.
struct AdvertWorld {
    explicit AdvertWorld(bool enabled = true) {
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        ads = &world.engine.setService(std::make_unique<HouseAdverts>(
            world.engine, std::vector<HouseAdvert>{{"pictures/a.png", {1280, 720}, "Track 02 is waiting"}, {"pictures/b.png", {512, 512}, "Try the Viper"}},
            enabled));
    }
    /// One frame with this key (a keyboard key, the left mouse button or a pad button on
    /// any pad) going down; returns whether the game still read it.
    bool pressSeenByGame(KeyCode key) {
        // Queued input takes effect in the next step, so the press is read after one frame and
        // before the release is queued. The second step delivers the release, which lets the same
        // key be pressed afresh by a later call.
        queue(key, true);
        world.stepFrames(1);
        // A mouse press counts as read by the game only if a pointer event is there as well.
        const bool seen = input->pressedThisFrame(key) && (key != Key::Mouse0 || !input->pointerEvents().empty());
        queue(key, false);
        world.stepFrames(1);
        return seen;
    }
    void queue(KeyCode key, bool down) {
        if (key == Key::Mouse0) return input->queueMouseButton(0, down, {300, 200});
        // Pad codes form one block of kPadButtonCount values, and the offset from its start is the
        // button index.
        if (key >= Key::JoystickButton0 && key < Key::JoystickButton0 + kPadButtonCount) {
            // The pad is connected on the first pad press and its id is reused afterwards.
            if (pad == 0) input->queuePadConnected(pad = input->newVirtualPadId(), "Test pad");
            return input->queuePadButton(pad, key - Key::JoystickButton0, down);
        }
        input->queueKey(key, down);
    }
    // Zero means no pad has been connected yet.
    int pad = 0;
    TestWorld world;
    Input* input = nullptr;
    HouseAdverts* ads = nullptr;
};

TEST(HouseAdverts, ReadyOnceInitialisedThenAtMostOnceEveryFewMinutes) {
    AdvertWorld w;
    EXPECT_FALSE(w.ads->isReady()) << "nothing before the game starts the service";
    w.ads->initialize("velox", false);
    EXPECT_TRUE(w.ads->isReady());
    w.ads->show();
    // Stops the test on null, since the next line dereferences it.
    ASSERT_NE(w.ads->showing(), nullptr);
    EXPECT_EQ(w.ads->showing()->caption, "Track 02 is waiting");
    EXPECT_FALSE(w.ads->isReady()) << "not while one is up";
    w.pressSeenByGame(Key::Return);
    EXPECT_EQ(w.ads->showing(), nullptr);
    // Ten seconds short of the interval. The later 10.5 bring the total since closing to half a
    // second past it, a margin of several 0.1 second steps.
    w.world.runFor(HouseAdverts::kSecondsBetweenAdverts - 10, 0.1);
    EXPECT_FALSE(w.ads->isReady());
    w.ads->show();
    EXPECT_EQ(w.ads->shownCount(), 1) << "show does nothing when none is ready";
    w.world.runFor(10.5, 0.1);
    ASSERT_TRUE(w.ads->isReady());
    w.ads->show();
    // The refused show in between did not use up a turn, so the second advert in the list comes
    // next.
    EXPECT_EQ(w.ads->showing()->caption, "Try the Viper") << "the adverts take turns";
}

TEST(HouseAdverts, AClickReturnOrValidateClosesItAndTheGameReadsNothingMeanwhile) {
    const KeyCode closers[] = {Key::Mouse0, Key::Return, Key::KeypadEnter, anyPadButtonKeyCode(16)};
    for (KeyCode key : closers) {
        SCOPED_TRACE(key);
        // Each key needs a fresh world: after one advert closes, the waiting time would make
        // another show do nothing.
        AdvertWorld w;
        w.ads->initialize("velox", false);
        w.ads->show();
        EXPECT_FALSE(w.pressSeenByGame(Key::Space)) << "other keys neither close it nor reach the game";
        EXPECT_NE(w.ads->showing(), nullptr);
        // The advert closes on this very press, yet the game must not read it, or one press would
        // both close the advert and act in the game.
        EXPECT_FALSE(w.pressSeenByGame(key)) << "the closing press is the advert's";
        EXPECT_EQ(w.ads->showing(), nullptr);
        EXPECT_TRUE(w.pressSeenByGame(key)) << "closed, the game reads input again";
    }
}

TEST(HouseAdverts, AServiceSwitchedOffIsNeverReadyAndDrawsNothing) {
    AdvertWorld w(false);
    w.ads->initialize("velox", false);
    // Waits past the whole interval, so being unready cannot be put down to the pause between
    // adverts.
    w.world.runFor(HouseAdverts::kSecondsBetweenAdverts + 1, 0.1);
    EXPECT_FALSE(w.ads->isReady());
    w.ads->show();
    EXPECT_EQ(w.ads->showing(), nullptr);
    UiDrawList list;
    w.ads->draw(list, {1280, 720});
    EXPECT_TRUE(list.items.empty());
    AdvertWorld none(true);
    // A second instance, separate from the installed service and switched on, so only its empty
    // list can keep it from being ready. The other world just lends its engine.
    HouseAdverts empty(none.world.engine, {}, true);
    empty.initialize("velox", false);
    EXPECT_FALSE(empty.isReady()) << "no adverts listed: none ready";
}

TEST(HouseAdverts, DrawsThePictureWithItsShapeAndTheCaptionOverTheWholeScreen) {
    AdvertWorld w;
    w.ads->initialize("velox", false);
    w.ads->show();
    UiDrawList list;
    w.ads->draw(list, {1920, 1080});
    ASSERT_GE(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].rect.min, glm::vec2(0, 0));
    EXPECT_EQ(list.items[0].rect.max, glm::vec2(1920, 1080));
    // Points into the draw list, which must not change while this is in use.
    const UiDrawList::Rect* picture = nullptr;
    // Joins the text items with a separator, so the caption may sit in whichever one the drawing
    // uses.
    std::string texts;
    for (const auto& item : list.items) {
        if (!item.isText && item.rect.image == "pictures/a.png") picture = &item.rect;
        if (item.isText) texts += item.text.text + "|";
    }
    ASSERT_NE(picture, nullptr);
    const glm::vec2 size = picture->max - picture->min;
    // The shape must survive scaling: 1280 / 720 is about 1.778, whatever size the picture is
    // drawn at.
    EXPECT_NEAR(size.x / size.y, 1280.f / 720.f, 1e-3f);
    EXPECT_NEAR((picture->min.x + picture->max.x) / 2, 960.f, 0.5f) << "centred";
    EXPECT_NE(texts.find("Track 02 is waiting"), std::string::npos);
}

// The repeated "gdpr" entry adds nothing, while "ccpa" with the same key gets its own, so three
// calls leave two records.
TEST(HouseAdverts, ConsentIsRecordedOncePerCategoryAndKey) {
    AdvertWorld w;
    w.ads->setConsentMetaData("gdpr", "consent", "true");
    w.ads->setConsentMetaData("gdpr", "consent", "true");
    w.ads->setConsentMetaData("ccpa", "consent", "false");
    ASSERT_EQ(w.ads->consent().size(), 2u);
    EXPECT_EQ(w.ads->consent()[0].category, "gdpr");
    EXPECT_EQ(w.ads->consent()[0].value, "true");
    w.ads->initialize("velox-id", false);
    EXPECT_EQ(w.ads->gameId(), "velox-id");
    EXPECT_FALSE(w.ads->testMode());
}

TEST(HouseAdverts, TheContentFileListsTheAdvertsOrSaysWhatIsWrong) {
    ScratchDir dir("velox-adverts");
    const std::string path = (dir.path() / "adverts.json").string();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // it is loaded.
    std::ofstream(path) << R"({"adverts": [{"picture": "pictures/t.png", "size": [640, 360], "caption": "Open track 3"}]})";
    std::string error;
    const auto adverts = HouseAdverts::load(path, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(adverts[0].picture, "pictures/t.png");
    EXPECT_EQ(adverts[0].size, glm::vec2(640, 360));
    // In turn: a number in place of the list, text that is not JSON, a missing size, and a zero
    // width.
    const char* bad[] = {"{\"adverts\": 3}", "not json", R"({"adverts": [{"picture": "p.png", "caption": "no size"}]})",
                         R"({"adverts": [{"picture": "p.png", "size": [0, 5], "caption": "flat"}]})"};
    for (const char* text : bad) {
        std::ofstream(path) << text;
        // Every message must name the path, so one left from the previous text would hide a
        // missing report.
        error.clear();
        EXPECT_TRUE(HouseAdverts::load(path, error).empty()) << text;
        EXPECT_NE(error.find(path), std::string::npos) << text << ": " << error;
    }
    error.clear();
    // A missing file gives an error as well as an empty list, so it can be told from a file that
    // lists nothing.
    EXPECT_TRUE(HouseAdverts::load((dir.path() / "none.json").string(), error).empty());
    EXPECT_NE(error, "");
    // The game's own list reads.
    error.clear();
    EXPECT_FALSE(HouseAdverts::load(std::string(VELOX_TEST_CONTENT_DIR) + "/adverts.json", error).empty()) << error;
}

} // namespace
} // namespace velox::test
