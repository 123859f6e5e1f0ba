// The input script reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input_script.h"

// Both parsers get the same bytes and a 960 by 560 screen; their results are dropped, as only a
// crash would matter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)engine::InputScript::Parse(text, &error, {960.0f, 560.0f});
  (void)engine::InputScript::ParseScreenPoint(text, {960.0f, 560.0f});
  return 0;
}
