#include "machines/MachineCell.h"

#include "data/DataCells.h"
#include "machines/MachineMgr.h"
#include "platform/Fields.h"

namespace suds {

void MachineCell::DeclareFields(FieldList& fields) {
  fields("Id", Id)("_needTip", _needTip);
}

bool MachineCell::OnMessage(const std::string& method) {
  if (method != "OnActive") return false;
  OnActive();
  return true;
}

void MachineCell::Start() {}

void MachineCell::LoadData(const MachineDataCell& data) {
  Name = data.Name.value_or(std::string());
  Price = data.Price;
  UnlockId = data.UnlockId;
  Type = data.Type;
  Maxout = data.Maxout;
  Maxput = data.Maxput;
  Shopper = data.Shopper;
  MaxShopper = data.MaxShopper;
  GroupId = data.GroupId;
  ShopperFrequency = data.ShopperFrequency;
}

void MachineCell::Unlock() { MachineMgr::Instance().ActiveMachine(Id); }
void MachineCell::OnActive() {}
void MachineCell::Init(MachineLockState state) {
  _lockState = state;
  OnInit();
}
void MachineCell::OnMgrStateEvent() {}
Animator* MachineCell::FindAnimator() { return nullptr; }

}  // namespace suds
