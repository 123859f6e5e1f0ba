// scripts/check-layers, the layering check that CTest runs over the sources: it passes over the
// repository and names every include that reaches above its folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The status stays -1 when a run gives no exit code, so such a run equals neither the 0 nor the 1
// that the tests expect.
struct Check {
  int status = -1;
  std::string out;
};

// The script comes from the source tree even when root is a temporary folder. The single quotes
// keep a path with spaces in one shell word, so neither path may hold a single quote. With 2>&1,
// whatever the script or the shell writes as an error also lands in out and shows in the failure
// messages.
Check RunCheck(const std::filesystem::path& root) {
  const std::string command =
      std::string("'") + FISHTABLE_SOURCE_DIR + "/scripts/check-layers' '" + root.string() + "' 2>&1";
  Check check;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return check;
  // A line longer than 4095 characters arrives in pieces, which the appends join again.
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) check.out += buffer.data();
  // pclose waits for the command and returns a wait status, not the exit code, so the macros must
  // unpack it. A script that the shell cannot find gives 127, which no test takes for a finding.
  const int status = pclose(pipe);
  check.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return check;
}

// An ofstream creates no folders, so the parents come first. The stream is a temporary that closes
// at the end of its statement, so the text is written out before the check runs. Writing to the
// same file again replaces its content.
void Write(const testsupport::TempDir& dir, const std::string& file, const std::string& text) {
  std::filesystem::create_directories((dir / file).parent_path());
  std::ofstream(dir / file) << text;
}

TEST(LayersCheck, TheRepositoryKeepsItsLayering) {
  const Check check = RunCheck(FISHTABLE_SOURCE_DIR);
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST(LayersCheck, AnIncludeOfAHigherFolderIsNamedAndFails) {
  struct Case {
    const char* file;
    const char* include;
  };
  // The included files are not written to the temporary tree, so the verdict has to come from the
  // path in the include. Backend folders count as higher than the rest of engine/, and
  // "../screens/auto_fade.h" has to be resolved from play/ first. The order is not a plain ladder:
  // minigames/ may not include net/, though it may include screens/, which may include net/.
  const Case cases[] = {
      {"engine/a.h", "state/constant.h"},        {"engine/b.cpp", "engine/sdl/sdl_window.h"},
      {"engine/c.cpp", "engine/xmpp/chat.h"},    {"engine/sdl/d.cpp", "play/game_update.h"},
      {"state/e.h", "play/game_update.h"},       {"play/f.cpp", "net/data_service.h"},
      {"net/g.cpp", "screens/gui_controller.h"}, {"screens/h.cpp", "minigames/dice.h"},
      {"minigames/i.cpp", "net/data_service.h"}, {"minigames/slot/j.cpp", "content/content.h"},
      {"content/k.cpp", "app/main.cpp"},         {"play/l.cpp", "../screens/auto_fade.h"},
      {"net/m.cpp", "tests/support/temp_dir.h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
    // A new tree for each case keeps one case's finding from answering for another.
    const testsupport::TempDir root("layers");
    Write(root, "engine/engine.h", "#pragma once\n");
    Write(root, c.file, std::string("#pragma once\n#include \"engine/engine.h\"\n#include \"") + c.include + "\"\n");
    const Check check = RunCheck(root.path());
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find(std::string(c.file) + ":3: "), std::string::npos) << check.out;
  }
}

TEST(LayersCheck, IncludesOfTheOwnFolderAndTheFoldersBelowPass) {
  const testsupport::TempDir root("layers");
  // A bare "random.h" has no folder in its path and counts as an include of the file's own folder,
  // as "names.inc" does in state/.
  Write(root, "engine/engine.h", "#include \"engine/random.h\"\n#include \"random.h\"\n");
  Write(root, "engine/random.h", "#pragma once\n");
  Write(root, "engine/sdl/window.h", "#include \"engine/engine.h\"\n");
  Write(root, "state/constant.h", "#include \"engine/engine.h\"\n#include \"names.inc\"\n");
  Write(root, "state/names.inc", "\"a\",\n");
  Write(root, "play/game.h", "#include \"state/constant.h\"\n#include <vector>\n");
  Write(root, "net/data.h", "#include \"play/game.h\"\n");
  Write(root, "screens/gui.h", "#include \"net/data.h\"\n");
  Write(root, "minigames/slot/slot.h", "#include \"screens/gui.h\"\n#include \"play/game.h\"\n");
  Write(root, "content/content.cpp", "#include \"minigames/slot/slot.h\"\n#include \"engine/sdl/window.h\"\n");
  Write(root, "app/main.cpp", "#include \"content/content.cpp\"\n#include \"engine/sdl/window.h\"\n");
  Write(root, "tests/any_test.cpp", "#include \"app/main.cpp\"\n");
  const Check check = RunCheck(root.path());
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST(LayersCheck, ATestThatInstallsAPortItselfIsNamedAndFails) {
  // Each literal is split where the check would find it, so that this file passes it.
  const char* installs[] = {
      "  engine::Ports::" "Install<ChatPort>(std::make_shared<Recorder>());\n",
      "  Ports::" "Install<BossPort>(boss);\n",
      "  engine::Ports :: " "Install(std::make_shared<Recorder>());\n",
  };
  for (const char* install : installs) {
    SCOPED_TRACE(install);
    const testsupport::TempDir root("layers");
    Write(root, "engine/engine.h", "#pragma once\n");
    Write(root, "tests/play/a_test.cpp", std::string("#include \"engine/engine.h\"\nvoid f() {\n") + install + "}\n");
    const Check check = RunCheck(root.path());
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find("tests/play/a_test.cpp:3: installs a port"), std::string::npos) << check.out;
  }
}

TEST(LayersCheck, TheShippedInstallersAndThePortsOwnTestPass) {
  const testsupport::TempDir root("layers");
  Write(root, "engine/engine.h", "#pragma once\n");
  Write(root, "engine/ports.cpp", "void Ports::" "Install() {}\n");
  Write(root, "tests/engine/ports_test.cpp", "engine::Ports::" "Install<GreetingPort>(std::make_shared<Loud>());\n");
  // Ports::Installed begins with the very text the check looks for, so the check has to match the
  // whole word Install.
  Write(root, "tests/play/a_test.cpp",
        "content::RegisterContent(engine);\nEXPECT_TRUE(engine::Ports::Installed<ChatPort>());\n"
        "engine::Ports::Uninstall<BossPort>();\n");
  const Check check = RunCheck(root.path());
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST(LayersCheck, ABackendsLibraryIncludedOutsideItsBackendIsNamedAndFails) {
  struct Case {
    const char* file;
    const char* header;
  };
  // A backend gets no pass for the other's library: engine/sdl/ may not include strophe.h, nor
  // engine/xmpp/ an SDL header. The SDL2/ prefix must not hide SDL.h either.
  const Case cases[] = {
      {"engine/a.cpp", "SDL.h"},          {"engine/b.h", "SDL_ttf.h"},       {"content/c.cpp", "SDL_mixer.h"},
      {"app/main.cpp", "SDL.h"},          {"screens/d.cpp", "strophe.h"},    {"engine/sdl/e.cpp", "strophe.h"},
      {"engine/xmpp/f.cpp", "SDL_image.h"}, {"engine/g.cpp", "SDL2/SDL.h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
    const testsupport::TempDir root("layers");
    Write(root, "engine/engine.h", "#pragma once\n");
    Write(root, c.file, std::string("#include \"engine/engine.h\"\n#include <") + c.header + ">\n");
    const Check check = RunCheck(root.path());
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find(std::string(c.file) + ":2: includes <" + c.header + ">"), std::string::npos) << check.out;
  }
}

TEST(LayersCheck, TheBackendsIncludeTheirLibrariesAndEveryFolderTheStandardOnes) {
  const testsupport::TempDir root("layers");
  // SDLish/own.h starts with the same letters as the library but is not one of its headers, so
  // matching on "SDL" alone would fail here.
  Write(root, "engine/engine.h", "#pragma once\n#include <vector>\n#include <SDLish/own.h>\n");
  Write(root, "engine/sdl/window.cpp", "#include <SDL.h>\n#include <SDL_image.h>\n#include \"engine/engine.h\"\n");
  Write(root, "engine/xmpp/chat.cpp", "#include <strophe.h>\n#include <string>\n");
  Write(root, "app/main.cpp", "#include <iostream>\n#include \"engine/sdl/window.cpp\"\n");
  // Tests may include a backend's library directly, outside both backend folders.
  Write(root, "tests/window/a_test.cpp", "#include <SDL.h>\n");
  const Check check = RunCheck(root.path());
  EXPECT_EQ(check.status, 0) << check.out;
}

// The names content/ gives the game's objects, sprites, templates, buttons and handlers are
// words engine/ never writes, in code or in a comment; common words are not names.
TEST(LayersCheck, AGameNameWrittenInTheEngineIsNamedAndFails) {
  const testsupport::TempDir root("layers");
  Write(root, "engine/engine.h", "#pragma once\n");
  // The sprite is written as "fish/old_fish3", yet the engine file below is reported for
  // "old_fish3" alone, so the last part of a path counts as a name. "Text" and "Panel" are common
  // words and do not.
  Write(root, "content/scene.cpp",
        "#include \"engine/engine.h\"\n"
        "void Build() {\n"
        "  kit.Button(\"btnFishTypeOpen\", &bar, \"onClickFishTypeOpen\", open);\n"
        "  AddSprite(fish, \"fish/old_fish3\", size, 10);\n"
        "  kit.Label(\"Text\", &panel, \"Panel\");\n"
        "}\n");
  // "onClickSave" is shaped like a handler's name, but the content file above never uses it, so it
  // must not be reported.
  Write(root, "engine/button.h", "#pragma once\n// A button (AddHandler(\"onClickSave\", fn)); its onClick runs.\n");
  Write(root, "engine/sdl/marks.cpp",
        "#include \"engine/engine.h\"\n// Draws a fish or a Panel's Text.\n"
        "bool Open(std::string_view n) { return n == \"btnFishTypeOpen\"; }\n"
        "// like old_fish3\n");
  Check check = RunCheck(root.path());
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_NE(check.out.find("engine/sdl/marks.cpp:3: engine/ names the game's \"btnFishTypeOpen\""), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("engine/sdl/marks.cpp:4: engine/ names the game's \"old_fish3\""), std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("engine/button.h"), std::string::npos) << "no name of the game there: " << check.out;

  Write(root, "engine/sdl/marks.cpp", "#include \"engine/engine.h\"\n// Draws a fish or a Panel's Text.\n");
  check = RunCheck(root.path());
  EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
