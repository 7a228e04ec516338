#pragma once
// A general event API over the analytics SDK. It sends without a connectivity
// check; several of its operations are intentionally empty.
#include <string>

#include "engine/scene/component.h"

namespace yw {

class GAnalytics : public Component {
 public:
  // The first one created; cleared when it is destroyed.
  static GAnalytics* Instance;

  void onCreate() override;
  void onDestroy() override;

  void LogEvent(const std::string& Message);
  void OpenGarageEventLog();
  void MissionOrLevelStartedEventLog(int LevelNumber, const std::string& GameMode);
  void MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber, int LevelScore,
                                       bool IsMissionSuccessful);
  void PauseEventLog();
  void BackToMenuFromPauseEventLog();
  void BackToMenuFromMissionResultEventLog();
  void NextFromMissionResultEventLog();
  void InitializeGameAnalytics();
  void LogResourceEvent(bool isAdd, int Ammount, const std::string& ItemType);
};

}  // namespace yw
