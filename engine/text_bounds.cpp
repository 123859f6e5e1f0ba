#include "engine/text_bounds.h"

namespace engine {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte length of the code point that starts at i (a stray byte is one).
std::size_t PointLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t k = 1;
  while (k < n && i + k < s.size() && IsContinuation(static_cast<unsigned char>(s[i + k]))) ++k;
  return k;
}

// The byte offset where the kept part ends, walking at most maxCharacters points and stopping at
// the maxLines-th line break; npos when the whole text fits.
std::size_t CutAt(std::string_view text, std::size_t maxCharacters, std::size_t maxLines, std::size_t* kept) {
  if (maxLines == 0) maxLines = 1;
  std::size_t points = 0;
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (points == maxCharacters) {
      *kept = points;
      return i;
    }
    if (text[i] == '\n' && ++breaks == maxLines) {
      *kept = points;
      return i;
    }
    i += PointLength(text, i);
    ++points;
  }
  *kept = points;
  return std::string_view::npos;
}

}  // namespace

bool TextBounds::Exceeds(std::string_view text, std::size_t maxCharacters, std::size_t maxLines) {
  std::size_t kept = 0;
  return CutAt(text, maxCharacters, maxLines, &kept) != std::string_view::npos;
}

std::string TextBounds::Bound(std::string_view text, std::size_t maxCharacters, std::size_t maxLines) {
  std::size_t kept = 0;
  std::size_t end = CutAt(text, maxCharacters, maxLines, &kept);
  if (end == std::string_view::npos) return std::string(text);
  if (maxCharacters == 0) return std::string();
  // Room for the ellipsis inside the character bound (a shorter bound cuts no later).
  if (kept == maxCharacters) end = CutAt(text, maxCharacters - 1, maxLines, &kept);
  std::string out(text.substr(0, end));
  out += kEllipsis;
  return out;
}

}  // namespace engine
