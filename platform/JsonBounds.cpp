/*
 * Checks the size first, then makes one pass over the bytes with a depth counter and an in-string
 * flag.
 */
#include "platform/JsonBounds.h"

namespace suds {

bool CheckJsonBounds(std::string_view text, size_t maxBytes, int maxDepth, std::string& problem, size_t* offset) {
  if (text.size() > maxBytes) {
    problem = "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    if (offset) *offset = maxBytes;
    return false;
  }
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[[" fails at its third bracket, offset 2.
      if (++depth > maxDepth) {
        problem = "nests arrays and objects more than " + std::to_string(maxDepth) + " deep";
        if (offset) *offset = i;
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers never take depth below zero, which would allow extra nesting later.
      --depth;
    }
  }
  return true;
}

}  // namespace suds
