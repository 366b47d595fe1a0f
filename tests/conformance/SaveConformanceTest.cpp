// Our save writer and reader against the .NET serializer of Mono, over the cases of
// save_cases.txt: same bytes for the same changes, Mono reads our files back to the same
// record, and we read Mono's (directly, as the document reader reads them). One Mono run per
// form of ColourantGroup (class, value type).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataLayout.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// Replays a table of small edits on empty save records and compares what our codec and Mono make
// of them. Each table line becomes a SaveCase, which Build turns into a record through Apply.
// MonoRun::Run encodes those records to disk, then compiles and starts the C# program, whose
// verdicts it collects per variant and case. CheckCase builds the same record again and holds it
// against the verdict, both files and the decoded results, so Run must have finished for both
// variants before the first CheckCase.
struct SaveCase {
  std::string name;
  std::vector<std::string> ops;
};

// An unreadable table gives an empty list, not an error; the test's minimum count catches that.
std::vector<SaveCase> LoadCases() {
  std::vector<SaveCase> cases;
  std::ifstream in(std::string(SUDS_TEST_DIR) + "/conformance/save_cases.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    SaveCase c;
    words >> c.name;
    for (std::string op; words >> op;) c.ops.push_back(op);
    cases.push_back(c);
  }
  return cases;
}

SaveList<int32_t>* IntList(GameSaveData& d, const std::string& name) {
  if (name == "machine") return &d.ActiveMachineIds;
  if (name == "upgrade") return &d.ActiveUpgradeIds;
  if (name == "broken") return &d.BrokenMachineIds;
  return nullptr;
}

// The same changes the Mono program makes, on our record.
void Apply(GameSaveData& d, const std::string& op) {
  // Cuts at the first separator only, so "pay:3=50" gives head "pay" and arg "3=50", which the pay
  // branch splits again at '='. An op with no separator has an empty arg.
  size_t cut = op.find_first_of(":=");
  std::string head = op.substr(0, cut), arg = cut == std::string::npos ? "" : op.substr(cut + 1);
  auto num = [](const std::string& s) { return static_cast<int32_t>(std::stoll(s)); };
  // A trailing s on a head means a run counted from 1: "machines:3" adds 1, 2 and 3 to
  // ActiveMachineIds, "pipes:2" adds {1, 101} and {2, 102}, and "pays:2" sets keys 1 and 2 to 0.
  if (head == "money") d.Money = num(arg);
  else if (head == "stamp") d.OnlineMahcineTimeStamp = std::stoll(arg);
  else if (head == "credit") d.DonationCredit = num(arg);
  else if (head == "vip") d.VIPAppear = arg == "1";
  else if (head == "pay") d.PayAmountForMachine.Set(num(arg.substr(0, arg.find('='))), num(arg.substr(arg.find('=') + 1)));
  else if (head == "payrm") d.PayAmountForMachine.Remove(num(arg));
  else if (head == "pays") for (int i = 1; i <= num(arg); ++i) d.PayAmountForMachine.Set(i, 0);
  else if (auto* list = IntList(d, head)) list->Add(num(arg));
  else if (auto* many = IntList(d, head.substr(0, head.size() - 1)); many && head.back() == 's')
    for (int i = 1; i <= num(arg); ++i) many->Add(i);
  else if (head == "pipe") d.Colourants.Add({num(arg.substr(0, arg.find(','))), num(arg.substr(arg.find(',') + 1))});
  else if (head == "pipes") for (int i = 1; i <= num(arg); ++i) d.Colourants.Add({i, 100 + i});
  else if (head == "unpipe") {
    // Removes the first match only; later groups with the same EnterId stay.
    for (int32_t i = 0; i < d.Colourants.Count(); ++i) {
      if (d.Colourants[i].EnterId == num(arg)) {
        d.Colourants.RemoveAt(i);
        break;
      }
    }
  } else if (head == "null") {
    if (arg == "PayAmountForMachine") d.PayAmountForMachine = SaveDictionary::Null();
    else if (arg == "Colourants") d.Colourants = SaveList<ColourantGroup>::Null();
    else if (arg == "ActiveMachineIds") d.ActiveMachineIds = SaveList<int32_t>::Null();
    else if (arg == "ActiveUpgradeIds") d.ActiveUpgradeIds = SaveList<int32_t>::Null();
    else if (arg == "BrokenMachineIds") d.BrokenMachineIds = SaveList<int32_t>::Null();
    else ADD_FAILURE() << "unknown field " << arg;
  } else {
    ADD_FAILURE() << "unknown change " << op;
  }
}

// Ops run in table order on a default record. The same case gives the same record each time, so
// the one CheckCase builds can stand for the one Run encoded.
GameSaveData Build(const SaveCase& c) {
  GameSaveData d;
  for (const auto& op : c.ops) Apply(d, op);
  return d;
}

// A missing file reads as empty, which CheckCase relies on to notice that Mono wrote nothing.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The name serves as the folder, the key into the results and the trace label.
struct Variant {
  const char* name;
  bool isStruct;
  fs::path Dir() const { return fs::path(SUDS_BINARY_DIR) / "save_conformance" / name; }
};
const Variant kVariants[] = {{"class", false}, {"struct", true}};

// Writes our files for every case, then lets Mono build, write and check them: one run.
struct MonoRun {
  static void Run(const Variant& v) {
    fs::path dir = v.Dir();
    // Clears the last run's output, so a stale file from Mono can't pass for one of this run.
    fs::remove_all(dir);
    fs::create_directories(dir / "ours");
    fs::create_directories(dir / "mono");
    GameSaveFormat format;
    format.ColourantGroupIsStruct = v.isStruct;
    for (const auto& c : LoadCases()) WriteBytes(dir / "ours" / (c.name + ".bin"), EncodeGameSaveData(Build(c), format));
    std::string source = std::string(SUDS_TEST_DIR) + "/conformance/SaveConformance.cs";
    // The assembly takes its name from the output file and the serializer writes that name into
    // the stream, where CheckCase compares it with kDefaultLibraryName. Renaming the exe would
    // change the bytes.
    std::string compile = std::string(SUDS_MCS) + (v.isStruct ? " -define:STRUCT_GROUP" : "") + " -out:" +
                          (dir / "Assembly-CSharp.exe").string() + " " + source + " > " + (dir / "mcs.log").string() + " 2>&1";
    if (std::system(compile.c_str()) != 0) {
      setupError = "mcs failed: see " + (dir / "mcs.log").string();
      return;
    }
    std::string run = std::string(SUDS_MONO) + " " + (dir / "Assembly-CSharp.exe").string() + " " + SUDS_TEST_DIR +
                      "/conformance/save_cases.txt " + (dir / "ours").string() + " " + (dir / "mono").string() + " > " +
                      (dir / "mono.log").string() + " 2>&1";
    std::system(run.c_str());  // failures are per case, in the log
    std::ifstream log(dir / "mono.log");
    std::string word, name, rest;
    // Skips other output up to the word CASE, then takes the name and the rest of the line: "CASE
    // plain ok" stores "ok" under "plain".
    while (log >> word) {
      if (word != "CASE") continue;
      log >> name;
      std::getline(log, rest);
      results[v.name][name] = rest.substr(rest.find_first_not_of(' '));
    }
  }

  static inline std::string setupError;
  static inline std::map<std::string, std::map<std::string, std::string>> results;
};

// When one is a prefix of the other, this is the shorter length: {1, 2, 3} against {1, 2} gives 2.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

void CheckCase(const SaveCase& c) {
  GameSaveData built = Build(c);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    // A case Mono never reported reads as an empty string here, so it fails too.
    EXPECT_EQ(MonoRun::results[v.name][c.name], "ok") << "Mono reading our file";

    std::vector<uint8_t> mono = ReadBytes(v.Dir() / "mono" / (c.name + ".bin"));
    std::vector<uint8_t> ours = ReadBytes(v.Dir() / "ours" / (c.name + ".bin"));
    // A failed ASSERT leaves only this call: the case's remaining variant is skipped, but the next
    // case still runs.
    ASSERT_FALSE(mono.empty());
    EXPECT_TRUE(ours == mono) << "first difference at byte " << FirstDifference(ours, mono);

    GameSaveData read;
    GameSaveFormat format;
    nrbf::Status status = DecodeGameSaveData(mono.data(), mono.size(), read, format);
    ASSERT_TRUE(status.ok) << status.Describe();
    EXPECT_EQ(read, built);
    EXPECT_EQ(format.LibraryName, GameSaveFormat::kDefaultLibraryName);
    // The form shows in a file only when the list has capacity. A struct-variant case with no
    // colourants is therefore expected to decode as false.
    EXPECT_EQ(format.ColourantGroupIsStruct, v.isStruct && built.Colourants.Capacity() > 0);
    // Puts back the form that decoding can't recover from a list without capacity, so the encoder
    // writes the variant Mono used.
    format.ColourantGroupIsStruct = v.isStruct;
    EXPECT_TRUE(EncodeGameSaveData(read, format) == mono) << "read and written back";

    // Everything Mono writes takes the direct path, and reads there as the document reader reads it.
    GameSaveData direct;
    GameSaveFormat directFormat;
    ASSERT_TRUE(savelayout::DecodeAsLaidOut(mono.data(), mono.size(), direct, directFormat)) << "not read directly";
    GameSaveData viaDocument;
    GameSaveFormat documentFormat;
    ASSERT_TRUE(DecodeGameSaveDataViaDocument(mono.data(), mono.size(), viaDocument, documentFormat).ok);
    EXPECT_EQ(direct, viaDocument);
    EXPECT_EQ(directFormat, documentFormat);
  }
}

// One test over the whole table: ctest runs every test in its own process, and Mono starts
// once per form of ColourantGroup this way.
TEST(SaveConformance, EveryCaseMatchesMonoBothWays) {
  for (const Variant& v : kVariants) MonoRun::Run(v);
  // Stops here if a compile failed, before every case fails for the same reason.
  ASSERT_EQ(MonoRun::setupError, "");
  std::vector<SaveCase> cases = LoadCases();
  // Without this, a missing or cut-off table would pass with little or nothing compared.
  ASSERT_GE(cases.size(), 20u);
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckCase(c);
  }
}

}  // namespace
}  // namespace suds
