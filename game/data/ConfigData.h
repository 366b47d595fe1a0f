#pragma once
// ConfigData: the one record of global tuning values, and its container ConfigDataMgr.
//
// Read first: fields are in their fixed order with the defaults a fresh record holds; the
// shipped content/tables/Config.json supplies every value. ForEachField visits the fields in
// that order by name, which is how the JSON reader and writer stay in step with the struct.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace suds {

struct ConfigData {
  int32_t DefaultCredit = 0;          // money of a new game
  float PlayerSpeed = 0;              // units per second
  int32_t PlayerDefaultCarryMax = 0;
  float DryMachineWashSec = 0;        // load time of washing-type machines without a field of their own
  float PlayerIronSec = 0;
  float PlayerSewingSec = 0;
  float PlayerCleanShoesSec = 0;
  float PlayerDryShoesSec = 0;
  float PlayerCleanBagSec = 0;
  float PlayerCleanSheetSec = 0;
  float PlayerPackageSec = 0;
  float PlayerPrintSec = 0;
  float PlayerCarpetSec = 120;
  int32_t ClothesPrice = 0;           // price of one CleanClothes, the base of all prices
  float IronPriceRatio = 0;
  float SewPriceRatio = 0;
  float CleanShoesPriceRatio = 0;
  float DryShoesPriceRatio = 0;
  float SheetPriceRatio = 0;
  float BagPriceRatio = 0;
  float PackagePriceRatio = 0;
  float PrintPriceRatio = 0;
  float CarpetPriceRatio = 75;
  int32_t MachineBrokeTrigger = 0;    // machine Id whose activation starts breakdowns
  float MaintainTime = 0;
  float MachineBrokeRate = 0;         // 0 to 1
  float OnlineMachineProfit = 0;      // credits per minute of absence
  float PorterRestRate = 0.2f;        // 0 to 1
  float PorterRestTime = 60;
  int32_t DonateClothesPrice = 10;
  float DonatorRate = 0.7f;
  std::vector<int32_t> DonateClothesNums = {1, 2, 3};

  // Calls visit(name, field) for every field in declared order; field is int32_t&, float& or
  // std::vector<int32_t>&.
  template <typename Self, typename Visit>
  static void ForEachField(Self& c, Visit&& visit) {
    visit("DefaultCredit", c.DefaultCredit);
    visit("PlayerSpeed", c.PlayerSpeed);
    visit("PlayerDefaultCarryMax", c.PlayerDefaultCarryMax);
    visit("DryMachineWashSec", c.DryMachineWashSec);
    visit("PlayerIronSec", c.PlayerIronSec);
    visit("PlayerSewingSec", c.PlayerSewingSec);
    visit("PlayerCleanShoesSec", c.PlayerCleanShoesSec);
    visit("PlayerDryShoesSec", c.PlayerDryShoesSec);
    visit("PlayerCleanBagSec", c.PlayerCleanBagSec);
    visit("PlayerCleanSheetSec", c.PlayerCleanSheetSec);
    visit("PlayerPackageSec", c.PlayerPackageSec);
    visit("PlayerPrintSec", c.PlayerPrintSec);
    visit("PlayerCarpetSec", c.PlayerCarpetSec);
    visit("ClothesPrice", c.ClothesPrice);
    visit("IronPriceRatio", c.IronPriceRatio);
    visit("SewPriceRatio", c.SewPriceRatio);
    visit("CleanShoesPriceRatio", c.CleanShoesPriceRatio);
    visit("DryShoesPriceRatio", c.DryShoesPriceRatio);
    visit("SheetPriceRatio", c.SheetPriceRatio);
    visit("BagPriceRatio", c.BagPriceRatio);
    visit("PackagePriceRatio", c.PackagePriceRatio);
    visit("PrintPriceRatio", c.PrintPriceRatio);
    visit("CarpetPriceRatio", c.CarpetPriceRatio);
    visit("MachineBrokeTrigger", c.MachineBrokeTrigger);
    visit("MaintainTime", c.MaintainTime);
    visit("MachineBrokeRate", c.MachineBrokeRate);
    visit("OnlineMachineProfit", c.OnlineMachineProfit);
    visit("PorterRestRate", c.PorterRestRate);
    visit("PorterRestTime", c.PorterRestTime);
    visit("DonateClothesPrice", c.DonateClothesPrice);
    visit("DonatorRate", c.DonatorRate);
    visit("DonateClothesNums", c.DonateClothesNums);
  }
};

struct ConfigDataMgr {
  ConfigData data;
};

// Reads a ConfigData from a JSON object. Unknown fields, wrongly typed values and values out
// of a field's range are errors; a field left out keeps its default and is logged as a
// warning. Each error names `file` and the field (or the line, for a JSON syntax error).
// Returns true when there were no errors; `out` is changed only then.
bool ReadConfigJson(std::string_view text, const std::string& file, ConfigData& out,
                    std::vector<std::string>& errors);

// The record as a JSON object in field order (for tools and tests).
nlohmann::ordered_json ConfigToJson(const ConfigData& config);

}  // namespace suds
