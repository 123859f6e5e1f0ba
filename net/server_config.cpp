/*
 * Loads the game server's address, login key name and method codes from a JSON text into the
 * Constant globals. Load picks the text, preferring an override to the resource, and Apply parses
 * and stores it. Check examines a text without storing anything. Both walk the same key table, so
 * a code added there is loaded and checked alike.
 */
#include "net/server_config.h"

#include <array>
#include <utility>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "state/constant.h"

namespace {

// A function-local static is constructed on first use, so callers do not depend on initialisation
// order between source files.
std::optional<std::string>& OverrideSlot() {
  static std::optional<std::string> text;
  return text;
}

struct MethodKey {
  const char* name;
  std::string* target;
};

// The targets point at the globals themselves, so writing through an entry changes the live value.
// There is no M6 entry, and the array size must follow the list.
std::array<MethodKey, 9> MethodKeys() {
  return {{{"M1", &Constant::M1},
           {"M2", &Constant::M2},
           {"M3", &Constant::M3},
           {"M4", &Constant::M4},
           {"M5", &Constant::M5},
           {"M7", &Constant::M7},
           {"M8", &Constant::M8},
           {"M9", &Constant::M9},
           {"M10", &Constant::M10}}};
}

// The method code goes into every envelope unchanged, so a number must already carry the quotes
// that the server reads it with.
std::string MethodText(const engine::Json& config, std::string_view key) {
  const engine::Json value = config.Get(key);
  // A configured 7 becomes "7" with its quotes, whereas a string already has them in its JSON
  // text. Null gives an empty text, which the envelope builder writes as an empty JSON string.
  if (value.isNumber() || value.isBool()) return "\"" + config.GetText(key) + "\"";
  if (value.isNull()) return "";
  return config.GetJsonText(key);
}

}  // namespace

bool ServerConfig::Apply(std::string_view text) {
  std::optional<engine::Json> config = engine::Json::Parse(text);
  // Tested before the first assignment, so a rejected text cannot leave the globals half updated.
  if (!config || !config->isObject()) {
    engine::Log::Warning("the server configuration is not a JSON object; the previous values stay");
    return false;
  }
  Constant::domain = config->GetText("domain");
  Constant::STORE_LOGIN_ID = config->GetText("STORE_LOGIN_ID");
  for (const MethodKey& key : MethodKeys()) *key.target = MethodText(*config, key.name);
  return true;
}

bool ServerConfig::Load(const engine::Resources& resources) {
  // An override that fails to parse makes Load return false; the resource is not tried instead.
  if (OverrideSlot()) return Apply(*OverrideSlot());
  std::optional<std::string> text = resources.LoadText(kResourcePath);
  if (!text) {
    engine::Log::Warning(std::string("the server configuration \"") + kResourcePath + "\" is missing");
    return false;
  }
  return Apply(*text);
}

std::optional<std::string> ServerConfig::Check(std::string_view text) {
  std::optional<engine::Json> config = engine::Json::Parse(text);
  if (!config) return "is not JSON text";
  if (!config->isObject()) return "is not a JSON object";
  if (!config->Get("domain").isString()) return "has no text \"domain\"";
  if (!config->Has("STORE_LOGIN_ID")) return "has no \"STORE_LOGIN_ID\"";
  for (const MethodKey& key : MethodKeys()) {
    if (!config->Has(key.name)) return std::string("has no method code \"") + key.name + "\"";
  }
  return std::nullopt;
}

// Only replaces the stored text; Constant keeps its values until the next Load.
void ServerConfig::SetOverride(std::optional<std::string> text) { OverrideSlot() = std::move(text); }

const std::optional<std::string>& ServerConfig::Override() { return OverrideSlot(); }
