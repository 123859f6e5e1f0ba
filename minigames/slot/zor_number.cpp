/*
 * Moves a number toward a target frame by frame and turns numbers into text. ChangeTo starts a
 * run, Update advances it and End closes it on the exact target, then calls the receiver. The
 * bound text is rewritten on each step. Format and TimeText keep no state and can be used alone.
 */
#include "minigames/slot/zor_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/game_object.h"
#include "engine/text.h"

namespace Zor {

ZorNumber::ZorNumber(IncType type, std::string format, double min, double max, double current) {
  Init(type, std::move(format), min, max, current);
}

void ZorNumber::Init(IncType type, std::string format, double min, double max, double current) {
  eType = type;
  strFormat = std::move(format);
  fMin = min;
  fMax = max;
  fCurrent = fTarget = current;
  bInChange = false;
}

void ZorNumber::AddUIText(engine::Ref<engine::Text> text) {
  UIText = std::move(text);
  WriteText();
}

void ZorNumber::ChangeTo(double target) {
  // A NaN target would fail both comparisons in Update, so the run would never end.
  if (std::isnan(target)) return;
  fTarget = std::clamp(target, std::min(fMin, fMax), std::max(fMin, fMax));
  // A new target during a run keeps the age and the step, so the motion goes on at its present
  // speed instead of starting slowly again.
  if (!bInChange) {
    bInChange = true;
    fAge = 0.0f;
    fInc = 1.0f;
  }
}

// Counts from the target, not from the shown value: two calls of +100 during one run add 200 in
// full, within the limits.
void ZorNumber::ChangeDelta(double delta) { ChangeTo(fTarget + delta); }

void ZorNumber::Update(float deltaTime) {
  if (!bInChange) return;
  // At 60 frames per second the age grows by 0.1 a frame and the step by e^age: about 1 + 1.11 =
  // 2.11 first, then 2.11 + 1.22 = 3.33.
  fAge += 6.0f * deltaTime;
  // The step keeps growing, but a step past the whole range gains nothing: capped there, so it
  // never overflows however long a catch-up runs.
  fInc = static_cast<float>(std::min<double>(static_cast<double>(fInc) + std::exp(static_cast<double>(fAge)), 1e30));
  // The direction is chosen anew on each step, as the target may have moved to the other side.
  // When value and target are equal, the other branch ends the run at once, so the receiver is
  // still called.
  if (fCurrent < fTarget) {
    fCurrent += fInc;
    if (fCurrent >= fTarget) End();
  } else {
    fCurrent -= fInc;
    if (fCurrent <= fTarget) End();
  }
  WriteText();
}

void ZorNumber::End() {
  // Cleared before the receiver is called, so the receiver may start a new run with ChangeTo.
  bInChange = false;
  fCurrent = fTarget;
  WriteText();
  if (m_EventTarget && receiver_) receiver_(m_EventParameter.get());
}

void ZorNumber::SetReceiver(engine::Ref<engine::GameObject> target, std::string function,
                            engine::Ref<engine::GameObject> parameter, Receiver receiver) {
  m_EventTarget = std::move(target);
  m_EventFunction = std::move(function);
  m_EventParameter = std::move(parameter);
  receiver_ = std::move(receiver);
}

std::string ZorNumber::ToString() const {
  switch (eType) {
    case IncType::VALUE:
      return Format(fCurrent, strFormat);
    case IncType::VALUEwithMAX:
      return Format(fCurrent, strFormat) + " / " + Format(fMax, strFormat);
    case IncType::TIME:
      // Clamped first, because converting a double outside the integer's range is undefined. The
      // fraction is dropped: 59.9 shows as "59S".
      return TimeText(static_cast<std::int64_t>(std::clamp(fCurrent, -9.0e15, 9.0e15)));
    case IncType::NONE:
      break;
  }
  return "";
}

std::string ZorNumber::TimeText(std::int64_t t) {
  // Only the two largest units are written: 90061 seconds are 1 day, 1 hour, 1 minute and 1
  // second, and give "1D 1H".
  const std::int64_t d = t / 86400;
  const std::int64_t r = t >= 86400 ? t % 86400 : t;
  const std::int64_t h = r / 3600;
  const std::int64_t q = r % 3600;
  const std::int64_t m = q / 60;
  const std::int64_t s = q % 60;
  if (t >= 86400) return std::to_string(d) + "D " + std::to_string(h) + "H";
  if (r >= 3600) return std::to_string(h) + "H " + std::to_string(m) + "M";
  if (q >= 60) return std::to_string(m) + "M " + std::to_string(s) + "S";
  return std::to_string(s) + "S";
}

float ZorNumber::Ratio() const {
  const double span = fMax - fMin;
  return span == 0.0 ? 0.0f : static_cast<float>((fCurrent - fMin) / span);
}

float ZorNumber::TargetRatio() const {
  const double span = fMax - fMin;
  return span == 0.0 ? 0.0f : static_cast<float>((fTarget - fMin) / span);
}

void ZorNumber::WriteText() {
  if (engine::Text* text = UIText.get()) text->text = ToString();
}

std::string ZorNumber::Format(double value, std::string_view format) {
  if (!std::isfinite(value)) value = 0.0;
  const std::size_t dot = format.find('.');
  const std::string_view whole = format.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
  int min_int = 0;
  bool grouping = false;
  bool seen_digit = false;
  for (char c : whole) {
    if (c == '0') ++min_int;
    if (c == '0' || c == '#') {
      seen_digit = true;
    } else if (c == ',' && seen_digit) {
      grouping = true;
    }
  }
  // A comma with no placeholder after it scales in .NET; these formats never end on one.
  int min_frac = 0;
  int max_frac = 0;
  for (char c : fraction) {
    if (c == '0' || c == '#') ++max_frac;
    // Takes the position of the last "0", so a "#" before it counts as shown too: ".0#" gives 1 to
    // 2 decimals, ".#0" exactly 2.
    if (c == '0') min_frac = max_frac;
  }
  max_frac = std::min(max_frac, 15);
  min_frac = std::min(min_frac, max_frac);
  const bool negative = value < 0.0;
  const double scale = std::pow(10.0, max_frac);
  // Rounding works on the absolute value, which sends halves away from zero: with no decimals, 2.5
  // becomes 3 and -2.5 becomes -3.
  double scaled = std::floor(std::fabs(value) * scale + 0.5);
  // Keeps the conversion below within 64 bits; larger values stop at this limit.
  if (scaled > 9.0e18) scaled = 9.0e18;
  const auto units = static_cast<std::uint64_t>(scaled);
  const auto divisor = static_cast<std::uint64_t>(scale);
  // Whole part and decimals are split as integers: 1015.5 in "#,##0.00" is 101550 units, which
  // gives "1015" and "50".
  std::string digits = std::to_string(units / divisor);
  std::string decimals = max_frac > 0 ? std::to_string(units % divisor) : "";
  // Puts back the leading zeros that the remainder lost: 3.05 with two decimals leaves 5, which
  // must read "05".
  if (max_frac > 0) decimals.insert(0, static_cast<std::size_t>(max_frac) - decimals.size(), '0');
  while (static_cast<int>(decimals.size()) > min_frac && decimals.back() == '0') decimals.pop_back();
  if (digits == "0" && min_int == 0) digits.clear();
  if (static_cast<int>(digits.size()) < min_int) digits.insert(0, static_cast<std::size_t>(min_int) - digits.size(), '0');
  if (grouping) {
    // Works from the right, so the positions still to come do not shift: "1234567" gets a comma at
    // 4, then at 1, and reads "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  }
  std::string out = digits;
  if (!decimals.empty()) out += "." + decimals;
  if (out.empty()) out = "0";
  // A value that rounds to zero gets no sign: -0.3 in "0" gives "0", not "-0".
  if (negative && units != 0) out.insert(0, "-");
  return out;
}

}  // namespace Zor
