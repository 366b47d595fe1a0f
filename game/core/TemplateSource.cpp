#include "core/TemplateSource.h"

#include "platform/World.h"

namespace suds {

TemplateSource& TemplateSource::Instance() { return World::Current().Singleton<TemplateSource>(); }

void TemplateSource::Register(const std::string& path, TemplateFactory factory) {
  if (TemplateFactory* existing = _registered.Find(path)) {
    *existing = std::move(factory);
    return;
  }
  _registered.Add(path, std::move(factory));
}

TemplateFactory TemplateSource::Load(const std::string& path) const {
  if (const TemplateFactory* found = _registered.Find(path)) return *found;
  if (_loader) return _loader(path);
  return {};
}

}  // namespace suds
