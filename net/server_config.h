#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

// The configuration text "Text/myJSON" that names the game server: "domain" and "STORE_LOGIN_ID"
// read as text, the method codes "M1".."M5" and "M7".."M10" kept as JSON text (a string keeps its
// quotes and escapes; a number or bool is written back as a quoted string). Main thread only.
class ServerConfig {
 public:
  // The resource path of the shipped configuration.
  static constexpr const char* kResourcePath = "Text/myJSON";
  // The largest configuration file read in its place (the command line's --config).
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  // Reads the configuration into Constant. A key that is missing reads as "". A text that is not a
  // JSON object changes nothing, warns once and returns false.
  static bool Apply(std::string_view text);
  // Reads the configuration text (the override when one is set, else the resource "Text/myJSON")
  // into Constant; a missing resource warns and changes nothing.
  static bool Load(const engine::Resources& resources);

  // A one-line reason why the text is not a usable configuration (not a JSON object, "domain" not
  // a text, or one of the keys missing); nullopt when it is one.
  static std::optional<std::string> Check(std::string_view text);

  // A configuration text that Load reads in place of the resource (the command line's --config,
  // tests); nullopt restores the resource.
  static void SetOverride(std::optional<std::string> text);
  static const std::optional<std::string>& Override();
};
