/*
 * Builds sets of ad unit identifiers from maps of field names to values. FromSettings loads the
 * ads settings, picks one named set and passes it to FromValues, which copies the defaults and
 * overwrites, through Field, each field the map names. A field the set leaves out therefore keeps
 * its local test value, and a missing set yields the local test units alone.
 */
#include "game/ads/AdmobId.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "packages/ads_sdk/ads_settings.h"

namespace yw {

namespace {

using Member = std::string AdmobId::*;
// The text must match the settings key exactly, case and underscores included:
// "ADMOB_BANNER_AD_ID_HIGH__ECPM" is found, but the same name with one underscore before ECPM is
// not. A new member needs an entry here, or no settings value can reach it.
const std::pair<const char*, Member> kFields[] = {
    {"ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID},
    {"ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM", &AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM},
    {"ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM", &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM},
    {"ADMOB_INTERTITIAL_AD_ID_LOW_ECPM", &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
    {"ADMOB_VIDEO_AD_ID_HIGH_ECPM", &AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM},
    {"ADMOB_VIDEO_AD_ID_MEDIUM_ECPM", &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM},
    {"ADMOB_VIDEO_AD_ID_LOW_ECPM", &AdmobId::ADMOB_VIDEO_AD_ID_LOW_ECPM},
    {"ADMOB_BANNER_AD_ID_HIGH__ECPM", &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM},
    {"ADMOB_BANNER_AD_ID_MEDIUM__ECPM", &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM},
    {"ADMOB_BANNER_AD_ID_LOW__ECPM", &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
    {"ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM", &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM},
    {"ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM", &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM},
    {"ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM", &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
    {"ADMOB_REWARDED_AD_ID_High_ECPM", &AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM},
    {"ADMOB_REWARDED_AD_ID_Medium_ECPM", &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM},
    {"ADMOB_REWARDED_AD_ID_Low_ECPM", &AdmobId::ADMOB_REWARDED_AD_ID_Low_ECPM},
    {"ADMOB_REWARDED_INTERSTITIAL_AD_ID", &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID},
};

}  // namespace

// A new member needs a value here too, or it stays empty whenever the settings omit it.
AdmobId AdmobId::LocalTestIds() {
  AdmobId id;
  id.ADMOB_APP_ID = "local-test/app";
  id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = "local-test/interstitial/high";
  id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM = "local-test/interstitial/medium";
  id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = "local-test/interstitial/low";
  id.ADMOB_VIDEO_AD_ID_HIGH_ECPM = "local-test/video/high";
  id.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM = "local-test/video/medium";
  id.ADMOB_VIDEO_AD_ID_LOW_ECPM = "local-test/video/low";
  id.ADMOB_BANNER_AD_ID_HIGH__ECPM = "local-test/banner/high";
  id.ADMOB_BANNER_AD_ID_MEDIUM__ECPM = "local-test/banner/medium";
  id.ADMOB_BANNER_AD_ID_LOW__ECPM = "local-test/banner/low";
  id.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM = "local-test/medium-rectangle/high";
  id.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM = "local-test/medium-rectangle/medium";
  id.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM = "local-test/medium-rectangle/low";
  id.ADMOB_REWARDED_AD_ID_High_ECPM = "local-test/rewarded/high";
  id.ADMOB_REWARDED_AD_ID_Medium_ECPM = "local-test/rewarded/medium";
  id.ADMOB_REWARDED_AD_ID_Low_ECPM = "local-test/rewarded/low";
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID = "local-test/rewarded-interstitial";
  return id;
}

// The result points into this object, so it must not outlive it.
std::string* AdmobId::Field(const std::string& name) {
  for (auto& [n, m] : kFields)
    if (name == n) return &(this->*m);
  return nullptr;
}

AdmobId AdmobId::FromValues(const std::map<std::string, std::string>& values, const AdmobId& defaults) {
  AdmobId id = defaults;
  for (auto& [name, value] : values) {
    // Only the name is tested, so an empty value in the settings also replaces the default.
    if (std::string* f = id.Field(name))
      *f = value;
    else
      log::warning("ads: unknown ad unit field \"" + name + "\" in the ads settings; ignored");
  }
  return id;
}

AdmobId AdmobId::FromSettings(const std::string& setName) {
  const auto settings = ads::AdsSettings::load(platform::persistentDataPath());
  auto it = settings.unitIds.find(setName);
  // A set name that is not in the settings is not logged; the caller simply gets the local test
  // units.
  if (it == settings.unitIds.end()) return LocalTestIds();
  return FromValues(it->second, LocalTestIds());
}

}  // namespace yw
