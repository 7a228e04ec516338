#pragma once
// The local ad network's settings file, <data folder>/ads.json:
//
//   {
//     "latency_ms": 50,                       wall-time delay of every SDK event
//     "default_fill": "fill",                 for units not listed
//     "auto_close": true,                     house ads close by themselves when they may
//     "deliver_each_frame": false,            events raised once per frame instead of by a worker
//     "units": { "<unit id>": "fill" | "no-fill" | {"probability": 0.4, "seed": 7} },
//     "adapters": [ {"class": "yw.ads.MobileAds", "ready": true, "description": "..."} ],
//     "unit_ids": { "production": {"<AdmobId field>": "<unit id>", ...}, "test": {...} }
//   }
//
// Every key is optional. A missing file gives the defaults; a malformed file or
// entry is logged with what was wrong and the rest is still read.
#include <map>
#include <string>

#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {

struct AdsSettings {
  NetworkConfig network;
  // Unit identifier sets by name ("production", "test"): field name to unit id.
  std::map<std::string, std::map<std::string, std::string>> unitIds;

  static AdsSettings load(const std::string& dataDir);
  static AdsSettings parse(const std::string& text, const std::string& source);
};

}  // namespace yw::ads
