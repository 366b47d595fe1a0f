#include "machines/OnlineMachine.h"

#include <algorithm>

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
  _Money.clear();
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
  save.DonationCredit += std::max(0, static_cast<int>(earned));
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
  GameMgr* mgr = GameMgr::Current();
  GameObject* root = _moneyRoot.Get() ? _moneyRoot.Get() : gameObject();
  for (int made = 0; Amount > 0; ++made) {
    if (made == MoneyPile::kMaxPerPayment) {
      // Paid out as a collection would pay it, so the credit is neither lost nor counted twice.
      if (PlayerController* player = mgr ? mgr->Player.Get() : nullptr) {
        player->GetMoney(Amount);
        SaveData().DonationCredit -= Amount;
      }
      break;
    }
    GameObject* obj = mgr ? mgr->MoneyPool().Get(root) : nullptr;
    Money* money = obj ? obj->GetComponent<Money>() : nullptr;
    if (!money) {
      // The credit stays in the save record; only its pile is missing until the next start.
      Log::Error("Machine %d (%s): no money object for %d credits; the pile stays short", Id, name().c_str(), Amount);
      if (obj) mgr->MoneyPool().Store(obj);
      break;
    }
    const int a = std::min(Amount, Money::MaxAmount);
    const int n = PileCount();
    const int layer = n / kPerLayer;
    const int row = (n - kPerLayer * layer) / kPerRow;
    const int column = n - kPerLayer * layer - kPerRow * row;
    const float r1 = world().random().Range(-0.05f, 0.05f);
    const float r2 = world().random().Range(-0.05f, 0.05f);
    obj->transform().localPosition = {static_cast<float>(column) * -0.8f + r1, static_cast<float>(layer) * 0.2f,
                                      static_cast<float>(row) * 0.5f + r2};
    obj->transform().SetLocalEulerAngles({0.0f, world().random().Range(-5.0f, 5.0f), 0.0f});
    money->Amount = a;
    _Money.emplace_back(money);
    Amount -= a;
  }
  UpdateProfitTag();
}

std::vector<Money*> OnlineMachine::PileObjects() const {
  std::vector<Money*> out;
  for (const Ref<Money>& ref : _Money)
    if (Money* m = ref.Get()) out.push_back(m);
  return out;
}

// [SECTION] Collection

void OnlineMachine::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (_Money.empty() || _inPop) return;
  _inPop = true;
  StartCoroutine(GiveMoney(GameMgr::MaxInterval / static_cast<float>(PileCount())));
}

Routine OnlineMachine::GiveMoney(float interval) {
  if (!_Money.empty()) AudioMgr::PlayMoneyGet();
  while (!_Money.empty()) {
    const int count = PileCount();
    if (count > kBigPile) {
      for (int i = 0, k = count / kBigPile; i < k; ++i) PopOne();
    } else {
      PopOne();
      if (_Money.empty()) _inPop = false;
    }
    co_await WaitForSeconds(interval);
  }
  // The save waits until the last credits are in the purse and off the credit, so the file never
  // holds them twice or not at all (never longer than a second, should a flight be dropped).
  const double deadline = world().time().time + 1.0;
  co_await WaitUntil([this, deadline] { return _inFlight == 0 || world().time().time >= deadline; });
  SaveData().OnlineMahcineTimeStamp = world().clock().NowUtcSeconds();
  WriteGameSaveData();
}

void OnlineMachine::PopOne() {
  Ref<Money> ref = _Money.back();
  _Money.pop_back();
  Money* money = ref.Get();
  if (!money) return;
  GameMgr* mgr = GameMgr::Current();
  GameObject* obj = money->gameObject();
  obj->SetParent(mgr ? mgr->CanvasCreditRoot.Get() : nullptr, true);
  Ref<OnlineMachine> self(this);
  ++_inFlight;
  world().tweens().LocalMove(obj, glm::vec3(0.0f), kFlySeconds, [self, ref] {
    OnlineMachine* machine = self.Get();
    if (machine) --machine->_inFlight;
    Money* m = ref.Get();
    GameMgr* gm = GameMgr::Current();
    if (!m || !gm) return;
    if (PlayerController* player = gm->Player.Get()) player->GetMoney(m->Amount);
    SaveData().DonationCredit -= m->Amount;
    if (machine) machine->UpdateProfitTag();
    gm->MoneyPool().Store(m->gameObject());
  });
}

}  // namespace suds
