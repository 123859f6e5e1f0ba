/*
 * Gives the width of a text, either through an installed measurer or by a fixed advance per code
 * point on its widest line. SetMeasurer swaps the one process-wide measurer that PreferredWidth
 * consults on each call. CodePointCount serves the fixed rule and moves on by at least one byte
 * each time, so malformed input cannot stall it.
 */
#include "engine/text_measure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Returned by reference so that SetMeasurer can exchange it in place; access is not synchronised.
TextMeasure::Measurer& InstalledMeasurer() {
  static TextMeasure::Measurer measurer;
  return measurer;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid sequence that starts at s[i], or 0 when none starts there.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else return 0;
  // A sequence cut off by the end of the text gives 0, so its bytes are counted singly.
  if (s.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 0;
  }
  return n;
}

}  // namespace

std::size_t TextMeasure::CodePointCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) {
    const std::size_t n = SequenceLength(utf8, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

float TextMeasure::PreferredWidth(std::string_view utf8, float fontSize) {
  if (const Measurer& m = InstalledMeasurer()) return m(utf8, fontSize);
  // Written as a negation so that NaN is caught too.
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) return 0.0f;
  std::size_t widest = 0;
  std::size_t start = 0;
  // With <=, an empty text or one ending in "\n" still gets its last, empty line. "ab\ncdef" at
  // size 20 has a widest line of 4 points: 4 * 0.5 * 20 = 40.
  while (start <= utf8.size()) {
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    std::string_view line = utf8.substr(start, end - start);
    const std::size_t points = CodePointCount(line) - static_cast<std::size_t>(std::count(line.begin(), line.end(), '\r'));
    widest = std::max(widest, points);
    start = end + 1;
  }
  return static_cast<float>(widest) * kAdvancePerFontSize * fontSize;
}

TextMeasure::Measurer TextMeasure::SetMeasurer(Measurer measurer) {
  return std::exchange(InstalledMeasurer(), std::move(measurer));
}

}  // namespace engine
