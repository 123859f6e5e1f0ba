#pragma once

#include <string>
#include <string_view>

namespace engine {

// The one helper used everywhere a line carries a request or a reply. It replaces with "***" the
// VALUE, keeping the name, of every
//   - JSON member ("Pass":"x" -> "Pass":"***", whatever the value's kind),
//   - form field or query parameter (Pass=x -> Pass=***),
//   - header ("Cookie: a=b" -> "Cookie: ***", to the end of the line),
// whose name, compared without regard to case, is a secret name (see IsSecretName). Secrets inside
// text that is itself embedded are found too: a JSON string value holding JSON text, a form field
// holding URL-encoded JSON (the "jsonString" field); such a value is decoded, redacted and written
// back encoded. Everything else is kept byte for byte. Non-JSON payloads that carry secrets by
// position rather than by name (the gateway's "|"-separated reply) cannot be seen here: never log
// them.
std::string RedactSecrets(std::string_view text);

// Pass, Password, PassOld, PassNew, NewPass, OldPass, NewwPass, PIN, Serial, CardPin, CardSerial,
// pin_card, card_serial, Cookie, Set-Cookie, SessionID, LoginID, merchant_password, merchant_id,
// merchant_account, key, sign; ASCII case ignored.
bool IsSecretName(std::string_view name);

}  // namespace engine
