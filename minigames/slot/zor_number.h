#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Zor {

// How a ZorNumber is written.
enum class IncType { NONE = -1, VALUE = 0, VALUEwithMAX = 1, TIME = 2 };

// An animated number: ChangeTo sets a target in [fMin, fMax] and each Update (the owner calls it
// once a frame) moves the shown value toward it with a step that grows exponentially with time, so
// a change of 1,000 takes about 0.43 s and one of 1,000,000 about 1.5 s at 60 frames per second.
// When the value reaches its target, End() notifies the receiver set with SetReceiver, once.
class ZorNumber {
 public:
  // The receiver of the end of a catch-up: called with the parameter object (nullptr once it is
  // gone) while the target object still exists. `function` names it for logs and tests.
  using Receiver = std::function<void(engine::GameObject* parameter)>;

  ZorNumber() = default;
  ZorNumber(IncType type, std::string format, double min, double max, double current);
  void Init(IncType type, std::string format, double min, double max, double current);

  // Binds the text and writes the value into it at once.
  void AddUIText(engine::Ref<engine::Text> text);
  // The target, clamped to [fMin, fMax]; starts a catch-up when none runs.
  void ChangeTo(double target);
  void ChangeDelta(double delta);
  // One step of the catch-up; nothing while none runs.
  void Update(float deltaTime);
  // Ends the catch-up on the target and notifies the receiver.
  void End();
  void SetReceiver(engine::Ref<engine::GameObject> target, std::string function,
                   engine::Ref<engine::GameObject> parameter, Receiver receiver);
  const std::string& receiverFunction() const { return m_EventFunction; }

  // VALUE: the value in strFormat; VALUEwithMAX: value " / " max; TIME: "1D 1H", "1H 2M", "2M 5S"
  // or "59S" from the whole seconds; NONE: "".
  std::string ToString() const;

  void TypeSet(IncType type) { eType = type; }
  IncType Type() const { return eType; }
  bool InChange() const { return bInChange; }
  double Current() const { return fCurrent; }
  double Min() const { return fMin; }
  double Max() const { return fMax; }
  void MaxSet(double max) { fMax = max; }
  double Target() const { return fTarget; }
  // (value - min) / (max - min), 0 for an empty range.
  float Ratio() const;
  float TargetRatio() const;

  // A number in a .NET-style custom format of digit placeholders: "0" digits always shown, "#"
  // digits shown when significant, "," between integer placeholders for groups of three, "."
  // then the decimals ("#,##0.00" writes 1015 as "1,015.00", "00" writes 5 as "05", "##0,0"
  // writes 300000 as "300,000"). Rounds half away from zero; a value that is not finite gives "0".
  static std::string Format(double value, std::string_view format);
  // The TIME text of whole seconds t.
  static std::string TimeText(std::int64_t t);

 private:
  void WriteText();

  bool bInChange = false;
  float fAge = 0.0f;
  float fInc = 1.0f;
  double fTarget = 0.0;
  double fMin = 0.0;
  double fMax = 1.0;
  double fCurrent = 0.0;
  IncType eType = IncType::VALUEwithMAX;
  std::string strFormat = "#,##0";
  engine::Ref<engine::GameObject> m_EventTarget;
  std::string m_EventFunction;
  engine::Ref<engine::GameObject> m_EventParameter;
  Receiver receiver_;
  engine::Ref<engine::Text> UIText;
};

}  // namespace Zor
