// The development game server: accounts and balances in memory, on 127.0.0.1, until Ctrl-C.
//
//   fishtable_dev_server FOLDER SHIPPED_SETTINGS
//
// writes FOLDER/config.json (for the game's --config) and FOLDER/settings.json (the shipped
// settings with the network probe pointed here, for --settings), prints the command that plays
// against it, and serves.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/dev_game_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

bool Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fishtable_dev_server FOLDER SHIPPED_SETTINGS\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  testsupport::DevGameServer server;
  const std::string settings = server.SettingsText(shipped);
  if (settings.empty()) {
    std::cerr << "fishtable_dev_server: " << argv[2] << " is not a settings file (a JSON object)\n";
    return 2;
  }
  if (!Write(folder / "config.json", server.ConfigText()) || !Write(folder / "settings.json", settings)) {
    std::cerr << "fishtable_dev_server: cannot write into " << folder.string() << "\n";
    return 1;
  }
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::cout << "fishtable development server on " << server.url() << " (accounts live until Ctrl-C)\n"
            << "play against it:\n  build/fishtable --config " << (folder / "config.json").string()
            << " --settings " << (folder / "settings.json").string() << "\n"
            << std::flush;
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
