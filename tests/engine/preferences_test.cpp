/*
 * Exercises Preferences mainly through the disk: a test writes with one store, then opens a second
 * one on the same path, so what it reads back can only have come from the file. Loading happens in
 * the constructor, which is why a LogCapture or a log sink has to be in place before the store
 * whose loading messages are checked. The fixture gives each test its own temporary folder, and
 * the file doesn't exist until a test or a store writes it. The later tests cover damaged,
 * oversized and refused content, failed saves, a store without a file, and leftover temporary
 * files.
 */
#include "engine/preferences.h"

#include "engine/log.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_ / "prefs.json";
  }

  // Binary mode keeps the bytes exactly as given, and the stream closes on return, so a store
  // opened next sees the complete file.
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Gives only the permission bits. The failure value 0xFFFF lies outside the 0777 mask, so a
  // missing file can't match an expected mode.
  static unsigned Mode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 0777;
  }
  // Sorted because directory_iterator gives its entries in no specified order.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before file_, which is set to a path inside it.
  testsupport::TempDir dir_{"prefs"};
  fs::path file_;
};

TEST_F(PreferencesFile, EachKindRoundTripsThroughTheFileAndKeepsItsKind) {
  {
    Preferences prefs(file_);
    prefs.SetInt("sound", 2);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetFloat("whole", 2.0f);
    prefs.SetFloat("tenth", 0.1f);
    // The extremes are compared for exact equality after reloading, so the text in the file has to
    // carry enough digits to restore the same float, even the smallest subnormal one.
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("huge", -std::numeric_limits<float>::max());
    prefs.SetString("name", "Tiếng Việt");
    prefs.SetString("quotes \"and\" \\ slashes", "line\nbreak\ttab");
    prefs.SetString("", "empty key");
    prefs.SetString("empty", "");
  }
  const Preferences reloaded(file_);
  EXPECT_EQ(reloaded.GetInt("sound"), 2);
  EXPECT_EQ(reloaded.GetInt("min"), INT_MIN);
  EXPECT_EQ(reloaded.GetInt("max"), INT_MAX);
  EXPECT_EQ(reloaded.GetFloat("whole"), 2.0f);
  EXPECT_EQ(reloaded.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(reloaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(reloaded.GetFloat("huge"), -std::numeric_limits<float>::max());
  EXPECT_EQ(reloaded.GetString("name"), "Tiếng Việt");
  EXPECT_EQ(reloaded.GetString("quotes \"and\" \\ slashes"), "line\nbreak\ttab");
  EXPECT_EQ(reloaded.GetString(""), "empty key");
  EXPECT_TRUE(reloaded.HasKey("empty"));
  EXPECT_EQ(reloaded.GetString("empty", "fallback"), "");

  // A whole float is still a float and an int still an int after the trip through JSON.
  EXPECT_EQ(reloaded.GetInt("whole", -1), -1);
  EXPECT_EQ(reloaded.GetFloat("sound", -1.0f), -1.0f);
  EXPECT_EQ(reloaded.GetString("sound", "fb"), "fb");
  EXPECT_EQ(reloaded.GetInt("name", -1), -1);
}

TEST_F(PreferencesFile, MissingKeysReadAsTheFallback) {
  const Preferences prefs(file_);
  EXPECT_FALSE(prefs.HasKey("nothing"));
  EXPECT_EQ(prefs.GetInt("nothing"), 0);
  EXPECT_EQ(prefs.GetInt("nothing", 7), 7);
  EXPECT_EQ(prefs.GetFloat("nothing"), 0.0f);
  EXPECT_EQ(prefs.GetString("nothing"), "");
  EXPECT_EQ(prefs.GetString("nothing", "fb"), "fb");
  // Reading creates nothing.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PreferencesFile, EveryWriteIsOnDiskAtOnce) {
  Preferences prefs(file_);
  prefs.SetInt("a", 1);
  // The first store is still alive here and Save was not called, so the value must have reached
  // the file within SetInt itself.
  EXPECT_EQ(Preferences(file_).GetInt("a"), 1);
  prefs.SetInt("a", 5);  // a new value replaces the old one, also of another kind
  EXPECT_EQ(Preferences(file_).GetInt("a"), 5);
  prefs.SetString("a", "text");
  EXPECT_EQ(Preferences(file_).GetString("a"), "text");
  EXPECT_EQ(Preferences(file_).GetInt("a", -1), -1);
  prefs.SetFloat("b", 1.5f);
  prefs.DeleteKey("a");
  const Preferences after_delete(file_);
  EXPECT_FALSE(after_delete.HasKey("a"));
  EXPECT_EQ(after_delete.GetFloat("b"), 1.5f);
  // Deleting a key that isn't there must be harmless.
  prefs.DeleteKey("never stored");
  prefs.DeleteAll();
  EXPECT_TRUE(Preferences(file_).Keys().empty());
}

TEST_F(PreferencesFile, FileIsForTheUserAloneAndNoTemporaryFileRemains) {
  const mode_t old_mask = ::umask(0);  // the widest umask must not widen the file
  {
    Preferences prefs(file_);
    prefs.SetString("Cookie", "abc");
    prefs.SetInt("x", 1);
  }
  ::umask(old_mask);
  EXPECT_EQ(Mode(file_), 0600u);
  // The second write replaced an existing file; a temporary left by either save would show up as
  // an extra name.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesFile, CreatesMissingFoldersForTheUserAlone) {
  const fs::path nested = dir_ / "data" / "fishtable" / "prefs.json";
  Preferences prefs(nested);
  EXPECT_FALSE(fs::exists(dir_ / "data"));  // nothing is created before the first write
  prefs.SetInt("music", 1);
  EXPECT_EQ(Preferences(nested).GetInt("music"), 1);
  EXPECT_EQ(Mode(dir_ / "data"), 0700u);
  EXPECT_EQ(Mode(dir_ / "data" / "fishtable"), 0700u);
  EXPECT_EQ(Mode(nested), 0600u);
}

TEST_F(PreferencesFile, DamagedFileIsSetAsideAndTheStoreStartsEmptyAndSavesAgain) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // One bad entry condemns the whole file: in the nested object case "a" is a good int, yet no key
  // may survive. The integer cases lie one step outside the range of int, 2147483648 being INT_MAX
  // + 1. The first row passes its length, 11, because its leading NUL would otherwise end the
  // string at once.
  const Case cases[] = {
      {"garbage bytes", std::string("\x00\xff\x13garbage\x80", 11)},
      {"truncated JSON", "{\"sound\": 2, \"name\": \"Ti"},
      {"an array", "[1, 2, 3]"},
      {"a bare string", "\"sound\""},
      {"empty file", ""},
      {"a nested object", "{\"a\": 1, \"b\": {\"c\": 2}}"},
      {"a bool value", "{\"a\": true}"},
      {"a null value", "{\"a\": null}"},
      {"an integer beyond int", "{\"a\": 2147483648}"},
      {"an integer below int", "{\"a\": -2147483649}"},
      {"a float beyond float", "{\"a\": 1e300}"},
      {"invalid UTF-8 in a string", "{\"a\": \"\xC3\x28\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TempDir dir("prefs");  // a folder of the case's own
    const fs::path file = dir / "prefs.json";
    Write(file, c.bytes);

    // Must precede the store, since the warning is logged while the constructor loads the file.
    engine::LogCapture log;
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_TRUE(log.contains("damaged")) << log.text();
    EXPECT_TRUE(log.contains(file.string() + ".damaged")) << log.text();
    // Counts line ends, so the damage is reported in exactly one line.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    // The damaged bytes are kept, untouched.
    EXPECT_EQ(Read(fs::path(file.string() + ".damaged")), c.bytes);
    EXPECT_FALSE(fs::exists(file));

    // The damaged file was moved away, so its name is free and the first write creates a good file
    // there.
    prefs.SetInt("sound", 1);
    EXPECT_EQ(Preferences(file).GetInt("sound"), 1);
  }
}

// A valid file of a size no save writes: set aside whole, as a damaged one is.
TEST_F(PreferencesFile, AFileLargerThanTheBoundIsSetAsideUnreadAndTheStoreStartsEmpty) {
  const std::string head = "{\"sound\": 2, \"pad\": \"";
  const std::string tail = "\"}";
  // The padding fills what head and tail leave over, giving valid JSON of exactly kMaxFileBytes,
  // which still has to load silently.
  const std::string at_bound = head + std::string(Preferences::kMaxFileBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(at_bound.size(), Preferences::kMaxFileBytes);
  Write(file_, at_bound);
  {
    engine::LogCapture log;
    EXPECT_EQ(Preferences(file_).GetInt("sound"), 2) << log.text();
    EXPECT_EQ(log.text(), "");
  }

  // One more 'x' right after head makes the file a single byte too large while it stays valid
  // JSON, so only its size can be the reason for setting it aside.
  const std::string over = head + "x" + at_bound.substr(head.size());
  Write(file_, over);
  engine::LogCapture log;
  Preferences prefs(file_);
  EXPECT_TRUE(prefs.Keys().empty());
  EXPECT_TRUE(log.contains("is larger than 8 MiB")) << log.text();
  EXPECT_TRUE(log.contains(file_.string() + ".damaged")) << log.text();
  EXPECT_EQ(Read(fs::path(file_.string() + ".damaged")), over);
  prefs.SetInt("sound", 1);
  EXPECT_EQ(Preferences(file_).GetInt("sound"), 1);
}

TEST_F(PreferencesFile, AWriteThatWouldMakeTheFileLargerThanTheBoundIsRefusedAndTheFileKept) {
  Preferences prefs(file_);
  prefs.SetString("history", "kept");
  const std::string before = Read(file_);
  engine::LogCapture log;
  // The value alone is as long as the whole file may be, so its key and quotes push it over. This
  // call tries to replace a value and the next to add a key; both must leave memory as well as the
  // file as they were.
  prefs.SetString("history", std::string(Preferences::kMaxFileBytes, 'x'));
  prefs.SetString("new key", std::string(Preferences::kMaxFileBytes, 'y'));
  EXPECT_TRUE(log.contains("refused")) << log.text();
  EXPECT_EQ(prefs.GetString("history"), "kept");
  EXPECT_FALSE(prefs.HasKey("new key"));
  EXPECT_EQ(Read(file_), before);
  // A refused value must not linger in the store, or this small write would fail too.
  prefs.SetInt("after", 3);
  EXPECT_EQ(Preferences(file_).GetInt("after"), 3);
  EXPECT_EQ(Preferences(file_).GetString("history"), "kept");
}

TEST_F(PreferencesFile, AnEarlierDamagedCopyIsNeverOverwritten) {
  // With ".damaged" and ".damaged-1" taken, the next free name is ".damaged-2".
  Write(file_, "first damage");
  Write(fs::path(file_.string() + ".damaged"), "older copy");
  Write(fs::path(file_.string() + ".damaged-1"), "even older copy");
  engine::LogCapture log;
  Preferences prefs(file_);
  EXPECT_TRUE(log.contains(file_.string() + ".damaged-2")) << log.text();
  EXPECT_EQ(Read(fs::path(file_.string() + ".damaged")), "older copy");
  EXPECT_EQ(Read(fs::path(file_.string() + ".damaged-1")), "even older copy");
  EXPECT_EQ(Read(fs::path(file_.string() + ".damaged-2")), "first damage");
}

TEST_F(PreferencesFile, AGoodFileLoadsWithoutWarning) {
  Write(file_, "{\"sound\": 2, \"volume\": 0.5, \"Cookie\": \"abc\", \"big\": 2147483647}");
  engine::LogCapture log;
  const Preferences prefs(file_);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(prefs.GetInt("sound"), 2);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.GetString("Cookie"), "abc");
  EXPECT_EQ(prefs.GetInt("big"), INT_MAX);
  // Keys come in byte order, so the capital of "Cookie" sorts before the lower-case names.
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"Cookie", "big", "sound", "volume"}));
}

TEST_F(PreferencesFile, ValuesTheFileCannotHoldAreRefusedAndLaterWritesStillSave) {
  Preferences prefs(file_);
  prefs.SetInt("kept", 1);
  engine::LogCapture log;
  prefs.SetFloat("nan", std::nanf(""));
  prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte. The next call puts the
  // invalid byte in the key instead, which must be refused as well.
  prefs.SetString("bad text", "\xC3\x28");
  prefs.SetString("\xff key", "fine");
  EXPECT_TRUE(log.contains("refused")) << log.text();
  EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"kept"});

  prefs.SetInt("after", 2);
  const Preferences reloaded(file_);
  EXPECT_EQ(reloaded.GetInt("kept"), 1);
  EXPECT_EQ(reloaded.GetInt("after"), 2);
}

TEST_F(PreferencesFile, SaveFailureWarnsAndReturnsFalse) {
  // A regular file stands where the folder should be, so nothing can be created beneath it,
  // whatever rights the process has.
  Write(dir_ / "not-a-folder", "x");
  const fs::path file = dir_ / "not-a-folder" / "prefs.json";
  Preferences prefs(file);
  engine::LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.contains(file.string())) << log.text();
  prefs.SetInt("a", 1);  // no crash; the value is still readable in memory
  EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST(PreferencesMemory, WorksWithoutAFile) {
  Preferences prefs;
  EXPECT_TRUE(prefs.file().empty());
  prefs.SetInt("a", 3);
  prefs.SetFloat("b", 0.25f);
  prefs.SetString("c", "x");
  EXPECT_EQ(prefs.GetInt("a"), 3);
  EXPECT_EQ(prefs.GetFloat("b"), 0.25f);
  EXPECT_EQ(prefs.GetString("c"), "x");
  // With no file to write, Save has nothing that can fail and reports success.
  EXPECT_TRUE(prefs.Save());
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
}

}  // namespace

namespace {

TEST(PreferencesStart, TemporaryFilesOfAnInterruptedSaveAreRemovedAndNothingElse) {
  const testsupport::TempDir dir("prefs-tmp");
  const fs::path file = dir / "preferences.json";
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the store opens it.
    std::ofstream(file) << R"({"kept": 7})";
    for (const char* name : {"preferences.json.tmp-a1B2c3", "preferences.json.tmp-zzzzzz"}) {
      std::ofstream(dir / name) << std::string(1000, 'x');
    }
    // Not the store's temporaries: another suffix length, another store, a folder.
    for (const char* name : {"preferences.json.tmp-abc", "other.json.tmp-a1B2c3", "preferences.json.tmp-toolong7"}) {
      std::ofstream(dir / name) << "x";
    }
    // "folder" has six characters, like the suffixes that are removed, so only its being a
    // directory spares this entry.
    fs::create_directory(dir / "preferences.json.tmp-folder");
  }
  std::vector<std::string> info;
  // Keeps Info lines alone. SetSink hands back the earlier sink, which has to be restored because
  // this one refers to the local info.
  auto previous = engine::Log::SetSink([&info](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Info) info.emplace_back(line);
  });
  Preferences prefs(file);
  engine::Log::SetSink(previous);
  EXPECT_EQ(prefs.GetInt("kept"), 7);
  EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp-a1B2c3"));
  EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp-zzzzzz"));
  for (const char* name : {"preferences.json.tmp-abc", "other.json.tmp-a1B2c3", "preferences.json.tmp-toolong7",
                           "preferences.json.tmp-folder"}) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
  // An ASSERT, since the next line reads info[0].
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("removed 2 temporary files"), std::string::npos) << info[0];
  // Saving still works, and leaves no temporary behind.
  prefs.SetInt("more", 1);
  std::size_t temporaries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("preferences.json.tmp-", 0) == 0) ++temporaries;
  }
  // They are the "abc", "toolong7" and "folder" entries; the one starting with "other.json"
  // doesn't match the prefix counted here. A temporary left by the save would make four.
  EXPECT_EQ(temporaries, 3u);  // the three that are not the store's
}

}  // namespace
