/*
 * Checks timed input scripts at three levels: the parser, the runner inside an engine stepped by
 * hand, and the game binary started with a script file. A script's text goes through
 * InputScript::Parse, which gives either a list of steps or a one-line error, and the parsed
 * script is moved into an InputScriptRunner that carries out each step once its time is reached.
 * The runner tests watch the effects through a journal of handler calls or a probe component, so
 * they depend on exact frame counts. The binary tests see just the exit status and the two output
 * streams.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/input_field.h"
#include "engine/input_script.h"
#include "engine/input_script_runner.h"
#include "engine/log.h"
#include "engine/toggle.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::InputScript;
using engine::Key;

TEST(ScriptParse, EveryKindOfStepIsRead) {
  std::string error;
  auto script = InputScript::Parse(
      "# login as abc\n"
      "at 0.2 type inputUserLogin abc def   # the text may hold spaces\n"
      "\n"
      "at 0.5 click onClickMainMenuLogin\n"
      "  at 1.2 key Escape\n"
      "at 2 hold 480,300.5\n"
      "at 9.0 release\n"
      "at 9.0 type inputPassLogin\n"
      "at 9.5 wheel 480,300 -2.5\n",
      &error);
  ASSERT_TRUE(script) << error;
  const auto& steps = script->steps();
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, InputScript::Step::Kind::Type);
  EXPECT_EQ(steps[0].name, "inputUserLogin");
  EXPECT_EQ(steps[0].text, "abc def");
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_DOUBLE_EQ(steps[0].at, 0.2);
  EXPECT_EQ(steps[1].name, "onClickMainMenuLogin");
  EXPECT_EQ(steps[2].key, Key::Escape);
  EXPECT_EQ(steps[2].line, 5);
  EXPECT_FLOAT_EQ(steps[3].point.y, 300.5f);
  EXPECT_EQ(steps[4].kind, InputScript::Step::Kind::Release);
  EXPECT_EQ(steps[5].text, "");  // clears the field
  EXPECT_EQ(steps[6].kind, InputScript::Step::Kind::Wheel);
  EXPECT_FLOAT_EQ(steps[6].point.x, 480.0f);
  EXPECT_FLOAT_EQ(steps[6].notches, -2.5f);
}

// Each case pairs one bad line with a fragment of the reason expected for it. The error must also
// quote the line itself and hold no newline, so that it stays a single log line.
TEST(ScriptParse, ALineThatCannotBeReadIsNamedInAOneLineError) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The last case is well formed by itself and fails just because the step before it, in the text
  // built below, is at 0.2 while it asks for 0.1. Equal times are allowed, as the two steps at 9.0
  // in the test above show.
  const Case cases[] = {
      {"click btnOK", "a step starts with \"at SECONDS\""},
      {"at soon click btnOK", "the time is not a number"},
      {"at -1 click btnOK", "the time is not a number"},
      {"at 0.5 press btnOK", "none of type, click, key, hold, release, wheel"},
      {"at 0.5 wheel 480,300", "\"wheel\" takes"},
      {"at 0.5 wheel 3", "\"wheel\" takes"},
      {"at 0.5 wheel 480,300 0", "\"wheel\" takes"},
      {"at 0.5 wheel 480,300 up", "\"wheel\" takes"},
      {"at 0.5 wheel 480,300 5000", "\"wheel\" takes"},
      {"at 0.5 wheel -5,300 1", "\"wheel\" takes"},
      {"at 0.5 wheel 480,300 1 2", "unexpected text"},
      {"at 0.5 click", "\"click\" needs"},
      {"at 0.5 click a b", "unexpected text"},
      {"at 0.5 key Esc", "\"key\" takes"},
      {"at 0.5 hold 480", "\"hold\" takes"},
      {"at 0.5 hold -1,20", "\"hold\" takes"},
      {"at 0.5 release now", "unexpected text"},
      {"at 0.5 type", "\"type\" needs"},
      {"at 0.1 click btnOK", "the time goes back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const std::string text = "# header\nat 0.2 click first\n" + std::string(c.line) + "\nat 5 release\n";
    EXPECT_FALSE(InputScript::Parse(text, &error));
    // Searching backwards from position 0 can match just at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(error.rfind("script line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", &error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(ScriptParse, ALineQuotedInAnErrorIsBoundedAndItsControlCharactersMasked) {
  struct Case {
    const char* what;
    std::string line;
  };
  // The binary line gives its length, 22, because it holds a zero byte: built from the bare
  // literal, the string would end there and the bytes after it would go untested.
  const Case cases[] = {
      {"a 10 MB line", "at 0.5 press " + std::string(10 * 1024 * 1024, 'x')},
      {"a binary line", std::string("at 0.5 \x1b]0;pwned\x07\x00\xff\xfe\x9b\r", 22)},
      {"a name of a step", "at 0.5 click a\x1b[2J " + std::string(5000, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.line + "\n", &error));
    EXPECT_EQ(error.rfind("script line 1: ", 0), 0u) << error;
    EXPECT_LT(error.size(), 300u);
    for (const char byte : error) {
      // Where char is signed, a byte of 0x80 or more is negative and would count as below 0x20, so
      // it is made unsigned before the comparison.
      const auto u = static_cast<unsigned char>(byte);
      EXPECT_FALSE(u < 0x20 || u == 0x7f) << "control byte " << int{u} << " in " << error;
    }
    // The loop above lets bytes from 0x80 up pass, so the raw 0xff of the binary line needs a
    // check of its own.
    EXPECT_EQ(error.find("\xff"), std::string::npos) << error;
  }
}

// A menu with two login buttons (the first inactive), a toggle and an input field.
struct Menu {
  Engine engine;
  // Handlers append here in the order they run, so a comparison with the whole vector checks which
  // ones ran, how often and in what order.
  std::vector<std::string> journal;
  GameObject* first = nullptr;

  Menu() {
    // The builder and the handlers it adds capture this, so a Menu must stay where it was
    // constructed for as long as its engine runs.
    engine.resources().RegisterScene("MainMenu", [this](engine::Scene& s) {
      GameObject& gui = s.CreateObject("GuiMM");
      first = &s.CreateObject("btnLoginHidden", &gui);
      first->AddComponent<engine::Button>().AddHandler("onClickMainMenuLogin", [this] { journal.push_back("hidden"); });
      first->SetActive(false);
      GameObject& b = s.CreateObject("btnLogin", &gui);
      b.AddComponent<engine::Button>().AddHandler("onClickMainMenuLogin", [this] { journal.push_back("login"); });
      GameObject& b2 = s.CreateObject("btnLoginCopy", &gui);
      b2.AddComponent<engine::Button>().AddHandler("onClickMainMenuLogin", [this] { journal.push_back("copy"); });
      GameObject& cb = s.CreateObject("cbSound", &gui);
      cb.AddComponent<engine::Toggle>().onValueChanged.Add("onClickOptionSound", [this](bool on) {
        journal.push_back(on ? "sound on" : "sound off");
      });
      GameObject& field = s.CreateObject("inputUserLogin", &gui);
      field.AddComponent<engine::InputField>().onEndEdit.Add("onEndEdit", [this](const std::string& t) {
        journal.push_back("typed " + t);
      });
    });
    engine.LoadScene("MainMenu");
  }
};

// Three buttons share one handler name: the inactive one is passed over and btnLogin, created
// before the copy, takes the click. The copy is reached by its object name, and the toggle once by
// each kind of name.
TEST(ScriptRun, ClicksTakeTheFirstActiveMatchByHandlerThenByObjectName) {
  Menu m;
  std::string error;
  auto script = InputScript::Parse(
      "at 0.1 type inputUserLogin Nguyễn Văn A\n"
      "at 0.1 click onClickMainMenuLogin\n"
      "at 0.5 click btnLoginCopy\n"
      "at 0.5 click cbSound\n"
      "at 0.5 click onClickOptionSound\n",
      &error);
  ASSERT_TRUE(script) << error;
  // The script is moved into the runner, so its progress is read through runner.script() from here
  // on.
  auto& runner = engine::InputScriptRunner::Attach(m.engine, std::move(*script));
  m.engine.StepFrames(5);  // 0.083 s
  EXPECT_TRUE(m.journal.empty());
  m.engine.StepFrames(1);  // 0.1 s
  EXPECT_EQ(m.journal, (std::vector<std::string>{"typed Nguyễn Văn A", "login"}));
  m.engine.StepFrames(60);
  // Both toggle clicks fall due at 0.5 and run in script order. The toggle starts on, so the first
  // click turns it off and the second turns it on again.
  EXPECT_EQ(m.journal, (std::vector<std::string>{"typed Nguyễn Văn A", "login", "copy", "sound off", "sound on"}));
  EXPECT_TRUE(runner.script().finished());
  EXPECT_FALSE(runner.failed());
}

// Records, in each update, the frames where Escape went down and whether the pointer is held where.
class InputProbe : public engine::Component {
 public:
  std::vector<std::int64_t> escape_frames;
  std::vector<std::string> pointer;
  void Update() override {
    auto& input = engine().input();
    if (input.GetKeyDown(Key::Escape)) escape_frames.push_back(engine().time().frameCount());
    // One entry is added per update, so the index gives the frame. The x coordinate is enough to
    // tell the two hold points apart, and a dash means the button is up.
    pointer.push_back(input.GetMouseButton(0) ? std::to_string(static_cast<int>(input.mousePosition().x)) : "-");
  }
};

TEST(ScriptRun, KeysAndThePointerAreInjectedForTheNextFrame) {
  Menu m;
  std::string error;
  auto script = InputScript::Parse("at 0.1 key Escape\nat 0.15 hold 480,300\nat 0.2 hold 10,20\nat 0.25 release\n", &error);
  ASSERT_TRUE(script) << error;
  engine::InputScriptRunner::Attach(m.engine, std::move(*script));
  auto& probe = m.engine.activeScene().CreateObject("probe").AddComponent<InputProbe>();
  // The last step runs in frame 15, so 18 frames leave room to see the release take effect.
  m.engine.StepFrames(18);
  // The steps run in frames 6, 9, 12 and 15 (at 1/60 s a frame); each shows from the next frame.
  EXPECT_EQ(probe.escape_frames, std::vector<std::int64_t>{7});
  ASSERT_EQ(probe.pointer.size(), 18u);
  // pointer[i] is frame i + 1.
  EXPECT_EQ(probe.pointer[8], "-");
  // The hold at 0.15 s runs in frame 9, so index 8 still shows a dash and index 9, frame 10, is
  // the first to show the pointer down.
  EXPECT_EQ(probe.pointer[9], "480");
  // The second hold moves the pointer with no release between the two: frame 13 already reads 10.
  EXPECT_EQ(probe.pointer[12], "10");
  EXPECT_EQ(probe.pointer[14], "10");
  EXPECT_EQ(probe.pointer[15], "-");
}

// An inactive object counts as not found. The failure is judged when the step comes due, not at
// parsing, so the first click has already happened.
TEST(ScriptRun, AStepThatNamesNothingAtItsTimeStopsTheRunWithItsLine) {
  Menu m;
  std::string error;
  auto script = InputScript::Parse("at 0.1 click btnLogin\n# then\nat 0.2 click btnLoginHidden\nat 0.3 click btnLogin\n", &error);
  ASSERT_TRUE(script) << error;
  engine::LogCapture log;
  auto& runner = engine::InputScriptRunner::Attach(m.engine, std::move(*script));
  std::string reported;
  // Set after Attach but before any frame is stepped, since no step has run until then.
  runner.onFailed = [&](const std::string& e) { reported = e; };
  m.engine.StepFrames(60);
  EXPECT_TRUE(runner.failed());
  EXPECT_TRUE(m.engine.quitRequested());
  // The 60 frames reach well past 0.3 s, so a second login would be in the journal if the runner
  // had gone on after the failure.
  EXPECT_EQ(m.journal, std::vector<std::string>{"login"});  // line 4 never ran
  EXPECT_EQ(reported.rfind("script line 3: ", 0), 0u) << reported;
  EXPECT_NE(reported.find("btnLoginHidden"), std::string::npos);
  EXPECT_TRUE(log.contains(reported));
}

// Unlike a name that matches nothing, a match that refuses input does not fail the run: the click
// is dropped and a log line says why.
TEST(ScriptRun, AButtonThatIsNotInteractableIsFoundButNotClicked) {
  Menu m;
  m.engine.Find("GuiMM/btnLogin")->GetComponent<engine::Button>()->interactable = false;
  std::string error;
  auto script = InputScript::Parse("at 0 click btnLogin\n", &error);
  ASSERT_TRUE(script);
  engine::LogCapture log;
  auto& runner = engine::InputScriptRunner::Attach(m.engine, std::move(*script));
  m.engine.StepFrames(3);
  EXPECT_FALSE(runner.failed());
  EXPECT_TRUE(m.journal.empty());
  EXPECT_TRUE(log.contains("not interactable"));
}

// The option through the game binary.
using testsupport::GameRun;

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// script before the game opens it. The script, the data directory and the error output all lie
// under the test's own temporary directory.
GameRun RunGame(const testsupport::TempDir& dir, const std::string& script, const std::string& args) {
  const std::filesystem::path file = dir / "script.txt";
  std::ofstream(file) << script;
  return testsupport::RunGameBinary(
      "--headless --debug --data-dir " + (dir / "data").string() + " --script " + file.string() + " " + args,
      dir / "err.txt");
}

class ScriptOption : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees the files or saved data of
  // another.
  testsupport::TempDir dir{"script"};
};

TEST_F(ScriptOption, AScriptOfPointerStepsRunsAndTheSummaryNamesTheUser) {
  GameRun run = RunGame(dir, "at 0.5 hold 480,300\nat 1.0 release\n", "--frames 90");
  ASSERT_EQ(run.status, 0) << run.err;
  // With exceptions turned off, output that is not JSON gives a discarded value, which fails the
  // is_object check below and prints the output instead of throwing.
  nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  for (const char* key : {"scene", "user_name", "user_type", "balance", "submissions"}) {
    EXPECT_TRUE(summary.contains(key)) << key;
  }
}

TEST_F(ScriptOption, AnOutsizedOrBinaryLineIsEchoedBoundedAndMaskedAndAnOutsizedFileIsRefused) {
  // 0.9 MB: a file under the bound whose one line cannot be read.
  GameRun long_line = RunGame(dir, "at 0.1 release\nat 0.2 " + std::string(900 * 1024, 'x') + "\n", "--frames 30");
  EXPECT_EQ(long_line.status, 2);
  EXPECT_NE(long_line.err.find("script line 2: "), std::string::npos) << long_line.err.substr(0, 300);
  EXPECT_LT(long_line.err.size(), 400u) << long_line.err.substr(0, 300);

  // The length of 24 keeps the zero byte and what follows it in the script. The checks below look
  // for each raw byte in the error output, the zero byte included.
  GameRun binary = RunGame(dir, std::string("at 0.1 \x1b[2J\x1b]2;title\x07\x00\xff\n", 24), "--frames 30");
  EXPECT_EQ(binary.status, 2);
  ASSERT_NE(binary.err.find("script line 1: "), std::string::npos) << binary.err;
  EXPECT_EQ(binary.err.find('\x1b'), std::string::npos) << binary.err;
  EXPECT_EQ(binary.err.find('\x07'), std::string::npos) << binary.err;
  EXPECT_EQ(binary.err.find('\0'), std::string::npos) << binary.err;
  EXPECT_EQ(binary.err.find('\xff'), std::string::npos) << binary.err;

  // Valid steps, padded with comments past the bound: refused before they are read.
  std::string outsized = "at 0.1 release\n";
  while (outsized.size() <= InputScript::kMaxFileBytes) outsized += "# " + std::string(1000, '-') + "\n";
  // Each padding line adds 1003 bytes, so the text ends just past kMaxFileBytes. Its one step is
  // valid, which leaves the size as the reason for the refusal.
  GameRun big = RunGame(dir, outsized, "--frames 30");
  EXPECT_EQ(big.status, 2);
  EXPECT_TRUE(big.out.empty());
  EXPECT_NE(big.err.find("is larger than 1 MiB"), std::string::npos) << big.err;
  EXPECT_EQ(std::count(big.err.begin(), big.err.end(), '\n'), 1) << big.err;
}

TEST_F(ScriptOption, AnUnreadableLineOrAMissingObjectStopsWithStatusTwoNamingTheLine) {
  GameRun bad = RunGame(dir, "at 0.1 release\nat x click btnOK\n", "--frames 30");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("script line 2: "), std::string::npos) << bad.err;

  // This script parses, so the failure comes while the game runs, yet it ends like the unreadable
  // one: status 2, no summary and the line named. The 600 frames are an upper limit in case the
  // run does not stop by itself.
  GameRun missing = RunGame(dir, "at 0.1 click noSuchButtonAnywhere\n", "--frames 600");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_NE(missing.err.find("script line 1: "), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("noSuchButtonAnywhere"), std::string::npos);
}

}  // namespace
