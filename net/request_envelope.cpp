/*
 * Builds the JSON text sent to the game server and the address it goes to. The envelope is
 * assembled by hand so that the method can be inserted as ready-made JSON, while plain strings
 * pass through the JSON writer for escaping.
 */
#include "net/request_envelope.h"

#include "engine/json.h"
#include "net/device_identity.h"
#include "state/constant.h"

std::string RequestEnvelope::JsonString(std::string_view text) {
  engine::Json holder;
  holder.Set("s", text);
  return holder.GetJsonText("s");
}

std::string RequestEnvelope::Build(std::string_view method, const engine::Json& data) {
  std::string text = "{\"method\":";
  text += method.empty() ? std::string_view("\"\"") : method;
  text += ",\"Version\":";
  text += std::to_string(Constant::Version);
  text += ",\"DeviceID\":";
  text += JsonString(DeviceIdentity::UniqueIdentifier());
  text += ",\"Platform\":";
  text += JsonString(Constant::Platform);
  text += ",\"FromStore\":";
  text += JsonString(Constant::FromStore);
  text += ",\"data\":";
  // Anything but an object becomes {}, so "data" is an object whatever the caller passes.
  text += data.isObject() ? data.Dump() : "{}";
  text += "}";
  return text;
}

std::string RequestEnvelope::RequestURL(std::int32_t requestID) {
  return Constant::domain + "/user_request.asp?RequestID=" + std::to_string(requestID);
}
