/*
 * Cuts a component's text into single-colour runs by scanning once for colour tags, with a stack
 * holding the colours of the tags still open. Runs bounds the text first, then parses it;
 * PlainText joins the runs, and preferredWidth measures that result, so tags take no width and the
 * width is that of the bounded text. EscapeMarkup works on the other side, breaking up tags before
 * a string is put into a text.
 */
#include "engine/text.h"

#include "engine/text_bounds.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "engine/text_measure.h"

namespace engine {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view v) {
  // The size test comes first because front and back need a non-empty view.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v == "red") return Color{1.0f, 0.0f, 0.0f, 1.0f};
  if (v == "green") return Color{0.0f, 0.5f, 0.0f, 1.0f};
  if (v == "blue") return Color{0.0f, 0.0f, 1.0f, 1.0f};
  if (v == "yellow") return Color{1.0f, 0.92f, 0.016f, 1.0f};
  if (v == "white") return Color::White();
  if (v == "black") return Color::Black();
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return std::nullopt;
  float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // The length check above leaves three or four whole pairs, so v[i + 1] stays in range. "#ff8000"
  // gives 1, 128/255 (about 0.5) and 0, and alpha keeps its 1.
  for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
    const auto hi = HexDigit(v[i]);
    const auto lo = HexDigit(v[i + 1]);
    if (!hi || !lo) return std::nullopt;
    parts[k] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

void Append(std::vector<Text::Run>& runs, std::string_view piece, Color color) {
  if (piece.empty()) return;
  // Neighbours of equal colour are merged, so a tag that repeats the current colour does not split
  // a run.
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(piece);
  } else {
    runs.push_back({std::string(piece), color});
  }
}

}  // namespace

std::vector<Text::Run> Text::Runs() const {
  std::vector<Run> runs;
  // What is drawn stays bounded, whatever was put in the text.
  const std::string bounded = TextBounds::Exceeds(text, TextBounds::kDrawnCharacters, TextBounds::kDrawnLines)
                                  ? TextBounds::Bound(text, TextBounds::kDrawnCharacters, TextBounds::kDrawnLines)
                                  : std::string();
  // An empty bounded means that nothing was cut. The view points into text or bounded, so bounded
  // has to live as long as s; the runs hold copies.
  const std::string_view s = bounded.empty() ? std::string_view(text) : std::string_view(bounded);
  if (!richText) {
    Append(runs, s, color);
    return runs;
  }
  // The base colour at the bottom is never popped (closing needs size > 1), so back() is always
  // valid and a stray closing tag stays plain text.
  std::vector<Color> stack{color};
  constexpr std::string_view kOpen = "<color=";
  constexpr std::string_view kClose = "</color>";
  // Start of the text not yet put in a run. In "a<color=red>b</color>c" the opening tag at 1 emits
  // "a" and moves this to 12; the closing tag at 13 emits "b" and moves it to 21, leaving "c" for
  // the end.
  std::size_t plain_from = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (s.compare(i, kClose.size(), kClose) == 0 && stack.size() > 1) {
      Append(runs, s.substr(plain_from, i - plain_from), stack.back());
      stack.pop_back();
      i += kClose.size();
      plain_from = i;
      continue;
    }
    if (s.compare(i, kOpen.size(), kOpen) == 0) {
      const std::size_t end = s.find('>', i + kOpen.size());
      if (end != std::string_view::npos) {
        if (auto c = ParseColor(s.substr(i + kOpen.size(), end - i - kOpen.size()))) {
          Append(runs, s.substr(plain_from, i - plain_from), stack.back());
          stack.push_back(*c);
          i = end + 1;
          plain_from = i;
          continue;
        }
      }
    }
    // A "<" that opens no valid tag is stepped over and stays in the pending plain text.
    ++i;
  }
  Append(runs, s.substr(plain_from), stack.back());
  return runs;
}

std::string Text::EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '<') out += "\u200B";
  }
  return out;
}

std::string Text::PlainText() const {
  std::string plain;
  for (const Run& run : Runs()) plain += run.text;
  return plain;
}

float Text::preferredWidth() const { return TextMeasure::PreferredWidth(PlainText(), static_cast<float>(fontSize)); }

}  // namespace engine
