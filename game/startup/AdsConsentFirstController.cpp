/*
 * Runs the start-up scene from two stored answers, ConsentAd and the declined key. With either one
 * set, onStart shows the splash and starts the timed load of the menu; with neither, it loads both
 * dialog pictures and waits for Okbutton or NoThanksButton, which store the answer and start the
 * same timer. Pictures go through loadPicture, a coroutine that downloads, decodes and assigns a
 * sprite. Separately, PrivacyOpen starts a tracked page opening that onUpdate polls, falling back
 * to a local copy of the page in a panel.
 */
#include "game/startup/AdsConsentFirstController.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/net/web_request.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneIds.h"
#include "engine/ui/text.h"
#include "packages/ads_sdk/mobile_ads.h"

namespace yw {

namespace {
constexpr std::string_view kSplashFile = "UserSplash.jpg";
constexpr std::string_view kConsent1File = "ConsentS1.jpg";
constexpr std::string_view kConsent2File = "ConsentS2.jpg";
constexpr int kPictureSize = 512;
constexpr float kPixelsPerUnit = 128;
}  // namespace

int AdsConsentFirstController::firstcount = 0;

std::string AdsConsentFirstController::pictureLocation(const std::string& dataPath, const std::string& gameId,
                                                       std::string_view file, bool android) {
  // The id and file name are joined without a separator: folder "/data", id "7" and
  // "UserSplash.jpg" give "/data/7UserSplash.jpg". Stored pictures must be named the same way.
  const std::string path = dataPath + "/" + gameId + std::string(file);
  // Percent-encoded, so a game id with spaces or '#' still names its file.
  return android ? path : net::fileUrl(path);
}

std::string AdsConsentFirstController::location(std::string_view file) const {
  return pictureLocation(platform::persistentDataPath(), prefs().getString(ProgressKeys::GameId), file,
                         platform::platformName() == "Android");
}

// Passes the pointer through, so callers can test and use it in one expression. The step text
// tells the log reader what was skipped because of the unset field.
GameObject* AdsConsentFirstController::ref(GameObject* o, const char* field, const char* step) const {
  if (!o) log::error("AdsConsentFirstController on " + gameObject().name() + ": " + field + " is not set; " + step);
  return o;
}

void AdsConsentFirstController::setActive(GameObject* o, const char* field, bool on) const {
  if (ref(o, field, on ? "nothing to show" : "nothing to hide")) o->setActive(on);
}

void AdsConsentFirstController::onStart() {
  const bool declined = prefs().getInt(kConsentDeclinedKey) != 0;
  const bool agreed = prefs().getInt(ProgressKeys::ConsentAd) != 0;
  // Until the player has agreed, whatever the ad manager asks for (it may start
  // before the dialog is answered) is non-personalised.
  ads::MobileAds::setNonPersonalizedAds(!agreed);
  // Either stored answer skips the dialog. If both keys are set, agreement wins for the ad setting
  // above, because that line looks at agreed alone.
  if (agreed || declined) {
    setActive(consentad_untickpanel, "consentad_untickpanel", false);
    UserSplashScreen();
    startRoutine(WaitForMainMenu());
  } else {
    // The splash picture is loaded here even though Consent1Load hides the object at once: both
    // answer buttons show UserSplash again, and the picture should be on it by then.
    UserSplashScreen();
    Consent1Load();
    Consent2Load();
  }
  time::setTimeScale(1);
}

void AdsConsentFirstController::UserSplashScreen() {
  imagePath2 = location(kSplashFile);
  startRoutine(UserSplashScreen_Image());
}

void AdsConsentFirstController::Consent1Load() {
  setActive(UserSplash, "UserSplash", false);
  imagePath1 = location(kConsent1File);
  startRoutine(loadConsent1_Image());
}

void AdsConsentFirstController::Consent2Load() {
  imagePath2 = location(kConsent2File);
  startRoutine(loadConsent2_Image());
}

// Each routine copies its location before its first wait: the next load
// overwrites imagePath2 at once.
Routine AdsConsentFirstController::UserSplashScreen_Image() {
  return loadPicture(imagePath2, UserSplash, "UserSplash", false);
}

Routine AdsConsentFirstController::loadConsent1_Image() {
  return loadPicture(imagePath1, consentad_untickpanel, "consentad_untickpanel", true);
}

Routine AdsConsentFirstController::loadConsent2_Image() {
  return loadPicture(imagePath2, consenttad_tickpanel, "consenttad_tickpanel", false);
}

// The location is taken by value because a coroutine keeps its parameters across waits; a
// reference to imagePath2 would see the next load's path.
Routine AdsConsentFirstController::loadPicture(std::string where, GameObject* target, const char* field,
                                               bool showScreen1) {
  // The texture takes the picture's own size when it is decoded.
  auto texture = std::make_shared<Texture>(kPictureSize, kPictureSize);
  auto request = net::WebRequest::get(where);
  co_await request->done();
  const net::WebResult& result = request->result();
  if (!result.succeeded()) {
    // A transport error has no useful HTTP status, so its own name and text are logged; otherwise
    // the status code explains the failure.
    const std::string why = result.networkError()
                                ? std::string(net::toString(result.error)) + " (" + result.errorText + ")"
                                : "HTTP " + std::to_string(result.status);
    log::debug("filenotfound " + where + ": " + why);  // the pictures are optional
    co_return;
  }
  std::string decodeError;
  if (!texture->loadImage(reinterpret_cast<const unsigned char*>(result.body.data()), result.body.size(),
                          &decodeError)) {
    // An unreadable picture counts as a missing one: the object keeps its look.
    log::warning("filenotfound " + where + ": not a picture (" + decodeError + ")");
    co_return;
  }
  // Checked only now, so an unset object is reported just when there is a picture it could have
  // shown.
  if (!ref(target, field, "picture not shown")) co_return;
  Image* image = target->getComponent<Image>();
  if (!image) {
    log::error("AdsConsentFirstController: " + target->name() + " has no Image; picture " + where + " not shown");
    co_return;
  }
  image->setEnabled(true);
  image->color = Color::white();  // the picture as drawn, not tinted by the plain look
  // The rectangle is read after decoding and so covers the whole picture, whatever its size. At
  // 128 pixels per unit a 512-pixel side spans 4 units; the pivot is the centre.
  image->sprite = Sprite::create(texture, PixelRect{0, 0, float(texture->width()), float(texture->height())},
                                 Vec2{0.5f, 0.5f}, kPixelsPerUnit);
  // The stored answers are read again because the download takes time: a player who has answered
  // meanwhile must not get the dialog back over the splash.
  if (showScreen1 && prefs().getInt(ProgressKeys::ConsentAd) == 0 && prefs().getInt(kConsentDeclinedKey) == 0)
    target->setActive(true);
}

// Ticking only swaps the two screens. Nothing is stored until Okbutton or NoThanksButton runs, so
// the box can be toggled freely.
void AdsConsentFirstController::On_tickbutton() {
  setActive(consenttad_tickpanel, "consenttad_tickpanel", true);
  setActive(consentad_untickpanel, "consentad_untickpanel", false);
}

void AdsConsentFirstController::On_Untickbutton() {
  setActive(consenttad_tickpanel, "consenttad_tickpanel", false);
  setActive(consentad_untickpanel, "consentad_untickpanel", true);
}

void AdsConsentFirstController::Okbutton() {
  setActive(UserSplash, "UserSplash", true);
  setActive(consentad_untickpanel, "consentad_untickpanel", false);
  setActive(consenttad_tickpanel, "consenttad_tickpanel", false);
  // Only the agreement key is written; a refusal stored earlier stays, but onStart gives agreement
  // precedence when it sets the ad mode.
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  ads::MobileAds::setNonPersonalizedAds(false);
  startRoutine(WaitForMainMenu());
}

void AdsConsentFirstController::NoThanksButton() {
  setActive(UserSplash, "UserSplash", true);
  setActive(consentad_untickpanel, "consentad_untickpanel", false);
  setActive(consenttad_tickpanel, "consenttad_tickpanel", false);
  // ConsentAd is left alone, so a refusal is told apart from a player who has not answered: both
  // have ConsentAd at 0, and only this key differs.
  prefs().setInt(kConsentDeclinedKey, 1);
  ads::MobileAds::setNonPersonalizedAds(true);
  log::debug("Consent: personalised ads declined; ads are requested non-personalised");
  startRoutine(WaitForMainMenu());
}

// Polls the opening started by PrivacyOpen. A null handle means nothing is being watched, and a
// pending one is looked at again next frame.
void AdsConsentFirstController::onUpdate() {
  if (!privacyOpening_ || privacyOpening_->load() == platform::OpenState::Pending) return;
  const bool failed = privacyOpening_->load() == platform::OpenState::Failed;
  // Dropped before the result is handled, so each opening is acted on once instead of reopening
  // the panel every frame. A successful opening needs nothing more.
  privacyOpening_.reset();
  if (!failed || !privacyPanel) return;
  // A file that cannot be opened leaves html empty, so the panel shows the missing-policy text and
  // the log names the path. An empty but readable file gives the same panel text without the log
  // line.
  std::ifstream in(privacyFile, std::ios::binary);
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && html.empty()) log::error("Privacy policy: cannot read " + privacyFile);
  if (privacyText) privacyText->text = html.empty() ? "The privacy policy is missing: " + privacyFile : pageText(html);
  privacyPanel->setActive(true);
}

void AdsConsentFirstController::ClosePrivacy() { setActive(privacyPanel, "privacyPanel", false); }

// Walks the page once, collecting characters either into the current tag or into the output. For
// example "<p>Hi  you</p><p>Bye</p>" becomes "Hi you", a blank line and "Bye"; the break after the
// last paragraph is trimmed at the end.
std::string AdsConsentFirstController::pageText(const std::string& html) {
  std::string out, tag;
  bool inTag = false, skipping = false;  // skipping: inside <head>
  for (char c : html) {
    if (inTag) {
      if (c != '>') {
        // Tags are lower-cased as they are collected, so the comparisons below match "</P>" as
        // well as "</p>". The cast is needed because tolower is undefined for negative char
        // values.
        tag += char(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      inTag = false;
      if (tag.rfind("head", 0) == 0) skipping = true;
      if (tag.rfind("/head", 0) == 0) skipping = false;
      // Matches closing headings such as "/h1"; the digit test keeps other three-character tags
      // out.
      const bool heading = tag.size() == 3 && tag[0] == '/' && tag[1] == 'h' && std::isdigit(static_cast<unsigned char>(tag[2]));
      const bool paragraph = heading || tag == "/p" || tag == "/li";
      // A "br" only ends the current line, and adds nothing if the line has already ended. A
      // closing paragraph, heading or list item adds a second newline for a blank line. Neither
      // writes at the very start of the text.
      if ((paragraph || tag.rfind("br", 0) == 0) && !out.empty() && out.back() != '\n') out += "\n";
      if (paragraph && !out.empty()) out += "\n";
      continue;
    }
    if (c == '<') {
      inTag = true;
      tag.clear();
      continue;
    }
    if (skipping) continue;
    // Source line breaks count as spaces, and a space is dropped at the start of a line or after
    // another space, so the layout comes from the tags alone.
    if (c == '\n' || c == '\r') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    out += c;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// With this key at 0 and no stored refusal, the next onStart shows the dialog again.
void AdsConsentFirstController::On_withdraw() { prefs().setInt(ProgressKeys::ConsentAd, 0); }

void AdsConsentFirstController::On_consentokMainbutton() { prefs().setInt(ProgressKeys::ConsentAd, 1); }

void AdsConsentFirstController::openLink(const std::string& url, const char* field) const {
  if (url.empty()) {
    log::error("AdsConsentFirstController on " + gameObject().name() + ": " + field + " is not set; no page opened");
    return;
  }
  platform::openURL(url);
}

void AdsConsentFirstController::PrivacyOpen() {
  // An empty link goes through openLink only for its log line; no handle is stored, so onUpdate
  // has nothing to watch.
  if (PrivacyLink.empty()) return openLink(PrivacyLink, "PrivacyLink");
  // A second press replaces the handle, so only the latest opening can bring up the panel.
  privacyOpening_ = platform::openURLTracked(PrivacyLink);
}

void AdsConsentFirstController::MoreApps() {
  // Offline, the button does nothing and logs nothing.
  if (platform::internetReachability() == Reachability::NotReachable) return;
  openLink(MoreAppsLink, "MoreAppsLink");
}

// Started by onStart when an answer is stored, or by either answer button. While the dialog is
// unanswered, nothing in this class leaves the scene.
Routine AdsConsentFirstController::WaitForMainMenu() {
  co_await seconds(kMenuDelay);
  Engine::current().loadScene(SceneIds::Menu.index);
}

}  // namespace yw
