#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_warning.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "tests/engine/core/fault_vfs.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/gui.h"
#include "tests/temp_dir.h"

namespace {

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (const yw::gui::Record& r : yw::gui::frameRecords())
    if (r.kind == yw::gui::Record::Kind::Label) out.push_back(r.text);
  return out;
}

// The player sees why progress is not saved while it is not, and nothing once
// a change reaches the file again.
TEST(SaveWarning, ShowsTheReasonOnlyWhileProgressCannotBeSaved) {
  yw::test::TempDir dir;
  yw::SettingsStore::openFile(dir.str())->setInt("coinsreward", 777);
  yw::Engine engine;
  yw::screen::setSize(640, 360);
  // The records keep the last frame that drew anything; the marker draws every frame.
  struct Marker : yw::Component {
    void onGui() override { yw::gui::label({0, 0, 10, 10}, "marker"); }
  };
  engine.addSandboxScene("s", [](yw::Scene&) {
    auto* o = yw::GameObject::create("w");
    o->addComponent<Marker>();
    o->addComponent<app::SaveWarning>();
  });
  engine.loadSceneNow("s");
  {
    yw::test::FaultVfs vfs;
    vfs.faults.readOnlyMedia = true;
    yw::LogCapture log;
    yw::setPrefs(yw::SettingsStore::openFile(dir.str()));
    EXPECT_EQ(yw::prefs().getInt("coinsreward"), 777);
    engine.frame(1.0f / 60);
    const auto shown = labels();
    ASSERT_EQ(shown.size(), 3u);  // the marker, then the line and its shadow
    EXPECT_NE(shown.back().find("progress cannot be saved"), std::string::npos) << shown.back();
  }
  yw::prefs().setInt("coinsreward", 800);
  engine.frame(1.0f / 60);
  EXPECT_EQ(labels(), std::vector<std::string>{"marker"});
  yw::setPrefs(yw::SettingsStore::inMemory());
}

}  // namespace
