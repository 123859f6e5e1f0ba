// The settings reader and the server configuration reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http.h"
#include "engine/settings.h"
#include "net/server_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  // The getters need a parsed object, and each key is read as all three kinds, so a value of the
  // wrong kind is tried too. The server configuration check below runs even when this parse fails.
  if (std::optional<engine::Settings> settings = engine::Settings::Parse(text, &error)) {
    for (const char* key : {"cipherPassphrase", "hotLine", "requestTimeoutSeconds", "fontFile", ""}) {
      (void)settings->GetString(key);
      (void)settings->GetInt(key);
      (void)settings->GetBool(key);
    }
    (void)engine::Http::Limits::FromSettings(*settings);
  }
  (void)ServerConfig::Check(text);
  return 0;
}
