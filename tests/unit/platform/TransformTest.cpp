// Transforms: world values kept between calls must follow every change above or at the object.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/World.h"

namespace suds {
namespace {

// The world values by walking the parents afresh, with the arithmetic the kept ones use.
glm::vec3 WalkedPosition(const Transform& t) {
  const Transform* p = t.parent();
  return p ? p->TransformPoint(t.localPosition) : t.localPosition.value();
}
glm::quat WalkedRotation(const Transform& t) {
  const Transform* p = t.parent();
  // The parent's rotation goes on the left, since quaternion products depend on order: the local
  // turn applies first, then those above it.
  return p ? WalkedRotation(*p) * t.localRotation : t.localRotation.value();
}
glm::vec3 WalkedScale(const Transform& t) {
  const Transform* p = t.parent();
  // Scales multiply axis by axis and ignore rotation: a grandparent scaled {2, 1, 0.5} gives the
  // child {2, 1, 0.5} even though the holder between them is turned a quarter round.
  return p ? WalkedScale(*p) * t.localScale : t.localScale.value();
}

TEST(TransformTest, KeptWorldValuesFollowEveryChange) {
  struct Chain {
    GameObject *grand, *holder, *child, *other;
  };
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing;
    // the objects they change arrive through the Chain.
    void (*change)(Chain&);
  };
  const Case cases[] = {
      {"grandparent moved", [](Chain& c) { c.grand->transform().localPosition = {3, 0, -2}; }},
      {"grandparent turned",
       [](Chain& c) { c.grand->transform().localRotation = glm::angleAxis(0.7f, glm::vec3(0, 1, 0)); }},
      {"grandparent scaled", [](Chain& c) { c.grand->transform().localScale = {2, 1, 0.5f}; }},
      {"holder moved by +=", [](Chain& c) { c.holder->transform().localPosition += {0, 1, 0}; }},
      {"child set in world space", [](Chain& c) { c.child->transform().SetPosition({-4, 2, 9}); }},
      {"child re-parented as it lies", [](Chain& c) { c.child->SetParent(c.other, false); }},
      {"holder re-parented in place", [](Chain& c) { c.holder->SetParent(c.other, true); }},
      {"holder moved to the root", [](Chain& c) { c.holder->SetParent(nullptr, false); }},
  };
  for (const Case& k : cases) {
    World world;
    Chain c{};
    c.grand = world.CreateObject("grand");
    c.holder = world.CreateObject("holder", c.grand);
    c.child = world.CreateObject("child", c.holder);
    c.other = world.CreateObject("other");
    c.grand->transform().localPosition = {1, 0, 1};
    c.holder->transform().localPosition = {0, 0, 2};
    // With this quarter turn the child's local x points along world -z, so it starts at about {1,
    // 0.5, 2}: the holder's {1, 0, 3}, raised by 0.5 and less 1 in z.
    c.holder->transform().localRotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    c.child->transform().localPosition = {1, 0.5f, 0};
    c.other->transform().localPosition = {-6, 0, 0};
    c.other->transform().localScale = {1, 3, 1};
    const Transform& t = c.child->transform();
    (void)t.position(), (void)t.rotation(), (void)t.lossyScale();  // kept from here on
    // The change must come after the reads above: with nothing kept yet, a missed update could not
    // show.
    k.change(c);
    EXPECT_EQ(t.position(), WalkedPosition(t)) << k.what;
    EXPECT_EQ(t.rotation(), WalkedRotation(t)) << k.what;
    EXPECT_EQ(t.lossyScale(), WalkedScale(t)) << k.what;
  }
}

}  // namespace
}  // namespace suds
