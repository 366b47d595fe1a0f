#include "shop/Game.h"

#include <map>

#include "analytics/SdkInit.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/ContentCheckShop.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "core/Money.h"
#include "core/TemplateSource.h"
#include "customers/CustomerComponents.h"
#include "customers/VIPComponents.h"
#include "customers/DonationComponents.h"
#include "data/TableBuild.h"
#include "machines/BuyArea.h"
#include "machines/ClothesArea.h"
#include "machines/ClothesCreator.h"
#include "machines/ColourantCreator.h"
#include "machines/DryMachine.h"
#include "machines/Expansion.h"
#include "machines/IroningMachine.h"
#include "machines/MachineCell.h"
#include "machines/PickupArea.h"
#include "machines/TriggerArea.h"
#include "machines/UpgradeMachine.h"
#include "machines/WorkBench.h"
#include "machines/WashingArea.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioDevice.h"
#include "platform/AudioSource.h"
#include "platform/Level.h"
#include "platform/Physics.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Shape.h"
#include "platform/UIControls.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"
#include "presentation/AudioMgr.h"
#include "presentation/CameraFollow.h"
#include "presentation/CreditAnchor.h"
#include "presentation/LookAtCamera.h"
#include "presentation/SoundManager.h"
#include "presentation/UpgradePanel.h"
#include "printing/PrintingComponents.h"
#include "staff/PorterComponents.h"
#include "shop/TableCellCheck.h"

namespace suds {

namespace fs = std::filesystem;

namespace {

fs::path ContentFolderOf(const fs::path& given) {
  GameSettings probe;
  probe.ContentFolder = given;
  return probe.ResolvedContentFolder();
}

// Clips by path, made once each so that every field naming one shares it.
struct ClipCache {
  std::map<std::string, AudioClipPtr, std::less<>> clips;
};

// Makes `world` find clips through `resources` (placed clip fields are read through the world).
void BindClips(World& world, Resources& resources) {
  resources.SetClipDurationReader([](const fs::path& file) { return AudioClip::ReadWavDuration(file.string()); });
  auto cache = std::make_shared<ClipCache>();
  world.Singleton<AudioOutput>().SetClipFinder([&resources, cache](const std::string& path) -> AudioClipPtr {
    if (auto it = cache->clips.find(path); it != cache->clips.end()) return it->second;
    const AudioClipResource* r = resources.LoadClip(path);
    if (!r) return nullptr;
    auto clip = std::make_shared<const AudioClip>(AudioClip{fs::path(path).filename().string(), path, r->duration});
    cache->clips.emplace(path, clip);
    return clip;
  });
}

// The machine root the placed game manager names, found among objects not yet awake.
const GameObject* MachineRootOf(const std::vector<GameObject*>& tops) {
  for (const GameObject* top : tops)
    if (const GameMgr* mgr = top->GetComponentInChildren<GameMgr>(true)) return mgr->_MachineRoot.Get();
  return nullptr;
}

// Builds the level unseen in a scratch world (nothing wakes, no save is touched) and compares
// its placed machines with the tables.
void CheckLevelAgainstTables(Resources& resources, const GameTables& tables, const std::string& level,
                             ContentReport& report, ShopChecks checks) {
  const fs::path file = resources.contentDir() / "levels" / (level + ".json");
  const LevelSource* kept = resources.KeptLevel(file);  // read by the loader's own check just before
  nlohmann::json read;
  std::string why;
  if (!kept && !ReadJsonFile(file, read, why)) return;
  const nlohmann::json& doc = kept ? kept->doc : read;
  if (!doc.contains("objects") || !doc["objects"].is_array()) return;

  std::vector<std::string> problems;  // already reported by the loader's own check
  World* previous = World::CurrentOrNull();
  World scratch;
  if (previous) previous->MakeCurrent();
  World::BuildScope scope(scratch);
  TreeBuilder builder(scratch, resources, problems);
  for (const nlohmann::json& o : doc["objects"]) builder.BuildTop(o, resources.DisplayName(file));
  builder.ResolveReferences();

  ContentFiles files;
  files.machinesTable = resources.DisplayName(resources.contentDir() / "tables" / "Machines.csv");
  files.upgradesTable = resources.DisplayName(resources.contentDir() / "tables" / "Upgrades.csv");
  files.customersTable = resources.DisplayName(resources.contentDir() / "tables" / "Customers.csv");
  files.level = resources.DisplayName(file);
  const std::vector<GameObject*> tops = builder.tops();
  const GameMgr* mgr = nullptr;
  for (const GameObject* top : tops)
    if (!mgr) mgr = top->GetComponentInChildren<GameMgr>(true);
  if (!mgr) {
    report.Error(files.level, "no object carries the GameMgr");
  } else {
    CheckTablesAgainstLevel(tables, MachineRootOf(tops), files, report);
    // The whole shop's rules read the level as placed; they need one that holds together.
    if (!report.HasErrors()) CheckWholeShop({tables, *mgr, resources, files}, report, checks);
  }
  builder.Abandon();
}

// The whole check into `report`; the tables, when they loaded, into `tables`.
void RunContentCheck(Resources& resources, const std::string& level, ContentReport& report,
                     std::shared_ptr<const GameTables>& tables, ShopChecks checks) {
  TableBuildResult built = BuildTables(resources.contentDir() / "tables");
  for (std::string& e : built.errors) report.Error({}, std::move(e));
  CheckTableCells(resources.contentDir() / "tables", report);
  for (std::string& p : CheckContent(resources)) report.Error({}, std::move(p));
  const fs::path levelFile = resources.contentDir() / "levels" / (level + ".json");
  if (!fs::exists(levelFile)) report.Error(resources.DisplayName(levelFile), "no such level");
  if (!built.Ok()) return;
  tables = std::make_shared<const GameTables>(std::move(*built.tables));
  if (!report.HasErrors()) CheckLevelAgainstTables(resources, *tables, level, report, checks);
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& r) {
  if (!r.Has(Collider::kTypeName)) RegisterPlatformComponents(r);
  // The runtime's presentation pieces.
  r.AddOnce<Shape>();
  r.AddOnce<Animator>();
  r.AddOnce<AudioSource>();
  r.AddOnce<Canvas>();
  r.AddOnce<Text>();
  r.AddOnce<Image>();
  r.AddOnce<ScrollRect>();
  r.AddOnce<Button>();
  r.AddOnce<Toggle>();
  r.AddOnce<ToggleGroup>();
  // The game's own.
  r.AddOnce<GameMgr>();
  r.AddOnce<PlayerController>();
  r.AddOnce<CarryItem>();
  r.AddOnce<Clothes>();
  r.AddOnce<Cloth>();
  r.AddOnce<Money>();
  r.AddOnce<MachineCell>();
  r.AddOnce<DryMachine>();
  r.AddOnce<WashingArea>();
  r.AddOnce<ClothesArea>();
  r.AddOnce<ClothesCreator>();
  r.AddOnce<PickupArea>();
  r.AddOnce<BuyArea>();
  r.AddOnce<TriggerArea>();
  r.AddOnce<UpgradeMachine>();
  r.AddOnce<WorkBench>();
  r.AddOnce<ColourantCreator>();
  r.AddOnce<Expansion>();
  r.AddOnce<AudioMgr>();
  r.AddOnce<SoundManager>();
  r.AddOnce<CameraFollow>();
  r.AddOnce<LookAtCamera>();
  r.AddOnce<CreditAnchor>();
  RegisterCustomerComponents(r);
  RegisterBenchComponents(r);
  RegisterUpgradePanelComponents(r);
  RegisterAnalyticsComponents(r);
  RegisterPrintingComponents(r);
  RegisterPorterComponents(r);
  RegisterVIPComponents(r);
  RegisterDonationComponents(r);
}

ContentReport CheckShopContent(const fs::path& contentDir, const std::string& level) {
  World world;  // current while checking, so placed clip fields resolve
  Resources& resources = Resources::Of(world);
  resources.SetContentDir(ContentFolderOf(contentDir));
  RegisterGameComponents(resources.registry());
  BindClips(world, resources);
  ContentReport report;
  std::shared_ptr<const GameTables> tables;
  RunContentCheck(resources, level, report, tables, ShopChecks::All);
  return report;
}

Game::Game(GameOptions options) : _options(std::move(options)), _world(std::make_unique<World>()) {}

Game::~Game() { Shutdown(); }

Resources& Game::resources() { return Resources::Of(*_world); }

void Game::BindResources() {
  // A shared Resources keeps its folder and its cache: setting the folder would empty it.
  if (!_options.sharedResources || !_world->ShareSingleton(_options.sharedResources))
    resources().SetContentDir(ContentFolderOf(_options.contentDir));
  Resources& res = resources();
  RegisterGameComponents(res.registry());
  BindClips(*_world, res);
  // The game manager's pools ask for item and money templates by path.
  TemplateSource::Instance().SetLoader([&res](const std::string& path) -> TemplateFactory {
    const Prefab* prefab = res.LoadPrefab(path);
    if (!prefab) return {};
    return [&res, prefab](World& w) { return res.Instantiate(w, *prefab, nullptr); };
  });
}

bool Game::Start() {
  if (_started) return true;
  _world->MakeCurrent();
  GameSettings& settings = GameSettings::Instance();
  settings.DataFolder = _options.dataDir;
  settings.ContentFolder = ContentFolderOf(_options.contentDir);
  settings.Seed = _options.seed;
  settings.SavesOffTheFrame = _options.savesOffTheFrame;
  settings.Unseen = _options.unseen;
  BindResources();

  std::shared_ptr<const GameTables> tables = _options.checkedTables;
  if (!tables) {
    RunContentCheck(resources(), _options.level, _report, tables, ShopChecks::WithoutWalks);
    if (_report.HasErrors()) {
      Log::Error("the content has errors; the game does not start:\n%s", _report.Text().c_str());
      return false;
    }
  }
  // Warnings stay in report(): the game manager logs each item it skips where it skips it, so
  // logging them here too would say everything twice.
  settings.Tables = tables;  // read and checked once; the game manager uses these
  _tables = tables;

  Navigation& nav = Navigation::Of(*_world);
  // Meshes made for the shipped layouts come with the content; any other is built once and kept.
  nav.UseMeshFiles({settings.ContentFolder / "navmesh", settings.ResolvedDataFolder() / "navmesh"});
  nav.HoldBuilds();  // areas a save opens while the level loads ask for meshes the one below makes moot
  LevelReport level = LoadLevel(*_world, resources(), _options.level);
  if (!level.ok()) {
    for (std::string& p : level.problems) _report.Error({}, std::move(p));
    Log::Error("the level did not load:\n%s", _report.Text().c_str());
    return false;
  }
  // The mesh builds beside the rest of the start; the first path asked for waits for it.
  nav.BuildInBackground(*_world);
  nav.ReleaseBuilds();
  _started = true;
  return true;
}

void Game::Tick() {
  if (!_started || _shutDown) return;
  _world->MakeCurrent();
  _world->Tick(kFrameSeconds);
}

void Game::RunSeconds(float seconds) {
  const int frames = static_cast<int>(seconds / kFrameSeconds + 0.5f);
  for (int i = 0; i < frames; ++i) Tick();
}

void Game::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  if (!_world) return;
  _world->MakeCurrent();
  _world->Shutdown();
}

}  // namespace suds
