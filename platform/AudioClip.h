#pragma once
// AudioClip: one sound as the game knows it: a name, the resource path of its file and its real
// length. Read this first, then AudioDevice.h (where sounds go) and AudioSource.h (what plays them).
//
// Clips are shared read-only (AudioClipPtr). A placed field of clip kind is the clip's resource
// path ("Audio/ButtonClick"), found through the world's AudioOutput (AudioDevice.h) while the
// object is read; a path that names no clip is reported like a broken reference.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/Fields.h"

namespace suds {

struct AudioClip {
  std::string name;      // "CostMoney"; SoundManager finds clips by it
  std::string path;      // resource path
  float duration = 0;    // seconds, the file's real length

  // Length of a PCM WAV file's sound in seconds, read from its header; nullopt when the file is
  // missing or not a well-formed PCM WAV. The file is treated as untrusted: only the header and
  // chunk sizes are read, each checked against the file's size.
  static std::optional<float> ReadWavDuration(const std::string& file);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

template <>
struct FieldTraits<AudioClipPtr> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, AudioClipPtr& v);
};

}  // namespace suds
