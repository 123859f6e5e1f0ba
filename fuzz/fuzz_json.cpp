// The JSON adapter: parsing, reading members by kind, writing back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::Json> json = engine::Json::Parse(text);
  if (!json) return 0;
  const std::string dumped = json->Dump();
  std::optional<engine::Json> again = engine::Json::Parse(dumped);
  if (!again || again->Dump() != dumped) __builtin_trap();  // what is written reads back the same
  for (const char* key : {"ResponseCode", "Score", "Message", "data", "method", ""}) {
    (void)json->GetText(key);
    (void)json->GetInt32(key);
    (void)json->Get(key).Dump();
  }
  return 0;
}
