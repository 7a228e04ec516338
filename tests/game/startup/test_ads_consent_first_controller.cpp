/*
 * Tests the start-up consent flow of AdsConsentFirstController. With consent stored, the splash
 * shows and the menu loads five seconds later; without it, pictures are requested, a two-screen
 * dialog opens, and its OK leads to the same splash and wait. A test writes settings and picture
 * files, calls start(), then settle(), which runs frames until no transfer is pending, because
 * pictures and their log lines arrive only after that. Menu loads are counted by a stub scene. The
 * last test answers the shipped scene through its real buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/startup_scene.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/net/net_service.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/ProgressKeys.h"
#include "game/startup/AdsConsentFirstController.h"
#include "tests/engine/net/frames_until.h"
#include "tests/temp_dir.h"
#include "game/core/SceneIds.h"

using namespace yw;
using Controller = AdsConsentFirstController;

namespace {

// Prefixed to each picture's file name, as in "yw-euConsentS1.jpg".
constexpr const char* kGame = "yw-eu";

// A start-up scene of three screens, each with a disabled Image as the scene
// would leave it, over a data folder that holds what the test writes.
struct StartupTest : ::testing::Test {
  // Declared before the engine and so destroyed after it: the folder is still there while the
  // engine shuts down.
  test::TempDir data;
  Engine engine;
  LogCapture log;
  int menuLoads = 0;
  // Stays at -1 until the menu scene is built.
  double menuLoadedAt = -1;
  Controller* c = nullptr;
  GameObject *splash = nullptr, *screen1 = nullptr, *screen2 = nullptr;

  StartupTest() {
    setPrefs(SettingsStore::inMemory());
    prefs().setString(ProgressKeys::GameId, kGame);
    platform::setPersistentDataPath(data.str());
    // The stub builder runs when the load is applied, not when it is requested, so the recorded
    // time includes that delay.
    engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name, [this](Scene&) {
      ++menuLoads;
      menuLoadedAt = engine.time();
    });
  }
  // Puts back the process-wide state that tests change. The URL handler matters most: one test
  // installs a lambda that refers to its own local vector, which is gone by now.
  ~StartupTest() override {
    platform::setPersistentDataPath("");
    platform::setOpenURLHandler({});
    platform::overrideReachability(false);
    setPrefs(SettingsStore::inMemory());
  }

  // Writes PNG data under a .jpg name, so a picture that loads was recognised by its content and
  // not by its ending. The buffer holds four bytes per pixel, 8 x 4 x 4 = 128 for the default
  // size.
  void picture(const std::string& file, int w = 8, int h = 4) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 200);
    ASSERT_TRUE(Texture::writePng((data.path / (kGame + file)).string(), w, h, rgba.data()));
  }
  void allPictures() {
    picture("UserSplash.jpg");
    picture("ConsentS1.jpg");
    picture("ConsentS2.jpg");
  }
  static GameObject* target(const std::string& name, bool active, bool withImage = true) {
    GameObject* o = GameObject::create(name);
    if (withImage) {
      auto* image = o->addComponent<Image>();
      // Starts disabled, so an enabled Image later shows that the controller turned it on.
      image->setEnabled(false);
      image->color = Color::rgb(40, 40, 40);  // the plain look
    }
    o->setActive(active);
    return o;
  }
  // Builds the scene; start runs on the next frame.
  void start(bool screen1HasImage = true) {
    // Replaces c and the three object pointers, so a second call stands for the next run of the
    // game with the same settings store. The splash starts visible and both screens hidden, which
    // lets a test see the controller change either.
    engine.build([&] {
      splash = target("UserSplash", true);
      screen1 = target("consentad_untickpanel", false, screen1HasImage);
      screen2 = target("consenttad_tickpanel", false);
      c = GameObject::create("Startup")->addComponent<Controller>();
      c->UserSplash = splash;
      c->consentad_untickpanel = screen1;
      c->consenttad_tickpanel = screen2;
    });
    engine.frame(0.1f);
  }
  void settle() {
    ASSERT_TRUE(test::framesUntil(engine, [&] { return net::NetService::of(engine).pending() == 0; }));
  }
  static Image* image(GameObject* o) { return o->getComponent<Image>(); }
  // Needs both the enabled flag and a sprite. It dereferences the Image, so it cannot be used on a
  // screen built without one.
  static bool shows(GameObject* o) { return image(o)->enabled() && image(o)->sprite != nullptr; }
  // Builds the expected address with the controller's own function, which the location test below
  // checks against literal strings.
  std::string url(const std::string& file) const {
    return Controller::pictureLocation(data.str(), kGame, file, false);
  }
};

}  // namespace

TEST(AdsConsentFirstControllerLocation, AndroidUsesThePathOtherPlatformsAFileUrl) {
  struct Case {
    std::string dataPath, gameId;
    bool android;
    std::string expected;
  } cases[] = {
      {"/data/app/files", "yw-eu", true, "/data/app/files/yw-euConsentS1.jpg"},
      {"/home/p/.local/share/yardworks", "yw-eu", false, "file:///home/p/.local/share/yardworks/yw-euConsentS1.jpg"},
      // A game id the URL cannot carry as it is still names its own file.
      {"/srv/d", "yw #2", false, "file:///srv/d/yw%20%232ConsentS1.jpg"},
      {"/srv/d", "", false, "file:///srv/d/ConsentS1.jpg"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Controller::pictureLocation(k.dataPath, k.gameId, "ConsentS1.jpg", k.android), k.expected)
        << k.dataPath << " " << k.gameId;
}

TEST_F(StartupTest, ConsentGivenHidesTheDialogShowsTheSplashAndLoadsTheMenuAfterFiveSeconds) {
  allPictures();
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  start();
  // Taken after the frame that ran the controller's start, so the five seconds are measured from
  // there.
  const double startedAt = engine.time();
  EXPECT_FALSE(screen1->activeSelf());
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_TRUE(c->imagePath1.empty());
  // imagePath2 depends on the case: it holds the splash address when consent is stored, and the
  // second consent picture on a first run.
  EXPECT_EQ(c->imagePath2, url("UserSplash.jpg"));
  settle();
  EXPECT_TRUE(shows(splash));
  EXPECT_FALSE(image(screen1)->enabled());  // no consent picture was asked for
  EXPECT_FALSE(image(screen2)->enabled());

  while (engine.time() < startedAt + 4.97) engine.frame(0.01f);
  EXPECT_EQ(menuLoads, 0);
  // The loop stops just past 4.97 s; six frames of 0.01 s then carry the clock to about 5.03 s,
  // enough for the request and for the frame that applies it.
  engine.run(6, 0.01f);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_NEAR(menuLoadedAt - startedAt, 5.0, 0.025);  // requested at 5 s, applied the frame after
}

TEST_F(StartupTest, FirstRunAsksForAllThreePicturesAndOpensScreenOneOnceItsPictureIsIn) {
  allPictures();
  start();
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_FALSE(screen1->activeSelf());  // not before its picture
  EXPECT_EQ(c->imagePath1, url("ConsentS1.jpg"));
  EXPECT_EQ(c->imagePath2, url("ConsentS2.jpg"));
  settle();
  EXPECT_TRUE(screen1->activeSelf());
  EXPECT_FALSE(screen2->activeSelf());
  for (GameObject* o : {splash, screen1, screen2}) {
    ASSERT_TRUE(shows(o)) << o->name();
    const Sprite& s = *image(o)->sprite;
    EXPECT_EQ(s.rect.width, 8);  // the whole picture, at its own size
    EXPECT_EQ(s.rect.height, 4);
    // The sprite settings are fixed, whatever the picture's size: 128 pixels per unit and a pivot
    // in the centre.
    EXPECT_EQ(s.pixelsPerUnit, 128);
    EXPECT_EQ(s.pivot.x, 0.5f);
    EXPECT_EQ(s.pivot.y, 0.5f);
    EXPECT_EQ(image(o)->color.r, 1.0f);  // not tinted by the plain look
  }
  EXPECT_EQ(engine.timeScale(), 1);
  // Seven seconds, longer than the five-second wait, so a menu timer started without an answer
  // would show up.
  engine.run(70, 0.1f);
  EXPECT_EQ(menuLoads, 0);  // waits for an answer
}

TEST_F(StartupTest, StartSetsTheTimeScaleBackToOne) {
  // Set before start(), since a time scale left at 0 by an earlier scene would otherwise still
  // apply.
  engine.setTimeScale(0);
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  start();
  EXPECT_EQ(engine.timeScale(), 1);
}

// The splash and second consent pictures are missing in every row, so each must give exactly one
// line. Only the first consent picture varies: absent, unreadable, or fine but with no Image to
// show it.
TEST_F(StartupTest, AMissingOrUnreadablePictureIsLoggedOnceAndItsObjectKeepsItsLook) {
  struct Case {
    const char* name;
    bool writeGarbage;
    bool screen1HasImage;
    const char* expectedLine;  // about consent picture 1; empty: the picture itself was fine
  } cases[] = {
      {"missing", false, true, "filenotfound FILE: transfer failed"},
      {"not a picture", true, true, "filenotfound FILE: not a picture"},
      {"no Image on screen 1", false, false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Empties the folder so that a file written for one row cannot serve the next.
    std::filesystem::remove_all(data.path);
    std::filesystem::create_directories(data.path);
    // This file can be fetched but not decoded, which gives a different message from a missing
    // one.
    if (k.writeGarbage) data.write(std::string(kGame) + "ConsentS1.jpg", "not a jpeg");
    if (!k.screen1HasImage) picture("ConsentS1.jpg");
    log.clear();
    start(k.screen1HasImage);
    settle();
    // Holds in all three rows: without its picture on show, the first screen stays closed.
    EXPECT_FALSE(screen1->activeSelf());
    EXPECT_FALSE(screen2->activeSelf());
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(image(splash)->sprite, nullptr);
    EXPECT_EQ(image(screen2)->sprite, nullptr);

    int splashLines = 0, screen2Lines = 0, screen1Lines = 0;
    const std::string one = url("ConsentS1.jpg");
    for (const std::string& line : log.lines()) {
      // rfind with position 0 tests whether the line starts with the text, so an address mentioned
      // later in a line is not counted.
      if (line.rfind("filenotfound " + url("UserSplash.jpg") + ": ", 0) == 0) ++splashLines;
      if (line.rfind("filenotfound " + url("ConsentS2.jpg") + ": ", 0) == 0) ++screen2Lines;
      if (line.rfind("filenotfound " + one + ": ", 0) == 0) ++screen1Lines;
    }
    EXPECT_EQ(splashLines, 1);
    EXPECT_EQ(screen2Lines, 1);
    if (*k.expectedLine) {
      std::string expected = k.expectedLine;
      // The address includes the temporary folder, so it can only be filled in at run time.
      expected.replace(expected.find("FILE"), 4, one);
      EXPECT_EQ(screen1Lines, 1);
      bool found = false;
      for (const std::string& line : log.lines()) found = found || line.rfind(expected, 0) == 0;
      EXPECT_TRUE(found) << expected;
      EXPECT_EQ(image(screen1)->sprite, nullptr);
    } else {
      EXPECT_EQ(screen1Lines, 0);
      EXPECT_TRUE(log.contains("AdsConsentFirstController: consentad_untickpanel has no Image; picture " + one +
                               " not shown"));
    }
    // The controller's object goes too, so that only the new one acts in the next row; the frame
    // below lets the removal finish.
    for (GameObject* o : {splash, screen1, screen2, &c->gameObject()}) GameObject::destroy(o);
    engine.frame(0.1f);
  }
}

TEST_F(StartupTest, TickUntickAndOkStoreConsentAndTheNextStartAsksNoMore) {
  allPictures();
  start();
  settle();
  c->On_tickbutton();
  EXPECT_TRUE(screen2->activeSelf());
  EXPECT_FALSE(screen1->activeSelf());
  c->On_Untickbutton();
  EXPECT_FALSE(screen2->activeSelf());
  EXPECT_TRUE(screen1->activeSelf());
  c->On_tickbutton();
  // Ticking only switches screens. Nothing is stored until OK, so leaving at this point would
  // bring the dialog back on the next start.
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 0);

  c->Okbutton();
  const double okAt = engine.time();
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 1);
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_FALSE(screen1->activeSelf());
  EXPECT_FALSE(screen2->activeSelf());
  while (engine.time() < okAt + 4.85) engine.frame(0.1f);
  EXPECT_EQ(menuLoads, 0);
  // In steps of 0.1 s the loop ends about 4.9 s after OK; three more frames pass the five-second
  // mark and apply the load.
  engine.run(3, 0.1f);
  EXPECT_EQ(menuLoads, 1);

  // The settings store is kept, so this start finds the consent saved by OK and requests no
  // consent picture.
  start();  // the next run of the game
  EXPECT_FALSE(screen1->activeSelf());
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_TRUE(c->imagePath1.empty());
}

TEST_F(StartupTest, WithdrawingBringsTheDialogBackAndTheMainOkButtonConsents) {
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  start();
  c->On_withdraw();
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 0);
  // The first screen opens only once its picture is in, so the file must exist before the second
  // start.
  picture("ConsentS1.jpg");
  start();
  settle();
  EXPECT_TRUE(screen1->activeSelf());
  // A second way to consent, which stores the same value as Okbutton().
  c->On_consentokMainbutton();
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 1);
}

TEST_F(StartupTest, LinksOpenOnlyWhenSetAndTheStorePageOnlyOnline) {
  std::vector<std::string> opened;
  // Records the addresses instead of opening a browser.
  platform::setOpenURLHandler([&](const std::string& u) { opened.push_back(u); });
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  start();
  c->PrivacyOpen();
  c->MoreApps();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.contains("AdsConsentFirstController on Startup: PrivacyLink is not set; no page opened"));
  EXPECT_TRUE(log.contains("AdsConsentFirstController on Startup: MoreAppsLink is not set; no page opened"));

  c->PrivacyLink = "https://example.test/privacy";
  c->MoreAppsLink = "https://store.example.test/dev";
  // Offline, the privacy page must still open while the store page must not. The later carrier
  // connection lets the store page through, so the list ends with two entries, in that order.
  platform::overrideReachability(true, Reachability::NotReachable);
  c->PrivacyOpen();
  c->MoreApps();
  platform::overrideReachability(true, Reachability::ReachableViaCarrier);
  c->MoreApps();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/privacy", "https://store.example.test/dev"}));
}

TEST_F(StartupTest, EmptyReferencesAreLoggedAndTheRestOfTheStepRuns) {
  // No object is assigned, so both the start and the OK step meet null references. They must log
  // them and still store the consent and load the menu.
  engine.build([&] { c = GameObject::create("Startup")->addComponent<Controller>(); });
  engine.frame(0.1f);
  settle();
  c->Okbutton();
  EXPECT_TRUE(log.contains("AdsConsentFirstController on Startup: UserSplash is not set; nothing to show"));
  EXPECT_TRUE(log.contains("AdsConsentFirstController on Startup: consenttad_tickpanel is not set; nothing to hide"));
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 1);
  // 52 frames of 0.1 s make 5.2 s, just past the five-second wait.
  engine.run(52, 0.1f);
  EXPECT_EQ(menuLoads, 1);
}

// The shipped scene, answered through its buttons as a player would.
TEST_F(StartupTest, TheStartupSceneIsAnsweredWithItsButtons) {
  // Registers the real start-up scene; the menu is still the counting stub from the constructor.
  engine.setBuildScene(yw::SceneIds::Startup.index, yw::SceneIds::Startup.name, content::buildStartupScene);
  engine.loadSceneNow(yw::SceneIds::Startup.name);
  engine.frame(0.1f);
  settle();  // no pictures: every screen keeps its plain look
  auto* ctl = GameObject::findObjectOfType<Controller>();
  ASSERT_NE(ctl, nullptr);
  EXPECT_TRUE(ctl->consentad_untickpanel->activeInHierarchy());
  EXPECT_FALSE(ctl->UserSplash->activeSelf());
  EXPECT_EQ(ctl->consentad_untickpanel->transform().find("Card/OkButton"), nullptr);  // no OK before the tick

  // Invokes the handler directly, so no pointer input is involved. Checking that the button is
  // active in the hierarchy makes a click on a hidden screen fail, as it would be out of a
  // player's reach.
  auto click = [](const char* path) {
    GameObject* o = GameObject::find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->getComponent<Button>()->onClick.invoke();
  };
  // Each click depends on the one before: the button it needs is on a screen that the previous
  // click opened.
  click("Canvas/consentad_untickpanel/Card/TickButton");
  click("Canvas/consenttad_tickpanel/Card/UntickButton");
  click("Canvas/consentad_untickpanel/Card/TickButton");
  click("Canvas/consenttad_tickpanel/Card/OkButton");
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 1);
  EXPECT_TRUE(ctl->UserSplash->activeSelf());
  engine.run(52, 0.1f);
  EXPECT_EQ(menuLoads, 1);
}
