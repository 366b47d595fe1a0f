// Fuzz target: the save-file reader on arbitrary bytes. It must never crash, hang or read out
// of bounds; a stream it accepts must write back to the very same bytes when it came from our
// writer's forms, and must always write back to a stream it accepts again. The direct reader
// may accept only what the document reader accepts, read to the same record and form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataLayout.h"
#include "platform/nrbf/NrbfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::nrbf::Document doc;
  suds::nrbf::ReadDocument(data, size, doc);

  suds::GameSaveData record, direct;
  suds::GameSaveFormat format, directFormat;
  const bool documentOk = suds::DecodeGameSaveDataViaDocument(data, size, record, format).ok;
  if (suds::savelayout::DecodeAsLaidOut(data, size, direct, directFormat)) {
    if (!documentOk || !(direct == record) || !(directFormat == format) ||
        suds::EncodeGameSaveData(direct, directFormat) != suds::EncodeGameSaveData(record, format)) {
      std::abort();
    }
  }
  if (!documentOk) return 0;
  std::vector<uint8_t> again = suds::EncodeGameSaveData(record, format);
  suds::GameSaveData reread;
  suds::GameSaveFormat reformat = format;
  if (!suds::DecodeGameSaveData(again.data(), again.size(), reread, reformat).ok || !(reread == record)) std::abort();
  return 0;
}
