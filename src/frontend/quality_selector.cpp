/*
 * Drives the quality and resolution controls through the platform's application service, which is
 * looked up on each use and may be absent. A quality choice takes effect at once, while stepping
 * through resolutions changes only the index and the label until ValidateResolution applies the
 * shown entry. The resolution list is fetched afresh by each method that needs it, so the stored
 * index is checked or wrapped before it is used.
 */
#include "frontend/quality_selector.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/services/application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <string>

void QualitySelector::describe(velox::Describe& d) {
    d.field("currentResolution", &QualitySelector::currentResolution);
    d.field("txt_Resolution", &QualitySelector::txt_Resolution);
    d.field("l_QualityButtons", &QualitySelector::l_QualityButtons);
    d.field("l_QualityCheckmarks", &QualitySelector::l_QualityCheckmarks);
    d.field("LastHeightResolution", &QualitySelector::LastHeightResolution);
    d.field("LastWidthResolution", &QualitySelector::LastWidthResolution);
    d.operation("ChooseQualitySettings", &QualitySelector::ChooseQualitySettings);
    d.operation("InitQualitySettingsOnScreen", &QualitySelector::InitQualitySettingsOnScreen);
    d.operation("ChooseResolution", &QualitySelector::ChooseResolution);
    d.operation("ValidateResolution", &QualitySelector::ValidateResolution);
}

velox::Application* QualitySelector::application() const { return engine()->service<velox::Application>(); }

void QualitySelector::showResolution(const velox::Resolution& r) {
    if (txt_Resolution) txt_Resolution->setText(std::to_string(r.width) + "x" + std::to_string(r.height));
}

// When several entries have the screen's size, the last one wins. When none has it, the index
// keeps its earlier value although the label shows the real size.
void QualitySelector::onStart() {
    velox::Application* app = application();
    if (!app) return;
    const velox::Resolution screen = app->currentResolution();
    showResolution(screen);
    const std::vector<velox::Resolution> list = app->resolutions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].width == screen.width && list[i].height == screen.height) currentResolution = static_cast<int>(i);
    InitQualitySettingsOnScreen();
}

void QualitySelector::InitQualitySettingsOnScreen() {
    velox::Application* app = application();
    // Without the service the level is -1, which matches no index, so every check mark is hidden.
    const int level = app ? app->qualityLevel() : -1;
    for (std::size_t i = 0; i < l_QualityCheckmarks.size(); ++i)
        if (l_QualityCheckmarks[i]) l_QualityCheckmarks[i]->setActive(static_cast<int>(i) == level);
}

// The marks are redrawn from the level the service reports, not from the argument, so they follow
// what is really in force.
void QualitySelector::ChooseQualitySettings(int level) {
    if (velox::Application* app = application()) app->setQualityLevel(level, true);
    InitQualitySettingsOnScreen();
}

void QualitySelector::ChooseResolution(int value) {
    velox::Application* app = application();
    if (!app) return;
    const std::vector<velox::Resolution> list = app->resolutions();
    const int n = static_cast<int>(list.size());
    if (n == 0) return;
    // With 5 entries, an index of 7 becomes 2 and -1 becomes 4.
    currentResolution = ((currentResolution % n) + n) % n; // the list may have shrunk since
    const int start = currentResolution;
    // Taken before the loop, because each candidate is compared with the starting entry and not
    // with the one just passed over.
    LastWidthResolution = list[start].width;
    LastHeightResolution = list[start].height;
    // Entries sharing a width or a height with the starting one are passed over. When
    // every entry does (one mode, as phones report), the step stops after one full turn,
    // back where it started.
    for (int steps = 0; steps < n; ++steps) {
        currentResolution += value;
        // Any step below zero lands on the last entry, and a step past the end wraps: with 5
        // entries, 0 - 1 gives 4 and 4 + 1 gives 0.
        if (currentResolution < 0) currentResolution = n - 1;
        else currentResolution %= n;
        showResolution(list[currentResolution]);
        const velox::Resolution& r = list[currentResolution];
        // Both sizes must differ. From 1920x1080, the entries 1920x1200 and 1280x1080 are passed
        // over and 1280x720 is taken.
        if (r.height != LastHeightResolution && r.width != LastWidthResolution) return;
    }
    // Set explicitly, since with steps other than 1 or -1 the loop need not end on the entry it
    // began with.
    currentResolution = start;
    showResolution(list[start]);
}

void QualitySelector::ValidateResolution() {
    velox::Application* app = application();
    if (!app) return;
    const std::vector<velox::Resolution> list = app->resolutions();
    // The list is read again here, so an index kept from an earlier, longer list is refused
    // instead of read out of bounds.
    if (currentResolution < 0 || currentResolution >= static_cast<int>(list.size())) return;
    // The label then names the screen as it is, even where it first showed a size the
    // list lacks.
    if (app->setResolution(list[currentResolution].width, list[currentResolution].height, true)) showResolution(list[currentResolution]);
}
