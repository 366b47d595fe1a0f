#include "machines/OnlineMachine.h"

#include <algorithm>

#include "core/CreditLedger.h"
#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "core/Money.h"
#include "customers/MoneyPile.h"
#include "save/SaveSystem.h"
#include "presentation/AudioMgr.h"
#include "presentation/NumberTool.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr int kPerLayer = 8;
constexpr int kPerRow = 4;

}  // namespace

void OnlineMachine::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_moneyRoot", _moneyRoot)("_ProfitTag", _ProfitTag);
}

void OnlineMachine::OnInit() {
  _inPop = false;
  _Money.Clear();
  if (_lockState == MachineLockState::Active) AddOfflineProfit();
}

void OnlineMachine::AddOfflineProfit() {
  GameSaveData& save = SaveData();
  const int64_t now = world().clock().NowUtcSeconds();
  if (save.OnlineMahcineTimeStamp == 0) {
    save.OnlineMahcineTimeStamp = now;
    save.DonationCredit = 0;
    UpdateProfitTag();
    return;
  }
  // A clock set back earns nothing rather than taking money away; a credit already above the
  // capacity (a smaller Maxput in a newer table) is kept, not cut.
  const double minutes = static_cast<double>(std::max<int64_t>(0, now - save.OnlineMahcineTimeStamp)) / kSecondsPerMinute;
  // In 64 bits: neither the table's Maxput nor the loaded credit is trusted to keep this in range.
  const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(Maxput) - save.DonationCredit);
  // Capped in floating point before truncating, so a stamp from far back cannot overflow.
  const double earned = std::min(static_cast<double>(GameMgr::Config().OnlineMachineProfit) * minutes,
                                 static_cast<double>(room));
  const int added = std::max(0, static_cast<int>(earned));
  save.DonationCredit += added;
  CreditLedger::Instance().paid += added;
  CreatMoney(save.DonationCredit);
}

void OnlineMachine::Unlock() {
  MachineCell::Unlock();
  SaveData().OnlineMahcineTimeStamp = world().clock().NowUtcSeconds();
  UpdateProfitTag();
}

std::string OnlineMachine::ProfitText() const {
  return NumberTool::DoubleToKMB(SaveData().DonationCredit, 3) + "/" + NumberTool::DoubleToKMB(Maxput, 3);
}

void OnlineMachine::UpdateProfitTag() {
  if (Text* tag = _ProfitTag.Get()) tag->SetText(ProfitText());
}

// [SECTION] The pile

void OnlineMachine::CreatMoney(int Amount) {
  MoneyPile::Layout layout;
  layout.root = _moneyRoot.Get() ? _moneyRoot.Get() : gameObject();
  layout.position = [this](int n) {
    const int layer = n / kPerLayer;
    const int row = (n - kPerLayer * layer) / kPerRow;
    const int column = n - kPerLayer * layer - kPerRow * row;
    const float r1 = world().random().Range(-0.05f, 0.05f);
    const float r2 = world().random().Range(-0.05f, 0.05f);
    return glm::vec3{static_cast<float>(column) * -0.8f + r1, static_cast<float>(layer) * 0.2f,
                     static_cast<float>(row) * 0.5f + r2};
  };
  layout.pastCap = [](int credits) {
    // Paid out as a collection would pay it, so the credit is neither lost nor counted twice.
    GameMgr* mgr = GameMgr::Current();
    if (PlayerController* player = mgr ? mgr->Player.Get() : nullptr) {
      player->GetMoney(credits);
      SaveData().DonationCredit -= credits;
    }
  };
  layout.noObject = [this](int credits) {
    // The credit stays in the save record; only its pile is missing until the next start.
    Log::Error("Machine %d (%s): no money object for %d credits; the pile stays short", Id, name().c_str(), credits);
  };
  _Money.Lay(world(), Amount, layout);
  UpdateProfitTag();
}

// [SECTION] Collection

void OnlineMachine::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (_Money.Count() == 0 || _inPop) return;
  _inPop = true;
  StartCoroutine(GiveMoney(GameMgr::MaxInterval / static_cast<float>(PileCount())));
}

Routine OnlineMachine::GiveMoney(float interval) {
  if (_Money.Count() > 0) AudioMgr::PlayMoneyGet();
  while (_Money.Count() > 0) {
    const int count = PileCount();
    if (count > kBigPile) {
      for (int i = 0, k = count / kBigPile; i < k; ++i) PopOne();
    } else {
      PopOne();
      if (_Money.Count() == 0) _inPop = false;
    }
    co_await WaitForSeconds(interval);
  }
  // The save waits until the last credits are in the purse and off the credit, so the file never
  // holds them twice or not at all (never longer than a second, should a flight be dropped).
  const double deadline = world().time().time + 1.0;
  co_await WaitUntil([this, deadline] { return _Money.Settled() || world().time().time >= deadline; });
  SaveData().OnlineMahcineTimeStamp = world().clock().NowUtcSeconds();
  WriteGameSaveData();
}

void OnlineMachine::PopOne() {
  Ref<OnlineMachine> self(this);
  _Money.PopOne(world(), [self](int credits) {
    SaveData().DonationCredit -= credits;
    if (OnlineMachine* machine = self.Get()) machine->UpdateProfitTag();
  });
}

}  // namespace suds
