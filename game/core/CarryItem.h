#pragma once
// CarryItem: the record on every item object that moves through the shop (kind, colour,
// thickness), and its two variants with looks of their own: Clothes (dirt overlay, ironed look,
// one of four materials) and Cloth (blue or red printed cloth). Read ObjectPools.h first.
//
// The frontend reads MaterialIndex to choose the material from Materials; game code never draws.
#include <string>
#include <vector>

#include "core/ItemLedger.h"
#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem : public Component {
  SUDS_COMPONENT(CarryItem)
 public:
  float Thickness = 0.15f;              // height added to a stack, world units; set on the template
  CarryType Type = CarryType::Empty;    // set on the template; changed only through SetType
  CarryColor Color = CarryColor::Default;
  ItemExit exit = ItemExit::None;       // where it leaves play: set by DestroyItem, or by a holder
                                        // whose object takes it along (a departing VIP)

  void DeclareFields(FieldList& fields) override;
  // Reports the item's end to the world's ItemLedger (a spare warmed at start-up never entered
  // play: it reports nothing).
  void OnDestroy() override;
  // Back to the values a new copy of its template has (its kind, colour and exit).
  void OnRecycled() override;

  // A pool's copy: `home` is where it waits as a spare once it leaves play (DestroyItem parks it
  // there instead of freeing it). The first call also keeps the copy's values as the template's,
  // so call it on a copy nobody has changed yet. [in] home: null leaves the copy to be freed.
  void KeepAsSpareIn(GameObject* home);
  // Where DestroyItem parks this copy; null when it is freed.
  GameObject* SpareHome() const { return _home.Get(); }
  // A copy built only to wait as a spare in `home` (TemplateCopies::Warm): it enters play when
  // it is first revived.
  void WarmAsSpareIn(GameObject* home);

  // Stores the colour.
  virtual void SetColor(CarryColor color);
  // A plain item's kind comes from its template: nothing changes.
  virtual void SetType(CarryType type);

 private:
  Ref<GameObject> _home;
  bool _kept = false;    // the template values below are known
  bool _warmed = false;  // built as a spare, not yet in play
  CarryType _newType = CarryType::Empty;
  CarryColor _newColor = CarryColor::Default;
};

// The clothes template, shared by CleanClothes, IroningClothes and DirtyClothes.
class Clothes : public CarryItem {
  SUDS_COMPONENT(Clothes)
 public:
  std::vector<std::string> Materials;  // at least four; one is picked for the object's whole life
  Ref<GameObject> _dirtyObj;           // overlay shown on dirty clothes
  Ref<GameObject> _ironingObj;         // look of ironed clothes
  int MaterialIndex = 0;               // worn by both renderers; picked on the first frame

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void OnRecycled() override;

  // Sets the kind, shows the dirt overlay only for DirtyClothes and the ironed look only for
  // IroningClothes, and resets the colour to Default.
  void SetType(CarryType type) override;
  // Clothes keep their colour.
  void SetColor(CarryColor color) override;
};

// Printed cloth: material 0 is the blue look, 1 the red.
class Cloth : public CarryItem {
  SUDS_COMPONENT(Cloth)
 public:
  std::vector<std::string> Materials;
  int MaterialIndex = 0;

  void DeclareFields(FieldList& fields) override;
  void OnRecycled() override;
  // Stores the colour; Red wears material 1, Blue material 0, any other keeps the material.
  void SetColor(CarryColor color) override;
};

}  // namespace suds
