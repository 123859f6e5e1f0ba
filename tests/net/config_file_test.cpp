// The command line's --config: the server configuration read from a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::GameRun;

class EnvelopeConfigFile : public ::testing::Test {
 protected:
  // Runs two frames with a data folder inside the temporary directory, so no saved player data is
  // involved. The caller's arguments go last, which lets a test end the command line with a bare
  // option.
  GameRun Game(const std::string& args) {
    return testsupport::RunGameBinary("--headless --debug --frames 2 --data-dir " + (dir / "data").string() + " " + args,
                                      dir / "err.txt");
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }

  testsupport::TempDir dir{"config"};
};

TEST_F(EnvelopeConfigFile, AUsableFileIsTakenAndTheSummaryCountsSubmissions) {
  const std::string file = Write("config.json",
                                 R"({"domain":"http://127.0.0.1:9","STORE_LOGIN_ID":"k","M1":"a","M2":"b","M3":"c",)"
                                 R"("M4":"d","M5":"e","M7":"f","M8":"g","M9":"h","M10":"i"})");
  GameRun run = Game("--config " + file);
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  ASSERT_TRUE(summary.contains("submissions"));
  EXPECT_EQ(summary["submissions"], 1) << "the last one, sent as the program ends";
}

TEST_F(EnvelopeConfigFile, AMissingOrUnusableFileIsAOneLineErrorAndStatusTwo) {
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {"missing", (dir / "none.json").string(), "cannot read the configuration file"},
      {"a folder", dir.str(), "cannot read the configuration file"},
      {"not JSON", Write("bad.json", "{\"domain\":"), "is not JSON text"},
      {"not an object", Write("array.json", "[1]"), "is not a JSON object"},
      {"no method code", Write("short.json", R"({"domain":"http://h","STORE_LOGIN_ID":"k","M1":"a"})"),
       "has no method code \"M2\""},
      // A usable configuration padded past the bound is refused before it is read.
      {"larger than 1 MiB",
       Write("large.json", R"({"domain":"http://127.0.0.1:9","STORE_LOGIN_ID":"k","M1":"a","M2":"b","M3":"c",)"
                           R"("M4":"d","M5":"e","M7":"f","M8":"g","M9":"h","M10":"i")" +
                               std::string(1024 * 1024, ' ') + "}"),
       "is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    GameRun run = Game("--config " + c.file);
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_TRUE(run.out.empty()) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": " << run.err;
  }
  GameRun run = Game("--config");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--config needs a file"), std::string::npos) << run.err;
}

}  // namespace
