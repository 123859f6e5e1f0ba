#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bounds for texts that come from outside the program (a server's reply, a stored file, typed
// input) before they are stored or drawn: shaping and wrapping cost grows with a text's length and
// its line count, and a text of megabytes can exhaust memory or the stack of the drawing library.
class TextBounds {
 public:
  // The most that any text hands the window's text drawing: longer ones are cut on the way.
  static constexpr std::size_t kDrawnCharacters = 2000;
  static constexpr std::size_t kDrawnLines = 40;

  // `text` with at most maxCharacters code points and at most maxLines lines ("\n" ends a line);
  // a text cut short ends with "…" (which counts in the characters). Never cuts inside a UTF-8
  // sequence; a stray byte counts as one character. maxLines 0 reads as 1.
  static std::string Bound(std::string_view text, std::size_t maxCharacters, std::size_t maxLines);
  // Whether Bound would change the text.
  static bool Exceeds(std::string_view text, std::size_t maxCharacters, std::size_t maxLines);
};

}  // namespace engine
