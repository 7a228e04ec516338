#pragma once
// The start-up scene: a splash picture and, until the player confirms it, a
// two-screen advertising-consent dialog; then the main menu (SceneIds::Menu).
// Pictures come from the persistent data folder, named after the "GameId"
// key; a missing or unreadable one is logged and its object keeps the look the
// scene gave it.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/platform.h"

#include "engine/scene/component.h"

namespace yw {

class GameObject;
class Text;

class AdsConsentFirstController : public Component {
 public:
  GameObject* consentad_untickpanel = nullptr;  // screen 1: consent box unticked
  GameObject* consenttad_tickpanel = nullptr;   // screen 2: consent box ticked
  GameObject* UserSplash = nullptr;
  std::string PrivacyLink;    // privacy-policy page; a setting of the scene
  std::string MoreAppsLink;   // the maker's developer page in the store; a setting of the scene
  static int firstcount;      // kept for the scene's layout; nothing reads it
  std::string imagePath1;     // consent picture 1
  std::string imagePath2;     // the picture asked for last by the splash or screen 2

  static constexpr float kMenuDelay = 5;  // seconds of splash before the menu
  void onStart() override;

  void UserSplashScreen();
  void Consent1Load();
  void Consent2Load();

  // Stored when the player declines personalised ads ("No thanks"); the
  // dialog does not come back and ads are requested non-personalised.
  // "ConsentAd" keeps meaning "agreed".
  static constexpr const char* kConsentDeclinedKey = "ConsentDeclined";
  // The privacy page as text, shown when no browser can open PrivacyLink.
  GameObject* privacyPanel = nullptr;
  Text* privacyText = nullptr;
  std::string privacyFile;  // the page PrivacyLink points at, read for the panel

  void onUpdate() override;
  void NoThanksButton();
  void ClosePrivacy();
  // The readable text of an HTML page: tags dropped, paragraphs kept.
  static std::string pageText(const std::string& html);

  void On_tickbutton();
  void On_Untickbutton();
  void Okbutton();
  void On_withdraw();
  void On_consentokMainbutton();
  void PrivacyOpen();
  void MoreApps();

  Routine WaitForMainMenu();

  // Where picture `file` of game `gameId` is read from: the plain path on
  // Android, a file URL elsewhere.
  static std::string pictureLocation(const std::string& dataPath, const std::string& gameId, std::string_view file,
                                     bool android);

 private:
  Routine UserSplashScreen_Image();
  Routine loadConsent1_Image();
  Routine loadConsent2_Image();
  // Fetches `location` and shows it on `target`; with showScreen1, opens
  // consent screen 1 once its picture is on it and consent is still missing.
  Routine loadPicture(std::string location, GameObject* target, const char* field, bool showScreen1);

  std::string location(std::string_view file) const;
  // The object of `field`, or null after one log line naming it.
  GameObject* ref(GameObject* o, const char* field, const char* step) const;
  void setActive(GameObject* o, const char* field, bool on) const;
  void openLink(const std::string& url, const char* field) const;
  std::shared_ptr<const std::atomic<platform::OpenState>> privacyOpening_;
};

}  // namespace yw
