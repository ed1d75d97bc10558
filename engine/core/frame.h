#pragma once

namespace eng {

// The order of one frame, fixed for every run so tests and the autoplay bot are deterministic:
//
//   1. Input          input sources publish this frame's axes and button edges
//   2. Loads          background scene loads that finished are built and activated
//   3. Start          Start() for every live component that has not started yet
//   4. Fixed          fixed steps of scaled time (physics); collision and trigger callbacks are
//                     buffered during a step and delivered right after it
//   5. Update         Update() of live, started components
//   6. Sequences      timed sequences whose wait has ended resume
//   7. Animation      animators and clip players advance on scaled time and pose their objects
//   8. LateUpdate     LateUpdate() of live, started components
//   9. Destruction    timed destructions that came due, then everything destroyed this frame
//  10. Render         the renderer draws (the null renderer in headless runs)
//  11. Audio          the mixer advances on real time
//
// Objects created during a frame get their Start in the next frame's start phase; their Awake
// and OnEnable run at once.
enum class FramePhase { Input, Loads, Fixed, Animation, Render, Audio, Count };

}  // namespace eng
