#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

// Measures text for layout. Headless the rule is fixed, so layouts are deterministic: every code
// point of a line advances kAdvancePerFontSize x fontSize, and a text is as wide as its widest
// line ("\n" separates lines; "\r" takes no room). A font size of 0 or less measures 0. The window
// backend may install a measurer of real glyphs; the calls below then go through it.
class TextMeasure {
 public:
  static constexpr float kAdvancePerFontSize = 0.5f;

  // Measures `utf8` at `fontSize`; installed process-wide by the window backend.
  using Measurer = std::function<float(std::string_view utf8, float fontSize)>;

  // UTF-8 code points (not bytes, not grapheme clusters: a decomposed accent is its own point).
  // A byte that does not begin a valid sequence counts as one point, as its replacement would.
  static std::size_t CodePointCount(std::string_view utf8);

  // The width `utf8` takes at `fontSize`, in the units of the font size.
  static float PreferredWidth(std::string_view utf8, float fontSize);

  // Installs a measurer (an empty one restores the headless rule) and returns the previous one.
  // Install it at start-up, before any scene is built.
  static Measurer SetMeasurer(Measurer measurer);
};

}  // namespace engine
