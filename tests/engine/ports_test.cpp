/*
 * Checks the registry that hands out ports by type. Install stores an implementation and Get
 * returns it; without one, Get returns an object with the port's default behaviour and logs the
 * missing port once. Reset clears both the installed ports and the memory of what was logged.
 */
#include "engine/ports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"

namespace {

class GreetingPort {
 public:
  // The name that the log line about a missing port carries.
  static constexpr const char* kPortName = "GreetingPort";
  virtual ~GreetingPort() = default;
  virtual std::string greet() { return "default"; }
};

class LoudGreeting : public GreetingPort {
 public:
  std::string greet() override { return "installed"; }
};

// Counts overlapping matches too, since the search goes on one character after the last match.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PortsTest : public ::testing::Test {
 protected:
  // The registry is static and outlives a test, so the port is removed before and after each one.
  void SetUp() override { engine::Ports::Uninstall<GreetingPort>(); }
  void TearDown() override { engine::Ports::Uninstall<GreetingPort>(); }
};

TEST_F(PortsTest, ACallThroughAnUninstalledPortTakesTheDefaultAndIsLoggedOnce) {
  // Forgets reports made by earlier tests, which would otherwise suppress the one expected here.
  engine::Ports::Reset();
  engine::LogCapture log;
  EXPECT_FALSE(engine::Ports::Installed<GreetingPort>());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine::Ports::Get<GreetingPort>().greet(), "default");
  EXPECT_EQ(Count(log.text(), "GreetingPort"), 1u) << log.text();
  EXPECT_TRUE(log.contains("port GreetingPort is not installed")) << log.text();
}

TEST_F(PortsTest, AnInstalledPortAnswersAndIsNotReported) {
  engine::LogCapture log;
  engine::Ports::Install<GreetingPort>(std::make_shared<LoudGreeting>());
  EXPECT_TRUE(engine::Ports::Installed<GreetingPort>());
  EXPECT_EQ(engine::Ports::Get<GreetingPort>().greet(), "installed");
  EXPECT_FALSE(log.contains("GreetingPort")) << log.text();
}

TEST_F(PortsTest, AResetForgetsThePortsAndReportsAMissingOneAgain) {
  engine::Ports::Install<GreetingPort>(std::make_shared<LoudGreeting>());
  engine::Ports::Reset();
  engine::LogCapture log;
  EXPECT_EQ(engine::Ports::Get<GreetingPort>().greet(), "default");
  engine::Ports::Reset();
  EXPECT_EQ(engine::Ports::Get<GreetingPort>().greet(), "default");
  EXPECT_EQ(Count(log.text(), "GreetingPort"), 2u) << "once after each reset: " << log.text();
}

}  // namespace
