#pragma once
// PrintableText: text from a file made safe to print in a message. Valid UTF-8 stays as it is;
// control characters and bytes that are not valid UTF-8 are shown as \xNN, so a hostile file
// cannot put raw invalid bytes (or terminal escapes) into a report or a log.
#include <string>
#include <string_view>

namespace suds {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every control character and every byte outside a valid UTF-8 sequence escaped.
std::string PrintableText(std::string_view text);

}  // namespace suds
