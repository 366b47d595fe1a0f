#include "frontend/Motion.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

glm::mat4 RotateZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 0, 1}); }

}  // namespace

void MotionMap::Add(const GameObject* object, const glm::mat4& motion) {
  auto [it, fresh] = _motion.try_emplace(object, motion);
  if (!fresh) it->second = it->second * motion;
}

const glm::mat4* MotionMap::Find(const GameObject* object) const {
  auto it = _motion.find(object);
  return it == _motion.end() ? nullptr : &it->second;
}

void MotionMap::Collect(const World& world) {
  _motion.clear();
  _puffs.clear();
  const float t = static_cast<float>(world.time().time);
  std::vector<Animator*> animators;
  world.FindObjectsOfType(animators);
  for (const Animator* a : animators) {
    const GameObject* self = a->gameObject();
    if (a->GetBool("Walk"))
      Add(self, glm::translate(glm::mat4(1.0f), {0, 0.07f * std::abs(std::sin(t * 9.0f)), 0}));
    if (a->GetBool("work") || a->GetBool("Working")) {
      const GameObject* model = self->Find("Model");
      Add(model ? model : self, RotateZ(1.5f * std::sin(t * 14.0f)));
    }
    if (a->GetBool("break")) {
      // Four puffs on a 2 s cycle, each rising and fading.
      const glm::vec3 base = self->transform().position() + glm::vec3(0, 1.8f, 0);
      for (int i = 0; i < 4; ++i) {
        const float phase = std::fmod(t * 0.5f + static_cast<float>(i) * 0.25f, 1.0f);
        const float sway = 0.15f * std::sin(kTwoPi * (phase + static_cast<float>(i) * 0.3f));
        _puffs.push_back({base + glm::vec3(sway, phase * 1.4f, 0.1f * static_cast<float>(i - 2)),
                          0.35f + 0.5f * phase, 0.7f * (1 - phase)});
      }
    }
    for (const AnimatorVisual& v : a->visuals()) {
      const GameObject* target = v.target.Get();
      if (!target) continue;
      const float elapsed = t - static_cast<float>(v.startTime);
      if (v.clip == AnimatorVisualClip::Wobble)
        Add(target, RotateZ(6.0f * std::sin(kTwoPi * 4.0f * elapsed)));
      else if (v.clip == AnimatorVisualClip::Spin)
        Add(target, glm::rotate(glm::mat4(1.0f), kTwoPi * 1.5f * elapsed, {0, 1, 0}));
    }
  }
}

}  // namespace suds
