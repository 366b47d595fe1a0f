#pragma once
// ShippedGameTest: a fixture base that starts the shipped shop headless in a fresh data folder of
// its own and removes both afterwards. Tests of what the window shows of the real shop derive
// from it instead of repeating the set-up; `Base` is ::testing::Test or a TestWithParam<...>.
//
// A derived SetUp that adds steps calls ShippedGameTest::SetUp() first and returns if it failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/TempDir.h"
#include "shop/Game.h"

namespace suds::test {

template <class Base = ::testing::Test>
class ShippedGameTest : public Base {
 protected:
  void SetUp() override {
    _dataDir = FreshTempDir("suds-shipped");
    GameOptions options;
    options.dataDir = _dataDir;
    _game = std::make_unique<Game>(options);
    ASSERT_TRUE(_game->Start()) << _game->report().Text();
  }
  void TearDown() override {
    _game.reset();  // the game goes before its folder: it may still write its save on the way out
    std::filesystem::remove_all(_dataDir);
  }

  std::filesystem::path _dataDir;
  std::unique_ptr<Game> _game;
};

}  // namespace suds::test
