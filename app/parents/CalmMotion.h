#pragma once

namespace Nuvra::Module::Core {

// Calm motion (the parents' choice, the desktop's reduced-motion preference or
// --reduced-motion): no shaking and no full-screen flashes, slower screen
// transitions, fewer particles. The effects ask here, and count what they
// showed, so a run can say it showed none.
struct CalmMotion {
  static constexpr float TRANSITION_FACTOR = 1.5f;

  static bool On();
  // A transition's duration as it runs: longer when calm.
  static float Transition(float seconds);
  // How many particles of a burst to show: about half when calm, at least one.
  static int Particles(int count);
  static float Particles(float count);

  // What was shown this run: jitters of an object or the camera, full-screen flashes.
  static void CountShake();
  static void CountFlash();
  static int Shakes();
  static int Flashes();
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
