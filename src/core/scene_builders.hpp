#pragma once

namespace game {

// Registers the builders of the start-up scene "SplashScreen" and the main scene "SampleScene";
// the start-up scene takes its developer switches from LaunchSettings::Current() and its look,
// levels and hero from the installed ContentRegistry.
void RegisterScenes();

}  // namespace game
