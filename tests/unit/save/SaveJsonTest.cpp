// The save record as JSON (the save tool's format), and the tool's handling of damaged input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "SaveTestRecords.h"
#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataJson.h"

namespace suds {
namespace {

using Json = nlohmann::ordered_json;

// Checks the save record's JSON form in both directions, then the command-line tool built on the
// same record. The first tests convert in memory: a full record must survive the round trip, and
// bad input must be refused with an error that names the trouble. The last runs the real binary
// through the shell on files in a temporary folder and compares exit codes and file bytes before
// and after.
TEST(SaveJson, RoundTripKeepsValuesFieldOrderAndNulls) {
  GameSaveData d = testing::FullRecord();
  d.BrokenMachineIds = SaveList<int32_t>::Null();
  Json json = GameSaveDataToJson(d);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // The order can be compared because ordered_json keeps insertion order; the plain json type
  // would sort the keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"Money", "PayAmountForMachine", "ActiveMachineIds", "ActiveUpgradeIds",
                                            "BrokenMachineIds", "Colourants", "OnlineMahcineTimeStamp",
                                            "DonationCredit", "VIPAppear"}));
  EXPECT_TRUE(json["BrokenMachineIds"].is_null());
  GameSaveData back;
  std::string error;
  ASSERT_TRUE(GameSaveDataFromJson(json, back, error)) << error;
  EXPECT_EQ(GameSaveDataToJson(back), json);
  // Built by adding in order, as the game does: the same bookkeeping as the original here.
  EXPECT_EQ(back.ActiveMachineIds, d.ActiveMachineIds);
  EXPECT_EQ(back.Colourants, d.Colourants);
}

TEST(SaveJson, BadInputIsRefusedWithTheField) {
  struct Bad {
    const char* json;
    const char* expect;
  };
  // Every case is well-formed JSON, so parsing succeeds and the refusal comes from the conversion.
  // The two large numbers lie one step outside the 32-bit range, whose ends are 2147483647 and
  // -2147483648.
  const Bad cases[] = {
      {R"([1, 2])", "JSON object"},
      {R"({"Money": 2147483648})", "Money"},
      {R"({"Money": 1.5})", "Money"},
      {R"({"OnlineMahcineTimeStamp": "now"})", "OnlineMahcineTimeStamp"},
      {R"({"VIPAppear": 1})", "VIPAppear"},
      {R"({"PayAmountForMachine": {"x1": 0}})", "key"},
      {R"({"PayAmountForMachine": {"1": -2147483649}})", "PayAmountForMachine[1]"},
      {R"({"ActiveMachineIds": [1, "2"]})", "ActiveMachineIds"},
      {R"({"Colourants": [{"OuterId": 1}]})", "Colourants"},
      {R"({"Mony": 5})", "unknown field"},
  };
  for (const Bad& c : cases) {
    GameSaveData d;
    std::string error;
    EXPECT_FALSE(GameSaveDataFromJson(Json::parse(c.json), d, error)) << c.json;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.json << " -> " << error;
  }
}

// The suds binary, when this build made it.
std::string Suds() { return std::string(SUDS_BINARY_DIR) + "/app/suds"; }

// Gives -1 when the shell did not exit normally, which no expected code equals. For a pipeline the
// shell returns the last command's status, so in "show | write" only the write's result is seen.
int ExitStatus(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveTool, DamagedInputExitsWithTwoAndTouchesNoFile) {
  if (!std::filesystem::exists(Suds())) GTEST_SKIP() << "no suds binary in this build";
  auto dir = testing::TempFolder("tool");
  auto good = dir / "good.txt", damaged = dir / "damaged.txt";
  std::vector<uint8_t> bytes = EncodeGameSaveData(testing::FullRecord(), GameSaveFormat{});
  testing::WriteFile(good, bytes);
  // Relies on the encoded record being longer than 700 bytes; a shorter one would put the end
  // iterator out of range.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 700);
  testing::WriteFile(damaged, cut);

  EXPECT_EQ(ExitStatus(Suds() + " save show " + damaged.string() + " > /dev/null 2>&1"), 2);
  EXPECT_EQ(testing::ReadFile(damaged), cut);
  EXPECT_EQ(ExitStatus("echo '{\"Money\": \"lots\"}' | " + Suds() + " save write " + good.string() + " 2> /dev/null"), 2);
  EXPECT_EQ(testing::ReadFile(good), bytes);
  // A backup here would mean the tool began replacing the file before it had accepted the input.
  EXPECT_FALSE(std::filesystem::exists(dir / "good.txt.bak"));
  // Endless input is read no further than a record may reach, then refused.
  EXPECT_EQ(ExitStatus("yes | " + Suds() + " save write " + good.string() + " 2> /dev/null"), 2);
  EXPECT_EQ(testing::ReadFile(good), bytes);

  // show | write gives back the same record, and the replaced file becomes the backup.
  EXPECT_EQ(ExitStatus(Suds() + " save show " + good.string() + " | " + Suds() + " save write " + good.string()), 0);
  EXPECT_EQ(testing::ReadFile(dir / "good.txt.bak"), bytes);
  std::vector<uint8_t> rewritten = testing::ReadFile(good);
  GameSaveData d;
  GameSaveFormat f;
  ASSERT_TRUE(DecodeGameSaveData(rewritten.data(), rewritten.size(), d, f).ok);
  // Compared as JSON because the text form carries the values, not the collections' inner
  // bookkeeping, so the rewritten bytes need not match the first file.
  EXPECT_EQ(GameSaveDataToJson(d), GameSaveDataToJson(testing::FullRecord()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace suds
