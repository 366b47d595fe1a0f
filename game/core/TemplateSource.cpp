/*
 * Resolves a resource path to a factory by trying registered factories, then the loader, then the
 * world's prefabs.
 */
#include "core/TemplateSource.h"

#include "platform/Resources.h"
#include "platform/World.h"

namespace suds {

TemplateSource& TemplateSource::Instance() { return World::Current().Singleton<TemplateSource>(); }

void TemplateSource::Register(const std::string& path, TemplateFactory factory) {
  // A later registration replaces the earlier one, but factories Load already handed out are
  // copies and keep making the old template.
  if (TemplateFactory* existing = _registered.Find(path)) {
    *existing = std::move(factory);
    return;
  }
  _registered.Add(path, std::move(factory));
}

TemplateFactory TemplateSource::Load(const std::string& path) const {
  if (const TemplateFactory* found = _registered.Find(path)) return *found;
  // A loader's answer is final: an empty factory from it does not fall through to the prefabs.
  if (_loader) return _loader(path);
  return PrefabFactory(path);
}

TemplateFactory TemplateSource::PrefabFactory(const std::string& path) {
  const Prefab* prefab = Resources::Of(World::Current()).LoadPrefab(path);
  if (!prefab) return {};
  // Prefabs are cached for the run, so the pointer outlives every pool that holds it.
  return [prefab](World& world) { return Resources::Of(world).Instantiate(world, *prefab); };
}

}  // namespace suds
