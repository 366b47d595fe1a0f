// Fuzz target: Config.json on arbitrary text. Reading must never crash, hang or throw, and must
// either fill the record or say why not (never both, never neither).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "data/ConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::fuzz::Quiet();  // a warning per input would cost more than the read
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  suds::ConfigData config;
  std::vector<std::string> errors;
  const bool ok = suds::ReadConfigJson(text, "Config.json", config, errors);
  if (ok != errors.empty()) std::abort();
  return 0;
}
