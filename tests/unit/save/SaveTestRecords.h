#pragma once
// Records and helpers shared by the save tests: a record with every field set (its bytes are
// those Mono writes, as the conformance tests check) and small file helpers.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "save/GameSaveData.h"

namespace suds::testing {

inline GameSaveData FullRecord(int32_t money = 1500) {
  GameSaveData d;
  d.Money = money;
  d.PayAmountForMachine.Set(3, 0);
  d.PayAmountForMachine.Set(3, 250);
  d.PayAmountForMachine.Set(5, 0);
  for (int id : {1, 3, 4, 7, 9}) d.ActiveMachineIds.Add(id);
  d.ActiveUpgradeIds.Add(101);
  d.Colourants.Add({1, 2});
  d.Colourants.Add({3, 4});
  d.OnlineMahcineTimeStamp = 1700000000;
  d.DonationCredit = 42;
  d.VIPAppear = true;
  return d;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh, empty folder for one test.
inline std::filesystem::path TempFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("suds_save_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace suds::testing
