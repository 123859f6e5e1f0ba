#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

// The shake of the sea background. The component finds the scene object "background" when it
// starts; each frame, while a shake remains or a looping shake runs, it moves that object's local
// position to a random point inside the unit sphere x shakeAmount and lets the shake decay by the
// frame's delta time x decreaseFactor. When a shake ends the background keeps its last offset.
// The shake itself is process-wide (statics), so the play can start one without a handle.
class BackgroundController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> img;
  float shakeAmount = 2.7f;
  float decreaseFactor = 2.5f;

  // The process-wide shake, with its start values as member initialisers: a fresh Statics is a
  // process that has just started, and the test world's reset assigns one.
  struct Statics {
    // The remaining shake (0 at start) and the looping flag.
    float shake = 0.0f;
    bool isLooping = false;
  };

 private:
  static Statics statics_;

 public:
  static inline float& shake = statics_.shake;
  static inline bool& isLooping = statics_.isLooping;

  // SetShake(degree, false).
  static void SetShake(float degree);
  // isLooping = looping; shake = degree.
  static void SetShake(float degree, bool looping);
  // Clears isLooping; a remaining shake still decays.
  static void StopLoopingShake();
  // A fresh Statics (the test world's reset).
  static void ResetForTests();

  void Start() override;
  void Update() override;
};
