#include "content/sprite_looks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/resources.h"

namespace content {

namespace {

using engine::Color;
using engine::SpriteFigure;
using Kind = engine::SpriteFigure::Kind;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string_view BaseName(std::string_view sprite) {
  const std::size_t slash = sprite.rfind('/');
  return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}

// The number at the end of a name ("old_fish12" gives 12), -1 without one.
int TrailingNumber(std::string_view name) {
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size() || name.size() - start > 6) return -1;
  int n = 0;
  for (std::size_t i = start; i < name.size(); ++i) n = n * 10 + (name[i] - '0');
  return n;
}

// A stable hue for a name nobody gave a colour to.
float HueOf(std::string_view name) { return static_cast<float>(std::hash<std::string_view>{}(name) % 360); }

// A channel as the window draws it, a byte.
int Byte(float unit) {
  if (!(unit > 0.0f)) return 0;  // also NaN
  if (unit >= 1.0f) return 255;
  return static_cast<int>(std::lround(unit * 255.0f));
}
float Unit(int byte) { return static_cast<float>(byte) / 255.0f; }

Color Rgb(int r, int g, int b, int a = 255) { return {Unit(r), Unit(g), Unit(b), Unit(a)}; }
// A colour on whole bytes, as the window draws it.
Color Whole(Color c) { return Rgb(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)); }
// A darker (factor < 1) shade of a colour on whole bytes.
Color Shade(Color c, float factor) {
  const Color whole = Whole(c);
  return {whole.r * factor, whole.g * factor, whole.b * factor, whole.a};
}

Color FishColor(std::string_view name) {
  if (name == "fishGold") return Rgb(255, 204, 40);
  if (name == "fishThanTai") return Rgb(226, 44, 44);
  if (name == "kilan") return Rgb(176, 96, 228);
  if (name == "chronofish") return Rgb(92, 226, 204);
  if (name == "qeto_fish16" || name == "qeto_fish16_1") return Rgb(238, 84, 156);
  // Neighbouring types get far-apart hues, and every sixth type a new saturation, so that types
  // whose hues come round close together still differ; the two families are offset.
  const int n = TrailingNumber(name);
  const bool qeto = StartsWith(name, "qeto_");
  const float hue = n >= 0 ? static_cast<float>(n) * 67.0f + (qeto ? 29.0f : 0.0f) : HueOf(name);
  constexpr float kSaturation[] = {0.62f, 0.38f, 0.85f};
  const float saturation = kSaturation[(n >= 0 ? n / 6 : 0) % 3] * (qeto ? 0.85f : 1.0f);
  return Whole(Color::FromHsv(hue, saturation, 0.96f));
}

SpriteFigure Figure(Kind kind, Color color, std::string label = "", std::string debugLabel = "") {
  SpriteFigure figure;
  figure.kind = kind;
  figure.color = color;
  figure.label = std::move(label);
  figure.debugLabel = std::move(debugLabel);
  return figure;
}

// The sea of a background: thirteen seas from green-blue through deep blue to violet and back to
// teal, each a step apart, lighter at the surface than at the floor.
SpriteFigure Sea(std::string_view sprite) {
  const std::string_view name = BaseName(sprite);
  const int n = TrailingNumber(name);
  float hue = 0.0f;
  float value = 0.62f;
  if (n >= 1 && n <= 13) {
    hue = 150.0f + static_cast<float>((n * 5) % 13) * 11.0f;
    value = 0.5f + 0.03f * static_cast<float>(n % 4);
  } else {
    hue = 160.0f + static_cast<float>(static_cast<int>(HueOf(name)) % 120);
  }
  SpriteFigure figure;
  figure.kind = Kind::Sea;
  figure.top = Whole(Color::FromHsv(hue, 0.78f, value + 0.18f));
  figure.bottom = Whole(Color::FromHsv(hue + 12.0f, 0.9f, value * 0.45f));
  if (Contains(sprite, "BackgroundEffect")) {
    // A caustics frame: "..._016" is frame 16 of 16.
    figure.kind = Kind::Caustics;
    int frame = 0;
    const std::size_t digits = sprite.find_last_not_of("0123456789");
    if (digits != std::string_view::npos && digits + 1 < sprite.size() && sprite.size() - digits - 1 <= 4) {
      for (std::size_t i = digits + 1; i < sprite.size(); ++i) frame = frame * 10 + (sprite[i] - '0');
    }
    figure.frame = frame % 16;
  } else if (Contains(sprite, "Background/Egde") || Contains(sprite, "Background/Edge")) {
    // A full-power edge frame, in the colour it is named after.
    figure.kind = Kind::Glow;
    figure.color = Rgb(80, 170, 255);
    if (Contains(sprite, "DeepBlue")) figure.color = Rgb(60, 90, 255);
    else if (Contains(sprite, "Green")) figure.color = Rgb(80, 240, 120);
    else if (Contains(sprite, "Pink")) figure.color = Rgb(255, 110, 200);
    else if (Contains(sprite, "Yellow")) figure.color = Rgb(255, 226, 70);
  }
  return figure;
}

}  // namespace

std::optional<SpriteFigure> SpriteLooks::FigureOf(std::string_view sprite) {
  const std::string_view name = BaseName(sprite);
  const std::string debug_name(name);
  if (StartsWith(sprite, "background/") || StartsWith(sprite, "Background/")) return Sea(sprite);
  if (StartsWith(sprite, "MenuFish/")) {
    // A menu fish ("MenuFish/fish4") wears the colour of its type in the sea.
    const int n = TrailingNumber(name);
    return Figure(Kind::Fish, FishColor("old_fish" + std::to_string(std::max(n, 0))), "",
                  EndsWith(name, "_die") ? "" : debug_name);
  }
  if (StartsWith(sprite, "fish/")) {
    if (EndsWith(name, "_die")) {
      return Figure(Kind::Fish, Shade(FishColor(name.substr(0, name.size() - 4)), 0.55f));
    }
    return Figure(Kind::Fish, FishColor(name), "", debug_name);
  }
  if (Contains(name, "laque")) return Figure(Kind::Plaque, Rgb(22, 34, 64, 235));
  if (StartsWith(sprite, "bullet/")) {
    return Figure(Kind::Bullet, EndsWith(sprite, "_x2") ? Rgb(255, 120, 60) : Rgb(255, 228, 92));
  }
  if (StartsWith(sprite, "net/")) return Figure(Kind::Net, Rgb(214, 246, 255, 150));
  if (StartsWith(sprite, "cannon/")) return Figure(Kind::Cannon, Rgb(236, 164, 44), "", debug_name);
  if (StartsWith(sprite, "num/") || StartsWith(sprite, "score_num/")) {
    const int n = TrailingNumber(name);
    return Figure(Kind::Digit, Rgb(250, 242, 204), name == "plus" ? "+" : n >= 0 ? std::to_string(n) : debug_name);
  }
  const bool effect = StartsWith(sprite, "effect/");
  if (Contains(name, "coin")) return Figure(Kind::Coin, Rgb(255, 212, 64), "", effect ? debug_name : "");
  if (effect) return Figure(Kind::Plain, Rgb(255, 172, 40), "", debug_name);
  if (StartsWith(sprite, "gui/")) return Figure(Kind::Plain, Rgb(132, 152, 184));
  if (Contains(sprite, "loading") || Contains(sprite, "Spinner")) return Figure(Kind::Spinner, Color::White());
  if (StartsWith(sprite, "IAP/")) {
    // The card shop's tabs, carriers and card values: the highlighted tab and the chosen ones
    // glow amber, the others are slate; the button's own caption is written over them.
    const bool lit = EndsWith(name, "_focus") || EndsWith(name, "_highlight");
    return Figure(Kind::Tile, lit ? Rgb(236, 150, 28) : Rgb(58, 88, 140));
  }
  return std::nullopt;
}

void SpriteLooks::Register(engine::Resources& resources) {
  // A sprite of a look of its own takes one line here, before or after the folders (its own
  // figure comes first), such as
  //   resources.RegisterFigure("effect/star", Figure(Kind::Coin, Rgb(255, 212, 64)));
  for (const char* folder : {"fish/", "MenuFish/", "bullet/", "net/", "cannon/", "num/", "score_num/", "effect/",
                             "gui/", "thantai/", "minigameTaiXiu/", "Background/", "background/", "Gui/", "IAP/"}) {
    resources.RegisterFigureFolder(folder, &SpriteLooks::FigureOf);
  }
}

}  // namespace content
