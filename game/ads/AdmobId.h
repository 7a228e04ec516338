#pragma once
// Ad unit identifiers of one account set. Values are configuration: they come
// from the ads settings file (sets "production" and "test"), with the local
// network's test units as defaults.
#include <map>
#include <string>

namespace yw {

class AdmobId {
 public:
  std::string ADMOB_APP_ID;
  std::string ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM;
  std::string ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM;
  std::string ADMOB_INTERTITIAL_AD_ID_LOW_ECPM;
  std::string ADMOB_VIDEO_AD_ID_HIGH_ECPM;
  std::string ADMOB_VIDEO_AD_ID_MEDIUM_ECPM;
  std::string ADMOB_VIDEO_AD_ID_LOW_ECPM;
  std::string ADMOB_BANNER_AD_ID_HIGH__ECPM;
  std::string ADMOB_BANNER_AD_ID_MEDIUM__ECPM;
  std::string ADMOB_BANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_REWARDED_AD_ID_High_ECPM;
  std::string ADMOB_REWARDED_AD_ID_Medium_ECPM;
  std::string ADMOB_REWARDED_AD_ID_Low_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID;

  // The local network's test units ("local-test/<kind>/<tier>"), every field set.
  static AdmobId LocalTestIds();
  // `defaults` with the fields named in `values` replaced; unknown names are
  // logged and skipped.
  static AdmobId FromValues(const std::map<std::string, std::string>& values, const AdmobId& defaults);
  // The named set of the ads settings file in the data folder over the local test units.
  static AdmobId FromSettings(const std::string& setName);

  // Field by name, null for an unknown name.
  std::string* Field(const std::string& name);
};

}  // namespace yw
