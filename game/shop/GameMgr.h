#pragma once
// GameMgr: the one scene object that starts the shop and ticks the logic managers. Read the
// start-up order in GameMgr.cpp (Awake, then LoadData) before anything else of the game core.
//
// [SECTION] What it gives the rest of the game
//   Instance()           the world's game manager (the placed one, else one made on demand)
//   Config()             the world's tuning record, set at start-up
//   Player               the player
//   GetCarryItem / StoreCarryItem / MoneyPool   the item pools and the money pool
//   GetCarryPrice        credits one finished item pays (truncated, never rounded)
//   PlayerOperability    while false, touch does not move the player
//   PopTip / CloseTip    the modal bench tip panels; Test* cheats for debug buttons
//   MoveCamera / MoveCameraToMachine   camera flights; the show freezes the player meanwhile
//
// [SECTION] Start-up (Awake, after every other placed object's Awake)
//   pools -> machine list -> Config -> save record -> player -> machines get their rows ->
//   machine registry -> worker manager -> upgrade panel -> customer manager. Each step checks what
//   it needs, logs one line for what is missing or wrong, and goes on.
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "carry/ItemCensus.h"
#include "core/ObjectPools.h"
#include "core/OrderedMap.h"
#include "data/ConfigData.h"
#include "data/Enums.h"
#include "data/TableBuild.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "presentation/CameraFollow.h"

namespace suds {

class PlayerController;
class MachineCell;
class UpgradePanel;
class Porter;

class GameMgr : public Component, public ItemHolder {
  SUDS_COMPONENT(GameMgr)
 public:
  static GameMgr& Instance();
  // The placed (or already made) game manager, or null; never makes one. For readers such as the
  // player, which must not start a whole shop just to ask a question.
  static GameMgr* Current();
  // The current world's tuning record (defaults until start-up has loaded the tables).
  static ConfigData& Config();

  static constexpr float MaxInterval = 0.05f;       // seconds shared out between waiting money piles
  static constexpr float ClothesThickness = 0.15f;  // nominal; stacks use each item's own Thickness

  // [SECTION] Set on the placed object
  Ref<PlayerController> Player;
  Ref<GameObject> CanvasCreditRoot;    // money display point collected piles fly to
  Ref<GameObject> _CustomerStartRoot;  // where customers and donors enter
  Ref<GameObject> _MinivanStartRoot;   // where minivan customers enter
  Ref<GameObject> _MachineRoot;        // parent of every placed machine
  Ref<GameObject> _MoneyRecycle;       // holder of idle money piles
  // Money objects made at start-up, before the first frame: as many as the level's piles hold at
  // their busiest, so steady play never instantiates one. [Limits: >= 0; 0 makes them on demand]
  int MoneyPoolWarm = 0;
  Ref<GameObject> _customerTemplate;   // handed to the customer manager (which does not use it)
  Ref<GameObject> TipPanel_Iron;
  Ref<GameObject> TipPanel_Sew;
  Ref<GameObject> CustomerQueuePos_Clear, CustomerQueuePos_Iron, CustomerQueuePos_Pack, CustomerQueuePos_Sew,
      CustomerQueuePos_BluePrint, CustomerQueuePos_RedPrint, CustomerQueuePos_Shoes, CustomerQueuePos_DryShoes,
      CustomerQueuePos_Bag, CustomerQueuwPos_VIP, MinivanQueuwPos_Sheet;
  Ref<CameraFollow> _cameraFollow;
  Ref<suds::UpgradePanel> UpgradePanel;  // built at start-up, opened by the upgrade desks
  std::vector<Ref<Porter>> PorterList;  // every placed porter and manager, hired or not
  bool PlayerOperability = true;

  // The queue heads by demand kind, in the order the queues are entered; `field` names the
  // placed field, `point` is null where the level places none. Shared with the content check.
  struct QueuePoint {
    CarryType type;
    const char* field;
    GameObject* point;
  };
  std::vector<QueuePoint> QueuePoints() const;

  // [SECTION] Built at start-up
  OrderedMap<CarryType, glm::vec3> CustomerQueuePoses;  // in the order the queues are entered
  std::map<CarryType, ObjectPools> CarryPools;          // one per kind with a template
  ObjectPools& MoneyPool() { return _moneyPool; }
  const std::vector<Ref<MachineCell>>& MachineList() const { return _machineList; }
  const GameTables& Tables() const { return _tables; }
  // The idle items of every item pool.
  void CountHeldItems(ItemCensus& census) override;

  // [SECTION] Hooks
  void DeclareFields(FieldList& fields) override;
  int ExecutionOrder() const override { return 10000; }  // Awake after every placed object's
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Writes the record as the game's end does. The end runs this; so does a page that is being
  // hidden, since a browser may close a hidden tab without running anything more.
  void SaveAsClosing();
  bool OnMessage(const std::string& method) override;

  // [SECTION] Items and prices
  // An item of `type` from its pool, under `parent`. Null (logged) for a kind without a pool.
  GameObject* GetCarryItem(GameObject* parent, CarryType type);
  // The mixed shoe source: with `type` DirtyShoes or WetShoes, kind 1 gives dirty shoes and kind 2
  // wet shoes. Every other combination gives null.
  GameObject* GetCarryItem(GameObject* parent, CarryType type, int kind);
  // Gives `obj` back to the pool of `type` (which need not be the kind it was taken as).
  void StoreCarryItem(GameObject* obj, CarryType type);
  // Credits one finished item of `type` pays: ClothesPrice x the kind's ratio in single
  // precision, truncated toward zero. 0 for every other kind.
  static int GetCarryPrice(CarryType type);

  // [SECTION] Panels, camera and cheats
  void PopTip(MachineType type);
  void CloseTip();
  // Flies the camera to look at `position`, then calls `moveCallBack`. Without a placed camera
  // the callback runs at once (logged), so a caller's sequence still ends.
  void MoveCamera(glm::vec3 position, CameraFollow::MoveCallBack moveCallBack);
  // The show: freeze the player, fly to `position`, hold 1 s, fly back to the player, unfreeze.
  // A show asked for during another one takes over from it; only one return flight follows.
  void MoveCameraToMachine(glm::vec3 position);
  void MoveCameraBack();
  Routine MoveCamreBackIE();
  void OnCameraMoveEnd();
  void TestAddCredits();
  void TestSetTimeScal1();
  void TestSetTimeScal2();
  void TestSetTimeScal5();

 private:
  void BuildPools();
  void CollectMachines();
  void LoadData();
  void LoadTables();
  void LoadMachineRows();
  void InitMachineRegistry();
  void BuildQueuePoses();
  void ShowTipPanels(bool iron, bool sew);

  ObjectPools _moneyPool;
  RoutineHandle _cameraBack;
  std::vector<Ref<MachineCell>> _machineList;
  GameTables _tables;
};

}  // namespace suds
