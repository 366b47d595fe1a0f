#pragma once
// JsonBounds: a cheap pass over a JSON text before it is parsed, so that a hostile file (huge, or
// nested thousands deep) is refused before the parser builds anything from it.
//
//   std::string problem;
//   if (!CheckJsonBounds(text, 1 << 20, 8, problem)) errors.push_back(file + ": " + problem);
#include <cstddef>
#include <string>
#include <string_view>

namespace suds {

// Deeper than any scene, prefab or record we write; far below what would strain the parser.
constexpr int kMaxJsonDepth = 256;
constexpr size_t kMaxJsonBytes = 16 * 1024 * 1024;

// False, with why (and where, if `offset` is given), when `text` is longer than `maxBytes` or
// opens more than `maxDepth` arrays and objects inside one another. Strings are skipped, so
// brackets inside them do not count; the text need not be valid JSON (the parser says why not).
bool CheckJsonBounds(std::string_view text, size_t maxBytes, int maxDepth, std::string& problem,
                     size_t* offset = nullptr);

}  // namespace suds
