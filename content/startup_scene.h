#pragma once
// The start-up scene (SceneIds::Startup): the splash and the advertising-consent
// dialog, driven by AdsConsentFirstController, which loads the menu.
// Without picture files in the data folder the screens keep their plain
// look: a coloured splash, and a dialog of text and buttons.
namespace yw {
class Scene;
}

namespace content {

void buildStartupScene(yw::Scene& scene);

}  // namespace content
