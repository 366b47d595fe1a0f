/*
 * Both public functions walk the text from the front through one decoder, which tells how many
 * bytes the sequence at a position spans. The check fails at the first zero; the escaper instead
 * writes that one byte as \xNN and tries again at the next, so valid text after damage is kept.
 */
#include "platform/PrintableText.h"

#include <cstdint>
#include <cstdio>

namespace suds {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 if none starts there.
size_t SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t low = 0, high = 0;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only encode values below 0x80 a second time.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, low = 0x80, high = 0xBF;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must precede the reads below: 0xE2 as the last byte asks for three bytes and would run past
  // the end.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceAt(text, i);
    const auto b = static_cast<uint8_t>(text[i]);
    // ESC (0x1B) is valid one-byte UTF-8, so control characters need their own test; newline and
    // tab are escaped too.
    if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      out += escaped;
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace suds
