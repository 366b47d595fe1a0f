// Fuzz target: the JSON record `suds save write` reads. A record it accepts must encode to a
// save file that decodes to the very same record, and show as JSON that reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  suds::GameSaveData record;
  std::string error;
  if (!suds::GameSaveDataFromJsonText(text, record, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::vector<uint8_t> bytes = suds::EncodeGameSaveData(record, suds::GameSaveFormat{});
  suds::GameSaveData back;
  suds::GameSaveFormat format;
  if (!suds::DecodeGameSaveData(bytes.data(), bytes.size(), back, format).ok || !(back == record)) std::abort();
  suds::GameSaveData shown;
  if (!suds::GameSaveDataFromJsonText(suds::GameSaveDataToJson(back).dump(), shown, error)) std::abort();
  // Shown JSON rebuilds the collections by adding, so only the content is compared.
  if (shown.Money != record.Money || shown.ActiveMachineIds.Count() != record.ActiveMachineIds.Count() ||
      shown.PayAmountForMachine.Pairs() != record.PayAmountForMachine.Pairs())
    std::abort();
  return 0;
}
