#pragma once
// GameSaveDataCodec: GameSaveData <-> the bytes of the save file (MS-NRBF, record by record as
// the .NET object serializer writes it). Read GameSaveData.h first.
//
// Decoding accepts every form that serializer gives this record (null collections, either
// form of ColourantGroup, any library name and platform type names) and nothing else; any
// other input is a damaged file, reported with the byte offset where reading failed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "save/GameSaveData.h"
#include "platform/nrbf/NrbfDocument.h"

namespace suds {

std::vector<uint8_t> EncodeGameSaveData(const GameSaveData& data, const GameSaveFormat& format);
// The same into `out`, reusing its capacity. [out] out: the file's bytes, nothing else.
void EncodeGameSaveData(const GameSaveData& data, const GameSaveFormat& format, std::vector<uint8_t>& out);

// [out] data, format: set only on success.
// Files laid out as the .NET writer lays them out are read directly, in one pass; any other
// input goes to the reader below, which gives the verdict (and the damage report).
nrbf::Status DecodeGameSaveData(const uint8_t* bytes, size_t size, GameSaveData& data, GameSaveFormat& format);

// The reader for every input: the stream read whole into a document, which is then walked and
// checked. Gives the same result as DecodeGameSaveData for every input (the tests and the fuzzer
// hold the two to that); a caller wants DecodeGameSaveData.
nrbf::Status DecodeGameSaveDataViaDocument(const uint8_t* bytes, size_t size, GameSaveData& data,
                                           GameSaveFormat& format);

}  // namespace suds
