// The ads settings file sits in the data folder, where anyone can edit it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "packages/ads_sdk/ads_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (yw::log::setEchoToStderr(false), true);
  (void)quiet;
  yw::ads::AdsSettings::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  return 0;
}
