/*
 * Holds the slot package's helpers: scale animations, screen clamping, date texts, file paths and
 * a text cipher. Both animations hand a small setter to one shared coroutine, which stops as soon
 * as the setter reports its target gone. The date readers share a digit parser and a checked date
 * builder, so malformed text comes back as an empty optional. The cipher and the path helper
 * depend on two static values: LoadSettings fills the key, while the folder has to be assigned
 * separately.
 */
#include "minigames/slot/zor_util.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/crypto.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/settings.h"
#include "minigames/slot/zor_number.h"

namespace Zor {

engine::Ref<ZorUtil> ZorUtil::instance;

namespace {

// The pop steps: the scale shown rises from ScaleStart to ScaleMax and falls back toward ScaleEnd
// over ScaleTime in steps of 0.03 s; `show` applies one and says whether its target still exists.
engine::Routine Pop(std::function<bool(float)> show, float ScaleStart, float ScaleMax, float ScaleEnd, float ScaleTime,
                    float fDelay) {
  // The parameters are taken by value, so the callable and the numbers live in the coroutine's
  // frame and survive each wait after the caller has returned.
  if (fDelay > 0.01f) co_await engine::WaitForSeconds{fDelay};
  float scale = ScaleStart;
  float age = 0.0f;
  // The rise and the fall are treated as one straight climb, with the fall unfolded above
  // ScaleMax. For (1, 1.1, 1, 0.1 s) the climb is 1.1 + 0.1 - 1 = 0.2, so unit is 2 per second, or
  // 0.06 per step. A ScaleTime of zero avoids the division; the first step is then also the last.
  const float unit = ScaleTime > 0.0f ? (ScaleMax + (ScaleMax - ScaleEnd) - ScaleStart) / ScaleTime : 0.0f;
  // Folds the climb back at the peak: with ScaleMax 1.1, a raw 1.12 is shown as 1.08 and 1.18 as
  // 1.02.
  const auto shown = [&](float s) { return s <= ScaleMax ? s : ScaleMax - (s - ScaleMax); };
  if (!show(shown(scale))) co_return;
  while (true) {
    co_await engine::WaitForSeconds{0.03f};
    age += 0.03f;
    scale += unit * 0.03f;
    const bool last = age > ScaleTime;
    // The steps seldom land exactly on the end of ScaleTime (0.12 s against 0.1 s above), so the
    // last one sets the final scale outright instead of leaving an overshoot.
    if (last) scale = ScaleEnd;
    if (!show(shown(scale)) || last) co_return;
  }
}

// Reads `count` digits at `at` of `text` into `out`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  // Checked before the loop, which indexes text without a bounds check of its own.
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    // from_chars alone would accept a minus sign and would stop quietly at the first non-digit, so
    // "-5" or "1x" has to be refused here.
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return std::from_chars(text.data() + at, text.data() + at + count, out).ec == std::errc{};
}

std::optional<ZorUtil::Date> MakeDate(int year, int month, int day, int hour, int minute, int second) {
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // ok() refuses days the calendar lacks, such as 30 February. The time parts are checked by hand,
  // because chrono would otherwise carry hour 24 into the next day.
  if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return std::chrono::sys_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second};
}

std::string DateText(ZorUtil::Date date) {
  // floor rounds towards the past, so a date before 1970 still leaves a time of day from 00:00:00
  // to 23:59:59.
  const auto days = std::chrono::floor<std::chrono::days>(date);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::hh_mm_ss time{date - days};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text.data();
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::filesystem::path ZorUtil::documentsFolder;
std::string ZorUtil::cipherKey;

engine::Routine ZorUtil::ImageScale(engine::Ref<engine::Image> img, engine::Color color, float ScaleStart,
                                    float ScaleMax, float ScaleEnd, float ScaleTime, float fDelay) {
  return Pop(
      [img, color](float s) {
        // The reference is resolved again at every step, since the image may be destroyed during a
        // wait. The colour is also written each time, so a change made elsewhere during the pop
        // lasts until the next step.
        engine::Image* image = img.get();
        if (!image) return false;
        image->color = color;
        image->gameObject().SetLocalScale({s, s, s});
        return true;
      },
      ScaleStart, ScaleMax, ScaleEnd, ScaleTime, fDelay);
}

engine::Routine ZorUtil::ObjectScale(engine::Ref<engine::GameObject> tr, float ScaleStart, float ScaleMax,
                                     float ScaleEnd, float ScaleTime, float fDelay) {
  return Pop(
      [tr](float s) {
        engine::GameObject* object = tr.get();
        if (!object) return false;
        object->SetLocalScale({s, s, s});
        return true;
      },
      ScaleStart, ScaleMax, ScaleEnd, ScaleTime, fDelay);
}

bool ZorUtil::MakeUIInsideScreen(engine::RectTransform& tr) {
  const engine::Rect r = tr.ScreenRect();
  const engine::Camera& camera = tr.engine().camera();
  const float width = static_cast<float>(camera.ScreenWidth());
  const float height = static_cast<float>(camera.ScreenHeight());
  const std::array<engine::Vector2, 4> corners{{{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height},
                                                {r.x + r.width, r.y}}};
  // Only the first corner found outside is corrected, and the function returns straight after; the
  // later corners are not tested again in the same call.
  for (const engine::Vector2& corner : corners) {
    engine::Vector2 move;
    // The move is the exact overshoot: on a screen 1280 wide, a corner at x = 1300 gives -20 and
    // one at x = -15 gives 15.
    if (corner.x < 0.0f) move.x = -corner.x;
    else if (corner.x > width) move.x = width - corner.x;
    if (corner.y < 0.0f) move.y = -corner.y;
    else if (corner.y > height) move.y = height - corner.y;
    if (move.x == 0.0f && move.y == 0.0f) continue;
    // The move in the element's own units: reference units under a canvas, else world units.
    engine::Vector2 local = move;
    if (const engine::Canvas* canvas = engine::Canvas::Of(tr.gameObject())) {
      // Converting both points and subtracting cancels the offset between the two origins, leaving
      // a pure displacement. The camera branch below does the same.
      local = canvas->ScreenToReference(corner + move) - canvas->ScreenToReference(corner);
    } else {
      const engine::Vector3 a = camera.ScreenToWorldPoint(engine::Vector3(corner));
      const engine::Vector3 b = camera.ScreenToWorldPoint(engine::Vector3(corner + move));
      local = {b.x - a.x, b.y - a.y};
    }
    const engine::GameObject* parent = tr.gameObject().parent();
    const engine::Vector3 scale = parent ? parent->lossyScale() : engine::Vector3{1.0f, 1.0f, 1.0f};
    // A zero scale is skipped to avoid dividing by zero.
    if (scale.x != 0.0f) local.x /= scale.x;
    if (scale.y != 0.0f) local.y /= scale.y;
    if (engine::Canvas::Of(tr.gameObject())) {
      tr.anchoredPosition = tr.anchoredPosition + local;
    } else {
      tr.gameObject().SetPosition(tr.gameObject().position() + engine::Vector3{move.x == 0.0f ? 0.0f : local.x * scale.x,
                                                                              move.y == 0.0f ? 0.0f : local.y * scale.y, 0.0f});
    }
    return true;
  }
  return false;
}

std::string ZorUtil::SecToString(int second) { return ZorNumber::TimeText(second); }

std::string ZorUtil::DateStringChange(std::string_view text) {
  return DateStringChange(text, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::string ZorUtil::DateStringChange(std::string_view text, Date now) {
  const std::optional<Date> date = StringToDateTimeG(text);
  // A date equal to now passes and ends as "justbefore".
  if (!date || *date > now) return "";
  const std::int64_t since = (now - *date).count();
  // Each remainder drops the larger units first. 3725 seconds give d = 0, h = 1, m = 2, s = 5, and
  // so "1hour 2minutebefore"; only the two largest units are printed, so the 5 is dropped.
  const std::int64_t d = since / 86400;
  const std::int64_t h = since % 86400 / 3600;
  const std::int64_t m = since % 3600 / 60;
  const std::int64_t s = since % 60;
  if (d > 0) return std::to_string(d) + "day " + std::to_string(h) + "hoursbefore";
  if (h > 0) return std::to_string(h) + "hour " + std::to_string(m) + "minutebefore";
  if (m > 0) return std::to_string(m) + "minute " + std::to_string(s) + "secondbefore";
  return "justbefore";
}

std::optional<ZorUtil::Date> ZorUtil::StringToDateTimeG(std::string_view text) {
  // "2024-03-05 07:08:09 오후": the day-half word after the time.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The columns are fixed: the date and time fill exactly 19 bytes, and the size test comes first
  // so that the separator lookups stay inside the text.
  if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || text[10] != ' ' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
      !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  std::string_view half = text.substr(19);
  while (!half.empty() && half.front() == ' ') half.remove_prefix(1);
  // 07:08:09 with this word becomes 19:08:09, while 12:30:00 stays as it is, noon being 12
  // already.
  if (half == "오후" && hour < 12) hour += 12;
  return MakeDate(year, month, day, hour, minute, second);
}

std::optional<ZorUtil::Date> ZorUtil::StringToDateTime(std::string_view text) {
  int year = 0, month = 0, day = 0;
  std::optional<Date> date;
  if (text.size() == 8 && Digits(text, 0, 4, year) && Digits(text, 4, 2, month) && Digits(text, 6, 2, day)) {
    date = MakeDate(year, month, day, 0, 0, 0);
  }
  // Logged for failures too; the input is cut to 64 bytes so that a long text cannot flood the
  // log.
  engine::Log::Diagnostic("StringToDateTime " + std::string(text.substr(0, 64)) + "->" + (date ? DateText(*date) : "none"));
  return date;
}

// The forbidden set is built with an explicit length of 3 because its last member is a NUL byte,
// which a length taken from the literal would leave out.
std::filesystem::path ZorUtil::pathForDocumentsFile(std::string_view filename) {
  // Only a plain name: a separator or a dot name would leave the folder.
  if (filename.empty() || filename == "." || filename == ".." ||
      filename.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return {};
  }
  return documentsFolder / std::filesystem::path(std::string(filename));
}

std::string ZorUtil::Encrypt(std::string_view text) {
  if (cipherKey.size() != 32) return "";
  // Base64 makes the binary ciphertext storable as text; Decrypt undoes the two layers in reverse
  // order.
  const auto sealed = engine::Crypto::Aes256EcbPkcs7Encrypt(Bytes(cipherKey), Bytes(text));
  return sealed ? engine::Crypto::Base64Encode(*sealed) : "";
}

std::string ZorUtil::Decrypt(std::string_view text) {
  if (cipherKey.size() != 32) return "";
  const auto bytes = engine::Crypto::Base64Decode(text);
  if (!bytes) return "";
  const auto plain = engine::Crypto::Aes256EcbPkcs7Decrypt(Bytes(cipherKey), *bytes);
  return plain ? std::string(plain->begin(), plain->end()) : "";
}

void ZorUtil::ResetForTests() {
  cipherKey.clear();
  documentsFolder.clear();
}

void ZorUtil::LoadSettings(const engine::Settings& settings) {
  cipherKey = settings.GetString("slotCipherKey");
  if (!cipherKey.empty() && cipherKey.size() != 32) {
    engine::Log::Warning("the setting \"slotCipherKey\" is not 32 bytes; the slot package's cipher is off");
    // Cleared so that a refused key is not kept in the static. An empty setting skips the warning
    // and simply leaves the cipher off.
    cipherKey.clear();
  }
}

void ZorUtil::PlaceAt(engine::GameObject& object, engine::Vector3 at) {
  // An anchored position has two axes, so z is dropped for interface elements.
  if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->anchoredPosition = {at.x, at.y};
  else object.SetLocalPosition(at);
}

}  // namespace Zor
