// Every script in the README runs as written: its blocks of script lines, and the inline steps
// (`click ...`, `type ...`, `at ...`) of each of its paragraphs taken together in their order,
// each through the game binary over the shipped scenes, headless: in debug mode (the play scene as
// a guest), or else in the normal mode (the main menu's steps), or else logged in to an account of
// the development game server (the steps that an account has and a guest has not, such as the
// transfer page). A step without a time of its own takes the next of 1.0 s, 1.4 s, ... of its
// script (4.0 s, 4.4 s, ... after the account's login). A line that names no object at its time stops the run
// with an "error:" line and status 2, which fails here with the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dev_game_server.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ReadmeScript {
  std::string where;  // the README's text it came from, for the failure
  std::vector<std::string> lines;
};

// A step as the script reader takes it: `release` and a step with its arguments ("click NAME",
// "hold X,Y"), with or without a time; a bare "hold" or "wheel" in the text is a word, not a step.
const std::regex kStep(R"(^(at [0-9.]+ )?((click|type|key|hold|wheel) \S.*|release)$)");

// The README's scripts: each indented block whose lines are all steps with a time, and the inline
// steps of each paragraph (text between blank lines, a table as one).
std::vector<ReadmeScript> Scripts(const std::string& readme) {
  std::vector<ReadmeScript> scripts;
  std::vector<std::string> lines;
  {
    std::istringstream in(readme);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ReadmeScript block, inline_steps;
  auto flush = [&](ReadmeScript& s) {
    if (!s.lines.empty()) scripts.push_back(s);
    s = {};
  };
  for (const std::string& line : lines) {
    if (line.rfind("    at ", 0) == 0) {
      const std::string step = line.substr(4);
      if (block.lines.empty()) block.where = step;
      block.lines.push_back(step);
      continue;
    }
    flush(block);
    if (line.find_first_not_of(' ') == std::string::npos) {
      flush(inline_steps);
      continue;
    }
    for (std::size_t open = line.find('`'); open != std::string::npos;) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string span = line.substr(open + 1, close - open - 1);
      if (std::regex_match(span, kStep) && (span != "release")) {
        if (inline_steps.lines.empty()) inline_steps.where = line;
        inline_steps.lines.push_back(span);
      }
      open = line.find('`', close + 1);
    }
  }
  flush(block);
  flush(inline_steps);
  return scripts;
}

// The script's text with a time for every step, and the last time.
std::string Timed(const ReadmeScript& script, double first, double& last) {
  std::string text;
  double next = first;
  last = 0.0;
  for (const std::string& step : script.lines) {
    std::string line = step;
    if (line.rfind("at ", 0) != 0) {
      std::ostringstream at;
      at << "at " << next << " " << step;
      line = at.str();
      next += 0.4;
    }
    last = std::max(last, std::stod(line.substr(3)));
    text += line + "\n";
  }
  return text;
}

struct Outcome {
  int status = -1;
  std::string err;
};

enum class Mode { Debug, Menu, Account };

Outcome RunScript(const ReadmeScript& script, Mode mode) {
  const testsupport::TempDir dir("readme-script");
  double last = 0.0;
  std::string options = "--seed 7";
  std::string text;
  testsupport::DevGameServer server;
  if (mode == Mode::Debug) options += " --debug --balance 100000";
  if (mode == Mode::Account) {
    std::ofstream(dir / "settings.json")
        << server.SettingsText(ReadFile(std::filesystem::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json"));
    std::ofstream(dir / "config.json") << server.ConfigText();
    options += " --config " + (dir / "config.json").string() + " --settings " + (dir / "settings.json").string();
    text = "at 0.3 click onBubble_TaoMoi\n"
           "at 1.5 type inputUser readme1\n"
           "at 1.6 type inputPass secret1\n"
           "at 1.7 type inputTel 0912345678\n"
           "at 1.8 click onClickMainMenuNewAccountOK\n";
  }
  text += Timed(script, mode == Mode::Account ? 4.0 : 1.0, last);
  std::ofstream(dir / "run.script") << text;
  const int frames = static_cast<int>((last + 2.0) * 60.0);
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless " + options + " --frames " + std::to_string(frames) + " --data-dir " + (dir / "data").string() +
          " --script " + (dir / "run.script").string(),
      dir / "err.txt");
  return {run.status, ReadFile(dir / "err.txt") + run.out};
}

// The "error:" lines of a run's standard error.
std::string Errors(const std::string& err) {
  std::string errors;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.find("error") != std::string::npos) errors += line + "\n";
  }
  return errors;
}

TEST(Readme, EveryScriptItShowsRunsAsWritten) {
  const std::vector<ReadmeScript> scripts =
      Scripts(ReadFile(std::filesystem::path(FISHTABLE_SOURCE_DIR) / "README.md"));
  // The reader finds the README's scripts (the mini-games' block and the card shop's steps).
  auto has = [&](const std::string& step) {
    return std::any_of(scripts.begin(), scripts.end(), [&](const ReadmeScript& s) {
      return std::find(s.lines.begin(), s.lines.end(), step) != s.lines.end();
    });
  };
  ASSERT_TRUE(has("at 1.0 click btnMiniGame"));
  ASSERT_TRUE(has("click onClickCard"));
  for (const ReadmeScript& script : scripts) {
    SCOPED_TRACE(script.where);
    const Outcome play = RunScript(script, Mode::Debug);
    if (play.status == 0) continue;
    const Outcome menu = RunScript(script, Mode::Menu);
    if (menu.status == 0) continue;
    const Outcome account = RunScript(script, Mode::Account);
    EXPECT_EQ(account.status, 0) << "in debug mode:\n" << Errors(play.err) << "in the main menu:\n" << Errors(menu.err)
                                 << "logged in to an account:\n" << Errors(account.err);
  }
}

}  // namespace
