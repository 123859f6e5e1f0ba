#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

// The request envelope of every request to the game server and the server's request address.
// Request ids (the number after "RequestID=") stay three-digit decimal numbers: replies are
// matched to their kind by searching the address for "RequestID=" + id.
class RequestEnvelope {
 public:
  // The name of the one form field that carries the envelope.
  static constexpr const char* kFormField = "jsonString";

  // The compact text {"method":M,"Version":170,"DeviceID":"...","Platform":"Android",
  // "FromStore":"Google","data":{...}}. `method` is JSON text and is inserted unchanged (a
  // configured method code, or a fixed text already written as a JSON string); an empty one is
  // written as "" so that the envelope stays JSON. `data` is written compactly in its own member
  // order.
  static std::string Build(std::string_view method, const engine::Json& data);
  // `text` written as a JSON string (quotes and the standard escapes).
  static std::string JsonString(std::string_view text);
  // Constant::domain + "/user_request.asp?RequestID=" + requestID.
  static std::string RequestURL(std::int32_t requestID);
};
