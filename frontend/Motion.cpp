/*
 * Works out each frame which extra matrix to draw an object with, and where smoke puffs float,
 * without touching the objects' own transforms. Collect clears the last answers, then gathers from
 * animators, gliding items and shop events; Add multiplies motions that meet on one object, and
 * Find hands the result out. Glides, landings and bounces are remembered between calls, so Collect
 * is meant to run once per frame with that frame's events. The animators must come first, because
 * the bounces read the scale-in targets they record.
 */
#include "frontend/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "core/CarryItem.h"
#include "platform/Animator.h"
#include "platform/World.h"
#include "presentation/SceneOrder.h"

namespace suds {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

glm::mat4 RotateZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 0, 1}); }

// A lift by `height` world units straight up, as a motion in the object's own frame.
glm::mat4 LiftInOwnFrame(const GameObject& object, float height) {
  // The result is applied after the object's world matrix W, and W * inverse(W) * T * W leaves T *
  // W: a lift straight up in the world, however the object is turned or scaled.
  const glm::mat4 world = object.transform().localToWorldMatrix();
  // A determinant near zero means the matrix cannot be inverted.
  if (std::abs(glm::determinant(world)) < 1e-9f) return glm::mat4(1.0f);  // scaled to nothing: nothing to lift
  return glm::inverse(world) * glm::translate(glm::mat4(1.0f), {0, height, 0}) * world;
}

}  // namespace

// [SECTION] Shape of the answers

float MotionMap::HopHeight(float length, float progress) {
  // The parabola 4p(1 - p) is 0 at both ends and 1 halfway. A glide of length 1 has a top of 0.25
  // + 0.35 = 0.6, reached at progress 0.5; from a length of about 2.7 the top stays at 1.2.
  const float p = std::clamp(progress, 0.0f, 1.0f);
  const float top = std::clamp(0.25f + 0.35f * length, 0.25f, 1.2f);  // longer glides arc higher
  return top * 4 * p * (1 - p);
}

float MotionMap::LandSquash(float seconds) {
  if (seconds <= 0 || seconds >= kLandSeconds) return 1;
  const float u = seconds / kLandSeconds;
  // Down to about 0.78 at a third of the way, a little stretch past 1 after, settled at the end.
  return 1 - 0.3f * std::sin(1.5f * kPi * u) * (1 - u);
}

float MotionMap::BounceScale(float seconds) {
  if (seconds <= 0 || seconds >= kBounceSeconds) return 1;
  // The sine makes one and a quarter swings while the squared factor damps it. At u = 0.2, which
  // is 0.12 s, the scale is about 1.14; at u = 0.6 it dips to about 0.96, and it ends at 1.
  const float u = seconds / kBounceSeconds;
  return 1 + 0.22f * std::sin(2.5f * kPi * u) * (1 - u) * (1 - u);
}

// [SECTION] Collecting

void MotionMap::Add(const GameObject* object, const glm::mat4& motion) {
  auto [it, fresh] = _motion.try_emplace(object, motion);
  // The newer motion goes on the right, so it acts on the object's points before the older ones.
  // The order of the Add calls therefore matters.
  if (!fresh) it->second = it->second * motion;
}

const glm::mat4* MotionMap::Find(const GameObject* object) const {
  auto it = _motion.find(object);
  return it == _motion.end() ? nullptr : &it->second;
}

void MotionMap::Collect(World& world, const std::vector<ShopEvent>& events) {
  _motion.clear();
  _puffs.clear();
  const double now = world.time().time;
  CollectAnimators(world, static_cast<float>(now));
  CollectHops(world, now);
  CollectBounces(events, now);
}

// Also refills _scalingIn, which CollectBounces reads later in the same frame.
void MotionMap::CollectAnimators(const World& world, float t) {
  _scalingIn.clear();
  std::vector<Animator*> animators;
  world.ForEachOfClass<Animator>([&animators](Animator& a) { animators.push_back(&a); });
  SortInSceneOrder(animators);  // motions on one object compose, and puffs draw, in this order
  for (const Animator* a : animators) {
    const GameObject* self = a->gameObject();
    // The absolute value turns the sine into hops that touch the ground about every 0.35 s (pi /
    // 9) and rise 0.07 units.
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
        // The quarter offsets start a new puff every half second. At phase 0.5 a puff has risen
        // 0.7, is 0.6 across and has opacity 0.35; it reaches zero opacity as the phase wraps, so
        // its jump back down is not seen.
        const float phase = std::fmod(t * 0.5f + static_cast<float>(i) * 0.25f, 1.0f);
        const float sway = 0.15f * std::sin(kTwoPi * (phase + static_cast<float>(i) * 0.3f));
        _puffs.push_back({base + glm::vec3(sway, phase * 1.4f, 0.1f * static_cast<float>(i - 2)),
                          0.35f + 0.5f * phase, 0.7f * (1 - phase)});
      }
    }
    for (const AnimatorVisual& v : a->visuals()) {
      const GameObject* target = v.target.Get();
      if (!target) continue;
      // Counted from the clip's own start, so a wobble or spin begins at angle 0.
      const float elapsed = t - static_cast<float>(v.startTime);
      if (v.clip == AnimatorVisualClip::Wobble)
        Add(target, RotateZ(6.0f * std::sin(kTwoPi * 4.0f * elapsed)));
      else if (v.clip == AnimatorVisualClip::Spin)
        Add(target, glm::rotate(glm::mat4(1.0f), kTwoPi * 1.5f * elapsed, {0, 1, 0}));
      else if (v.clip == AnimatorVisualClip::ScaleIn)
        _scalingIn.insert(target);
    }
  }
}

void MotionMap::CollectHops(World& world, double now) {
  // _gliding still holds the last frame's items until the swap below, and the difference between
  // the two sets is what has landed. An item that turns inactive in mid-glide also drops out and
  // counts as landed.
  _glidingNow.clear();
  world.tweens().ForEachMove([&](const Tweener::MoveView& m) {
    if (!m.target->GetComponent<CarryItem>() || !m.target->activeInHierarchy()) return;
    _glidingNow.insert(m.target);
    Add(m.target, LiftInOwnFrame(*m.target, HopHeight(m.length, m.progress)));
  });
  // An item that glided last frame and no longer does has landed.
  for (const GameObject* item : _gliding)
    if (!_glidingNow.contains(item)) _landings.push_back({item, now});
  std::swap(_gliding, _glidingNow);
  // The second test drops landings that lie in the future, which happens if the game clock has
  // gone back.
  std::erase_if(_landings, [now](const Landing& l) { return now - l.at >= kLandSeconds || now < l.at; });
  for (const Landing& l : _landings) {
    if (_gliding.contains(l.item)) continue;  // off again on a new glide
    const float y = LandSquash(static_cast<float>(now - l.at));
    // Width and depth each grow by 1 / sqrt(y), so the volume stays the same: y = 0.81 gives 1.11
    // both ways, and 1.11 * 1.11 * 0.81 is about 1. LandSquash stays above 0.7, so the root is of
    // a positive number.
    const float xz = 1 / std::sqrt(y);
    Add(l.item, glm::scale(glm::mat4(1.0f), {xz, y, xz}));  // about the item's base: it sits on the stack
  }
}

void MotionMap::CollectBounces(const std::vector<ShopEvent>& events, double now) {
  for (const ShopEvent& e : events) {
    if (!e.object) continue;
    if (e.kind == ShopEvent::Kind::MachineOpened) {
      const GameObject* model = e.object->Find("Model");
      _bounces.push_back({model ? model : e.object, now});
    } else if (e.kind == ShopEvent::Kind::AreaOpened) {
      if (const GameObject* decor = e.object->Find("Area/Decor"))
        for (const GameObject* piece : decor->children()) _bounces.push_back({piece, now});
    }
  }
  // A target may be destroyed while it bounces; its reference then gives null and the bounce is
  // dropped before it is used below.
  std::erase_if(_bounces, [now](const Bounce& b) { return !b.target.Get() || now - b.start >= kBounceSeconds; });
  for (Bounce& b : _bounces) {
    const GameObject* target = b.target.Get();
    // Moving the start along holds the scale at 1 and keeps the bounce from expiring until the
    // scale-in is over.
    if (_scalingIn.contains(target)) b.start = now;  // the pop follows the scale-in
    const float s = BounceScale(static_cast<float>(now - b.start));
    Add(target, glm::scale(glm::mat4(1.0f), glm::vec3(s)));
  }
}

}  // namespace suds
