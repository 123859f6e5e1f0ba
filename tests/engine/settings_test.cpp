/*
 * Checks how settings are read from JSON, from the text itself up to a file on disk. Parsing and
 * loading both give an optional that is empty on failure, plus a reason written to the caller's
 * string. The tests therefore assert that a result is there before reading it through the typed
 * getters, which return a fallback when a key is absent or holds another type. The shipped
 * settings file is loaded from the source tree, while the file tests write small inputs into a
 * temporary folder of their own.
 */
#include "engine/settings.h"

#include "engine/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// Bytes of UTF-8 text beyond ASCII fail whether char is signed (negative, below 0x20) or unsigned
// (above 0x7E). Empty text passes, so callers check the length separately.
bool IsPrintableAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

TEST(SettingsShipped, HoldsEveryKeyWithUsableDevelopmentValues) {
  // The macro must expand to a string literal, because the path is joined to it by literal
  // concatenation.
  const std::string path = FISHTABLE_SOURCE_DIR "/assets/settings.json";
  std::string error;
  const auto settings = Settings::Load(path, &error);
  ASSERT_TRUE(settings.has_value()) << error;

  const std::pair<const char*, std::size_t> cipher[] = {{"cipherPassphrase", 16}, {"cipherSalt", 8}, {"cipherIV", 16}};
  for (const auto& [key, length] : cipher) {
    SCOPED_TRACE(key);
    const std::string value = settings->GetString(key);
    EXPECT_EQ(value.size(), length);
    EXPECT_TRUE(IsPrintableAscii(value));
  }

  for (const char* key : {"hotLine", "guestPassword", "chatAppId"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(settings->GetString(key).empty());
  }
  for (const char* key : {"trivexURL", "probeURL", "storeURL", "socialWebURL", "socialAppURL", "paymentGatewayURL"}) {
    SCOPED_TRACE(key);
    // Searching backwards from position 0 can only match at the very start, so 0 means the prefix
    // is there and npos that it is not.
    EXPECT_EQ(settings->GetString(key).rfind("https://", 0), 0u) << settings->GetString(key);
  }
  EXPECT_EQ(settings->GetString("trivexURL").back(), '?');

  const std::string trivex_key = settings->GetString("trivexKey");
  EXPECT_EQ(trivex_key.size(), 8u);
  EXPECT_TRUE(std::all_of(trivex_key.begin(), trivex_key.end(),
                          [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
      << trivex_key;

  const std::string hot_line = settings->GetString("hotLine");
  // The cast matters because std::isdigit is undefined for a negative char other than EOF.
  EXPECT_TRUE(std::all_of(hot_line.begin(), hot_line.end(),
                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '+'; }))
      << hot_line;
}

TEST(SettingsParse, ReadsEachTypeAndFallsBackForAnother) {
  std::string error;
  // The numbers sit on both sides of what an int can hold: 3.0 reads as 3 but 2.5 does not, and
  // 3000000000 is above 2147483647.
  const auto settings = Settings::Parse(
      R"({"name": "Cá", "count": 42, "negative": -7, "whole": 3.0, "half": 2.5, "huge": 3000000000,
          "unsigned": 18446744073709551615, "on": true, "off": false, "empty": ""})",
      &error);
  ASSERT_TRUE(settings.has_value()) << error;
  EXPECT_EQ(settings->GetString("name"), "Cá");
  EXPECT_EQ(settings->GetInt("count"), 42);
  EXPECT_EQ(settings->GetInt("negative"), -7);
  EXPECT_EQ(settings->GetInt("whole"), 3);
  EXPECT_TRUE(settings->GetBool("on"));
  // The fallback is the opposite of the stored value, so a getter that ignored the key would be
  // caught.
  EXPECT_FALSE(settings->GetBool("off", true));
  EXPECT_TRUE(settings->Has("empty"));
  // An empty text counts as present, so it is returned instead of the fallback.
  EXPECT_EQ(settings->GetString("empty", "fb"), "");

  // A value of another type, or out of int's range, reads as the fallback.
  EXPECT_EQ(settings->GetInt("half", -1), -1);
  EXPECT_EQ(settings->GetInt("huge", -1), -1);
  EXPECT_EQ(settings->GetInt("unsigned", -1), -1);
  EXPECT_EQ(settings->GetInt("name", -1), -1);
  EXPECT_EQ(settings->GetString("count", "fb"), "fb");
  EXPECT_TRUE(settings->GetBool("count", true));
  EXPECT_FALSE(settings->Has("missing"));
  EXPECT_EQ(settings->GetString("missing", "fb"), "fb");
  EXPECT_EQ(settings->GetInt("missing", 9), 9);
}

TEST(SettingsParse, SetOverridesAndAdds) {
  auto settings = Settings::Parse(R"({"cipherIV": "x", "count": 1})", nullptr);
  ASSERT_TRUE(settings.has_value());
  settings->Set("cipherIV", "y");
  // Setting replaces the type along with the value: the number 1 becomes a text, and reading it as
  // an int then gives the fallback.
  settings->Set("count", "now a text");
  settings->Set("added", "z");
  EXPECT_EQ(settings->GetString("cipherIV"), "y");
  EXPECT_EQ(settings->GetString("count"), "now a text");
  EXPECT_EQ(settings->GetInt("count", -1), -1);
  EXPECT_EQ(settings->GetString("added"), "z");
}

TEST(SettingsParse, RejectsWhatIsNotAFlatObject) {
  // Three ways to fail: text that does not parse, valid JSON whose top level is not an object, and
  // an object holding a value that is not a plain one. Null belongs to the last group; it is not
  // treated as a missing key.
  const std::pair<const char*, const char*> cases[] = {
      {"empty text", ""},
      {"bad JSON", "{\"a\": }"},
      {"truncated", "{\"a\": \"b\""},
      {"an array", "[1, 2]"},
      {"a number", "42"},
      {"a nested object", "{\"a\": {\"b\": 1}}"},
      {"an array value", "{\"a\": [1]}"},
      {"a null value", "{\"a\": null}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(Settings::Parse(text, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is handed back for loading. Binary mode keeps line breaks as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  testsupport::TempDir dir_{"settings"};
};

TEST_F(SettingsFile, BadFileGivesNulloptAndAOneLineMessageNamingIt) {
  // The first two cannot be read as files, the third is not JSON, and the last two are valid JSON
  // of the wrong shape. Parse failures must therefore name the path too, and the line breaks in
  // the garbage must not reach the message.
  const fs::path cases[] = {
      dir_ / "missing.json",
      dir_.path(),  // a folder
      Write("garbage.json", "\x01\x02garbage\n\nmore"),
      Write("array.json", "[\"cipherIV\"]"),
      Write("nested.json", "{\"cipherIV\": {\"x\": 1}}"),
  };
  for (const fs::path& path : cases) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(Settings::Load(path, &error).has_value());
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(SettingsFile, WithoutAnErrorStringTheMessageGoesToTheLog) {
  const fs::path path = Write("bad.json", "{");
  // The capture has to exist before the load, since the message is logged during that call.
  engine::LogCapture log;
  EXPECT_FALSE(Settings::Load(path, nullptr).has_value());
  EXPECT_TRUE(log.contains(path.string())) << log.text();
}

TEST_F(SettingsFile, LoadsAGoodFile) {
  const fs::path path = Write("good.json", "{\"hotLine\": \"000\", \"retries\": 3, \"debug\": true}");
  std::string error;
  const auto settings = Settings::Load(path, &error);
  ASSERT_TRUE(settings.has_value()) << error;
  EXPECT_EQ(settings->GetString("hotLine"), "000");
  EXPECT_EQ(settings->GetInt("retries"), 3);
  EXPECT_TRUE(settings->GetBool("debug"));
}

}  // namespace
