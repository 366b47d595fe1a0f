#pragma once
// TemplateSource: where the game gets a template object by its resource path
// ("Prefab/CarryItem/Clothes", "Prefab/Money"), as a factory that makes one new copy. One per World.
//
// Read first: GameMgr builds its pools from here. A path registered with Register wins (tests
// build small templates in code); then a loader set with SetLoader (tools that bring their own);
// else the world's prefab resources (platform/Resources.h). An unknown path gives an empty factory,
// which callers check.
#include <functional>
#include <string>

#include "core/OrderedMap.h"

namespace suds {

class GameObject;
class World;

// Makes one new copy of a template at the world origin, without a parent. May return null.
using TemplateFactory = std::function<GameObject*(World&)>;

class TemplateSource {
 public:
  using Loader = std::function<TemplateFactory(const std::string& path)>;

  static TemplateSource& Instance();

  void Register(const std::string& path, TemplateFactory factory);
  void SetLoader(Loader loader) { _loader = std::move(loader); }
  // The factory for `path`, or an empty one when nothing provides it.
  TemplateFactory Load(const std::string& path) const;
  // A factory that instantiates the prefab at `path` from the current world's resources.
  static TemplateFactory PrefabFactory(const std::string& path);

 private:
  OrderedMap<std::string, TemplateFactory> _registered;
  Loader _loader;
};

}  // namespace suds
