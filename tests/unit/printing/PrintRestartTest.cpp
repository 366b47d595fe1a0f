// The shipped shop started from a save that holds the print corner bought and one pipe laid:
// the pipe is drawn from its outlet to its inlet and the print machine prints again, and a pipe
// laid in play is in the file the next start reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/TempDir.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "platform/AudioDevice.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"
#include "printing/PrintMahcine.h"

namespace suds::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole game against a save folder of its own, so that loading, restoring and printing
// are tested together. A test writes a save, starts the game and looks objects up by their scene
// path.
class PrintRestart : public ::testing::Test {
 protected:
  PrintRestart() : dataDir(FreshTempDir("suds-print-restart")) {}
  ~PrintRestart() override {
    // The game goes before its folder, so nothing of it is still using the files. The error code
    // keeps remove_all from throwing out of a destructor.
    game.reset();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  // Writes through the game's own store, so the next start reads a file in the real format.
  void WriteSave(std::initializer_list<ColourantGroup> pipes) {
    GameSaveDataStore store(dataDir, 0);
    store.saveData.Money = 0;
    for (int id : {101, 102, 103, 104, 105, 106, 303, 301, 302}) store.saveData.ActiveMachineIds.Add(id);
    for (const ColourantGroup& g : pipes) store.saveData.Colourants.Add(g);
    ASSERT_TRUE(store.WriteGameSaveData());
  }
  void Start() {
    // Ends the old game before the new one is built. Assignment alone would construct the second
    // while the first still lived.
    game.reset();
    GameOptions options;
    options.dataDir = dataDir;
    game = std::make_unique<Game>(options);
    // Set before Start, so the game makes its sounds on a recording device from the beginning.
    game->world().Singleton<AudioOutput>().SetDevice(std::make_shared<RecordingAudioDevice>());
    ASSERT_TRUE(game->Start()) << game->report().Text();
    // The first frame lets the print machine bind its inlet and learn of a pipe restored during
    // the start.
    game->Tick();
  }
  // Returns null both for an unknown path and for an object without the component. The search
  // covers children and inactive objects.
  template <class T>
  T* Find(const char* path) {
    GameObject* o = game->world().FindPath(path);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
  }

  // Declared before the game and so destroyed after it, which keeps the log captured to the end.
  LogCapture quiet;
  fs::path dataDir;
  std::unique_ptr<Game> game;
};

TEST_F(PrintRestart, ASavedPipeIsDrawnAgainAndItsMachinePrints) {
  // The inner pair is one group: outlet 1 to inlet 1. The wrapper stops the test if an ASSERT
  // fails inside the helper.
  ASSERT_NO_FATAL_FAILURE(WriteSave({{1, 1}}));
  ASSERT_NO_FATAL_FAILURE(Start());
  PrintMahcine* printer = Find<PrintMahcine>("Shop/Machines/PrintMachine");
  ColourantOuter* blue = Find<ColourantOuter>("Shop/Machines/BlueColourant/Outlet");
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(blue, nullptr);
  ColourantEnter* inlet = Find<ColourantEnter>("Shop/Machines/PrintMachine/Inlet");
  ASSERT_NE(inlet, nullptr);
  ASSERT_TRUE(inlet->IsConnected());
  LineRenderer* line = inlet->Pipe()->Line();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->enabled());
  EXPECT_EQ(line->GetPosition(0), blue->transform().position());
  EXPECT_EQ(line->GetPosition(1), inlet->transform().position());
  EXPECT_EQ(printer->State, MachineState::Working);
  EXPECT_EQ(printer->GetOutcomeType(), CarryType::BluePrintCloth);
  // The extra 0.1 s clears the second interval without reaching the third, so exactly two cloths
  // are expected.
  game->RunSeconds(GameMgr::Config().PlayerPrintSec * 2 + 0.1f);
  EXPECT_EQ(printer->GetOutCount(), 2);
}

TEST_F(PrintRestart, APipeLaidInPlayIsRestoredAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(WriteSave({}));
  ASSERT_NO_FATAL_FAILURE(Start());
  // Valid for this run of the game only; it is not used after Shutdown.
  PipeMgr& pipes = PipeMgr::Instance();
  pipes.CreateNewPipe(Find<ColourantOuter>("Shop/Machines/RedColourant/Outlet"));
  pipes.ConnetCurrPipe(Find<ColourantEnter>("Shop/Machines/PrintMachine/Inlet"));
  game->Shutdown();  // closing writes the save
  ASSERT_NO_FATAL_FAILURE(Start());
  // Looked up again, because the second start built a new world and pointers from the first are
  // dead.
  ColourantEnter* inlet = Find<ColourantEnter>("Shop/Machines/PrintMachine/Inlet");
  ASSERT_TRUE(inlet->IsConnected());
  EXPECT_EQ(inlet->GetColor(), CarryColor::Red);
  EXPECT_EQ(Find<PrintMahcine>("Shop/Machines/PrintMachine")->GetOutcomeType(), CarryType::RedPrintCloth);
  // Still one group: restoring a pipe must not record it a second time.
  EXPECT_EQ(SaveData().Colourants.Count(), 1);
}

}  // namespace
}  // namespace suds::test
