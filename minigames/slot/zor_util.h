#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Settings;
}

namespace Zor {

// The slot machine's utilities: the pop animation of its dialogs, and helpers the package offers
// beside it (time and date texts, keeping an element on the screen, a cipher, a file path).
class ZorUtil : public engine::Component {
 public:
  static engine::Ref<ZorUtil> instance;

  // The pop animation of an image, as a routine for its owner to start: after fDelay seconds (when
  // above 0.01) the image takes `color` and a uniform scale that runs from ScaleStart up to
  // ScaleMax and back toward ScaleEnd over ScaleTime, in steps of 0.03 s, ending on ScaleEnd. The
  // dialogs use (1, 1.1, 1, 0.1 s): 1.00, 1.06, 1.08, 1.02, 1.00. Ends at once when the image goes.
  static engine::Routine ImageScale(engine::Ref<engine::Image> img, engine::Color color, float ScaleStart,
                                    float ScaleMax, float ScaleEnd, float ScaleTime, float fDelay);

  // The same steps on an object's uniform scale, without colour.
  static engine::Routine ObjectScale(engine::Ref<engine::GameObject> tr, float ScaleStart, float ScaleMax,
                                     float ScaleEnd, float ScaleTime, float fDelay);

  // Moves an interface element so that the first of its corners (bottom-left, top-left, top-right,
  // bottom-right) that lies outside the screen comes back inside, x first, then y; false, and
  // nothing moved, when every corner is inside.
  static bool MakeUIInsideScreen(engine::RectTransform& tr);

  // A whole number of seconds as the time text of the package's numbers: "1D 1H", "1H 2M",
  // "2M 5S", "59S".
  static std::string SecToString(int second);

  using Date = std::chrono::sys_seconds;
  // The time from a date text (as StringToDateTimeG reads it) to `now`: "justbefore" under a
  // minute, else "<m>minute <s>secondbefore", "<h>hour <m>minutebefore" or "<d>day <h>hoursbefore";
  // "" for a text that cannot be read or a date after `now`. Without `now`, the device's clock.
  static std::string DateStringChange(std::string_view text, Date now);
  static std::string DateStringChange(std::string_view text);
  // "year-month-day hour:minute:second" and a day-half word; "오후" (afternoon) adds 12 hours to an
  // hour below 12. Nothing for any other text or a date that does not exist.
  static std::optional<Date> StringToDateTimeG(std::string_view text);
  // "YYYYMMDD" at midnight, with the diagnostic line "StringToDateTime <text>-><date>"; nothing for
  // any other text.
  static std::optional<Date> StringToDateTime(std::string_view text);

  // A file of the application's writable folder: `filename` must be a plain name (no folder, no
  // "." or ".."), else "" is returned.
  static std::filesystem::path pathForDocumentsFile(std::string_view filename);
  // The writable folder pathForDocumentsFile joins to (the preference file's folder).
  static std::filesystem::path documentsFolder;

  // AES-256 (ECB, PKCS#7) under the 32-character key of the setting "slotCipherKey", as Base64
  // text; "" when the key is not 32 bytes, or, for Decrypt, the text is not such a ciphertext.
  static std::string Encrypt(std::string_view text);
  static std::string Decrypt(std::string_view text);
  static std::string cipherKey;
  // Reads "slotCipherKey" (a key of another length is refused with a warning).
  static void LoadSettings(const engine::Settings& settings);
  // No key and no folder (tests).
  static void ResetForTests();

  // Places an object at a local point: an interface element's anchored position, else its local
  // position.
  static void PlaceAt(engine::GameObject& object, engine::Vector3 at);

  void Awake() override { instance = ref<ZorUtil>(); }
  void OnDestroy() override {
    if (instance.get() == this) instance.reset();
  }
};

}  // namespace Zor
