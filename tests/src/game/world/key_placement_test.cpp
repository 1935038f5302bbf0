/*
 * Checks how keys are placed and doors locked when a level starts, on a three-floor building made
 * from the letter plans below. SetUp builds the scene, play() stores the level, wakes the scene,
 * seeds the generator and runs the frame that places the keys; the tests then read the result from
 * the active spots, the models under them and the door flags. Placement is random, so some tests
 * run many fixed seeds and compare the set of outcomes, while another replays the draws by hand.
 * Tests that need several buildings call TearDown and SetUp themselves between runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/settings.h"
#include "src/common/random_pick.h"
#include "src/common/settings_keys.h"
#include "src/game/level/game_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

/// A small building. Each floor root holds its doors and its key spots, whose paths name doors by letter:
///
///   floor 2: doors A B C, exit X (floorDoor). Spots: "" (empty path), "A", "AB", "AC", "ABC".
///            Cards can be AB (inner B), AC or ABC (inner C).
///   floor 1: doors A B C D E, exit X, special G and a second gameDoor H. Spots: "ABCD", "ABCE", "A",
///            "ABD" (three doors: never a card), "". Cards: ABCD (inner D) or ABCE (inner E).
///   floor 0: doors A B C D E. Spots: "A", "ABC", "ADE", "", "AC". The card is always ABC (the first of
///            the two longest), so the inner door is C and AC can never hold the normal key.
struct FloorPlan {
  // One letter per door, in the order the doors are made under the floor root. X becomes a
  // floorDoor, G and H become gameDoors.
  const char* doors;
  // One string per key spot, its letters being the doors on the path. Tests address spots by their
  // index here, so reordering them changes what those tests check.
  std::vector<const char*> spots;
};

// Indexed by floor number, so floor 0 comes first, the reverse of the description above.
const FloorPlan kPlans[3] = {
    {"ABCDE", {"A", "ABC", "ADE", "", "AC"}},
    {"ABCDEXGH", {"ABCD", "ABCE", "A", "ABD", ""}},
    {"ABCX", {"", "A", "AB", "AC", "ABC"}},
};

// The members are public because the failure cases below change the building from lambdas that
// receive a KeyPlacementTest&, through which protected members would be out of reach even inside a
// derived test.
class KeyPlacementTest : public test::WorldTest {
 public:
  // What SetUp made from one FloorPlan. The pointers do not own anything and are replaced at the
  // next SetUp; spots keep the indices of the plan.
  struct Floor {
    SceneObject* root = nullptr;
    std::map<char, DoorScript*> doors;
    std::vector<KeyScript*> spots;
  };

  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    game = make("Game")->addComponent<GameManager>();
    doorsManager = make("Doors")->addComponent<DoorsManager>();
    keysManager = make("Keys")->addComponent<KeysManager>();
    normalA = model("NormalKeyA");
    normalB = model("NormalKeyB");
    card = model("CardKey");
    keysManager->normalKeyModels = {normalA, normalB};
    keysManager->cardKeyModel = card;
    for (int f = 2; f >= 0; --f) {
      Floor& floor = floors[f];
      // Tests call SetUp repeatedly on the same fixture, so pointers to the previous building must
      // go before new ones are added.
      floor = Floor{};
      floor.root = make("Floor" + std::to_string(f));
      // Doors come before spots because the paths below look them up by letter. The map would
      // quietly insert a null door for a letter that is not in the plan.
      for (const char* d = kPlans[f].doors; *d; ++d) {
        SceneObject* o = make(std::string("Door") + *d, floor.root);
        DoorScript* door = o->addComponent<DoorScript>();
        door->floorDoor = *d == 'X';
        door->gameDoor = *d == 'G' || *d == 'H';
        floor.doors[*d] = door;
      }
      for (const char* path : kPlans[f].spots) {
        // The path goes into the object's name, "SpotABC" or "Spot-" for an empty path, so that
        // pathOf() can read it back.
        KeyScript* spot =
            make(std::string("Spot") + (*path ? path : "-"), floor.root)->addComponent<KeyScript>();
        for (const char* d = path; *d; ++d) spot->pathFromOperatingRoom.emplace_back(floor.doors[*d]);
        floor.spots.push_back(spot);
      }
    }
    doorsManager->floor2 = &floors[2].root->transform();
    doorsManager->floor1 = &floors[1].root->transform();
    doorsManager->floor0 = &floors[0].root->transform();
    keysManager->floor2 = &floors[2].root->transform();
    keysManager->floor1 = &floors[1].root->transform();
    keysManager->floor0 = &floors[0].root->transform();
  }

  /// A key model standing 0.3 m above the spot it is placed at.
  TemplateRef model(const std::string& name) {
    // The 0.3 m offset sits on the template's root, which lets a test see that placement keeps the
    // model's own local position.
    auto t = std::make_shared<Template>();
    t->name = name;
    t->root = std::make_unique<SceneObject>(name);
    t->root->transform().setLocalPosition({0, 0.3f, 0});
    return t;
  }

  /// Wakes the scene at `level` (as stored by the menu) and runs the first frame, which places the keys.
  void play(int level, uint64_t seed) {
    Settings::setInt(keys::kLevel, level);
    wake();
    // Seeding comes after waking, directly before the frame that places the keys, so a draw made
    // while waking could not shift the sequence a test expects.
    Random::seed(seed);
    step();
  }

  /// Name of the model placed under `spot`, "" for none, "many" for more than one.
  static std::string modelUnder(const KeyScript* spot) {
    // Spots are built without children, so whatever is found here was put there by the placement.
    const auto& children = spot->gameObject().children();
    if (children.empty()) return "";
    if (children.size() > 1) return "many";
    return children.front()->name();
  }
  // Cuts off the four letters of "Spot"; an empty path reads as "-", which matches no door letter.
  static std::string pathOf(const KeyScript* spot) { return spot->gameObject().name().substr(4); }

  GameManager* game = nullptr;
  DoorsManager* doorsManager = nullptr;
  KeysManager* keysManager = nullptr;
  TemplateRef normalA, normalB, card;
  Floor floors[3];
};

// Runs each level over 24 seeds. In every run it checks the rules a single placement must keep,
// and after the seeds it checks that the random choices really vary.
TEST_F(KeyPlacementTest, EachLevelLocksItsFloorsInOrderAndLeavesTheOthersAsTheSceneHasThem) {
  struct Case {
    int level;
    bool inPlay[3];  // floors 0, 1, 2
  };
  // Level 1 plays floor 2 alone, level 2 adds floor 1 and level 3 adds floor 0. Level 0 is
  // expected to play all three, just as level 3 does.
  const Case cases[] = {
      {1, {false, false, true}}, {2, {false, true, true}}, {3, {true, true, true}}, {0, {true, true, true}}};
  for (const Case& c : cases) {
    std::set<std::string> cards2, normals2, normals0, normalModels;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(seed));
      // A placement changes spots and doors for good, so each seed needs a new building.
      TearDown();
      SetUp();
      play(c.level, seed);
      ASSERT_EQ(keysManager->keys2.size(), 5u) << "hidden spots stay listed";
      ASSERT_EQ(keysManager->keys0.size(), 5u);
      EXPECT_EQ(keysManager->keys1[3].get(), floors[1].spots[3]);

      for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE("floor " + std::to_string(f));
        Floor& floor = floors[f];
        // A floor in play keeps just the two spots that received a key active; a floor out of play
        // keeps all of them.
        std::vector<KeyScript*> shown;
        for (KeyScript* spot : floor.spots)
          if (spot->gameObject().activeSelf()) shown.push_back(spot);
        if (!c.inPlay[f]) {
          EXPECT_EQ(shown.size(), floor.spots.size()) << "no spot hidden";
          for (KeyScript* spot : floor.spots) EXPECT_EQ(modelUnder(spot), "");
          for (auto& [letter, door] : floor.doors) {
            EXPECT_FALSE(door->locked) << letter;
            EXPECT_FALSE(door->lockedForever) << letter;
          }
          continue;
        }
        ASSERT_EQ(shown.size(), 2u);
        // If the first spot does not hold the card, the second is taken to hold it, and the
        // assertion after this catches the case where neither does.
        KeyScript* cardSpot = modelUnder(shown[0]) == "CardKey" ? shown[0] : shown[1];
        KeyScript* normalSpot = cardSpot == shown[0] ? shown[1] : shown[0];
        ASSERT_EQ(modelUnder(cardSpot), "CardKey");
        const std::string normalModel = modelUnder(normalSpot);
        EXPECT_TRUE(normalModel == "NormalKeyA" || normalModel == "NormalKeyB") << normalModel;
        EXPECT_FLOAT_EQ(cardSpot->gameObject().children().front()->transform().localPosition().y, 0.3f);
        normalModels.insert(normalModel);

        const std::string cardPath = pathOf(cardSpot), normalPath = pathOf(normalSpot);
        // The last door on the card's path is the inner door. With the card at "ABCE" that is E,
        // which the normal key must open before the card can be reached.
        const char inner = cardPath.back();
        // The shortest card path differs by floor: at least two doors on floor 2, four on floor 1
        // and one on floor 0.
        EXPECT_GT(cardPath.size(), f == 2 ? 1u : f == 1 ? 3u : 0u);
        if (f == 0) {
          EXPECT_EQ(cardPath, "ABC") << "always the first of the longest paths";
        }
        // With the card at "AB" the inner door is B, so the normal key may lie at "-", "A" or "AC"
        // but not at "ABC", where it would be shut in behind the door it opens.
        EXPECT_EQ(normalPath.find(inner), std::string::npos) << "the normal key lies outside the inner door";
        EXPECT_TRUE(floor.doors[inner]->locked);
        EXPECT_EQ(floor.doors[inner]->opensMe.get(), normalSpot);

        // The inner door, the exits of floors 2 and 1, and at level 3 the special door (the way out for the
        // floor-0 card key).
        std::set<char> expectLocked{inner};
        // Floor 0 has no X door; its card key opens the special door on floor 1 instead.
        if (f == 2 || f == 1) {
          expectLocked.insert('X');
          EXPECT_EQ(floor.doors['X']->opensMe.get(), cardSpot);
        }
        if (f == 1) {
          DoorScript* special = floor.doors['G'];
          if (c.inPlay[0]) {
            expectLocked.insert('G');
            EXPECT_FALSE(special->lockedForever);
            EXPECT_EQ(special->opensMe.get(), floors[0].spots[1]) << "the floor-0 card key opens it";
          } else {
            // At level 2 floor 1 is played without floor 0, so no key for the special door exists
            // and it is sealed instead of locked. The two flags exclude each other here.
            EXPECT_TRUE(special->lockedForever);
            EXPECT_FALSE(special->locked);
          }
          EXPECT_FALSE(floor.doors['H']->lockedForever) << "only the first gameDoor is special";
        }
        // Compares the lock of every door with the expected set, so a door locked by mistake fails
        // as surely as one left open. G is skipped for lockedForever because its value depends on
        // the level and was checked above.
        for (auto& [letter, door] : floor.doors) {
          EXPECT_EQ(door->locked, expectLocked.count(letter) == 1) << letter;
          if (letter != 'G') {
            EXPECT_FALSE(door->lockedForever) << letter;
          }
        }
        if (f == 2) {
          cards2.insert(cardPath);
          normals2.insert(normalPath);
        }
        if (f == 0) normals0.insert(normalPath);
      }
    }
    SCOPED_TRACE("level " + std::to_string(c.level) + " over all seeds");
    // A single run cannot show that a choice is random; collected over the seeds, each candidate
    // must have turned up at least once.
    EXPECT_EQ(cards2, (std::set<std::string>{"AB", "AC", "ABC"})) << "every card candidate comes up";
    EXPECT_TRUE(normals2.count("-")) << "a spot with an empty path can hold the normal key";
    EXPECT_EQ(normalModels, (std::set<std::string>{"NormalKeyA", "NormalKeyB"}));
    if (c.inPlay[0]) {
      // "ABC" holds the card and "AC" lies behind its inner door C, which leaves these three.
      EXPECT_EQ(normals0, (std::set<std::string>{"A", "ADE", "-"}));
    }
  }
}

// Fixes the order and number of random draws, so that a seed keeps giving the same placement. The
// expected result is worked out from the plans before the scene is built.
TEST_F(KeyPlacementTest, TheEightPicksDrawInTheirOrderFromTheOneGenerator) {
  for (uint64_t seed : {7u, 99u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Replay the draws by hand: card and normal spot and model on floor 2, the same on floor 1, normal spot
    // and model on floor 0.
    Random::seed(seed);
    // A pick draws one value per entry of the list, including entries the filter rejects, so the
    // number of draws depends on the list's length and not on how many candidates qualify.
    auto draw = [](size_t n) {
      std::vector<float> keys(n);
      for (float& k : keys) k = Random::value();
      return keys;
    };
    auto pathLen = [](int f, size_t i) { return std::string(kPlans[f].spots[i]).size(); };
    auto has = [](int f, size_t i, char d) {
      return std::string(kPlans[f].spots[i]).find(d) != std::string::npos;
    };
    size_t expectCard[3], expectNormal[3], expectModel[3];
    // Index of "ABC" in the floor 0 plan. This card spot is fixed and uses no draw, which is why
    // there are eight picks and not nine.
    expectCard[0] = 1;
    // Floors draw from the top down. Floors 2 and 1 take 5 + 5 + 2 values each and floor 0 takes 5
    // + 2, making 31 in all.
    for (int f : {2, 1, 0}) {
      const size_t n = kPlans[f].spots.size();
      if (f > 0) {
        expectCard[f] =
            *pickIndexByKeys(draw(n), [&](size_t i) { return pathLen(f, i) > (f == 2 ? 1u : 3u); });
      }
      // The inner door follows from the card spot just picked, so the card has to be drawn before
      // the normal key.
      const char inner = std::string(kPlans[f].spots[expectCard[f]]).back();
      expectNormal[f] = *pickIndexByKeys(draw(n), [&](size_t i) { return !has(f, i, inner); });
      expectModel[f] = *pickIndexByKeys(draw(2), [](size_t) { return true; });
    }
    // The value after the last pick. If the placement drew once more or once less, the generator
    // would stand elsewhere and the comparison at the end would fail.
    const float next = Random::value();

    TearDown();
    SetUp();
    play(3, seed);
    for (int f : {2, 1, 0}) {
      SCOPED_TRACE("floor " + std::to_string(f));
      EXPECT_EQ(modelUnder(floors[f].spots[expectCard[f]]), "CardKey");
      EXPECT_EQ(modelUnder(floors[f].spots[expectNormal[f]]),
                expectModel[f] == 0 ? "NormalKeyA" : "NormalKeyB");
    }
    EXPECT_EQ(Random::value(), next) << "no other draws";
  }
}

// Compares the listed choices with a table worked out by hand, then compares the pairs that
// actually get placed with the same table. Set equality works both ways: a missing pair and an
// extra one both fail.
TEST_F(KeyPlacementTest, TheChoicesListEveryPairThePlacementCanDrawAndNoOther) {
  // Card and normal spot per floor, by their paths ("-" for the empty one).
  auto choices = [&](int f) {
    std::set<std::string> pairs;
    // The normal spots depend on the card, whose last door they must avoid. The card's own spot
    // drops out by the same rule, since its path contains that door.
    for (KeyScript* card : keysManager->cardSpotChoices(f))
      for (KeyScript* normal : keysManager->normalSpotChoices(f, *card))
        pairs.insert(pathOf(card) + "/" + pathOf(normal));
    return pairs;
  };
  // Waking fills the registries but no frame has run yet, so the choices are read from a building
  // without any keys placed.
  wake();
  // On floor 1 a card at "ABCD" has inner door D, which rules out "ABD" and leaves three normal
  // spots. A card at "ABCE" rules out no other spot and leaves four.
  const std::set<std::string> expected[3] = {
      {"ABC/A", "ABC/ADE", "ABC/-"},
      {"ABCD/ABCE", "ABCD/A", "ABCD/-", "ABCE/ABCD", "ABCE/A", "ABCE/ABD", "ABCE/-"},
      {"AB/-", "AB/A", "AB/AC", "AC/-", "AC/A", "AC/AB", "ABC/-", "ABC/A", "ABC/AB"}};
  for (int f = 0; f < 3; ++f) EXPECT_EQ(choices(f), expected[f]) << "floor " << f;

  std::set<std::string> placed[3];
  // Floor 2 has nine pairs, the most of the three floors, so it needs many seeds before each has
  // come up. The seeds are fixed, which makes the outcome the same on every run.
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    TearDown();
    SetUp();
    play(3, seed);
    for (int f = 0; f < 3; ++f) {
      std::string card, normal;
      // Exactly two spots are active after a placement; the conditional picks which string
      // receives the path, the card's or the normal key's.
      for (KeyScript* spot : floors[f].spots)
        if (spot->gameObject().activeSelf()) (modelUnder(spot) == "CardKey" ? card : normal) = pathOf(spot);
      placed[f].insert(card + "/" + normal);
    }
  }
  for (int f = 0; f < 3; ++f) EXPECT_EQ(placed[f], expected[f]) << "floor " << f << ": each pair comes up";
}

// Each case spoils the level data in one way before the scene wakes. A floor that fails must be
// left untouched as a whole, with one error, while floors that do not depend on it are still
// placed.
TEST_F(KeyPlacementTest, AFloorWhoseLevelDataFailsIsLeftUnlockedWithOneErrorNamingIt) {
  struct Case {
    const char* name;
    std::function<void(KeyPlacementTest&)> spoil;
    bool placed[3];  // floors 0, 1, 2
    // The expected error lines in the order they are logged, which follows the floors from 2 down
    // to 0.
    std::vector<std::string> errors;
  };
  const std::string tail = "; the floor stays unlocked";
  const Case cases[] = {
      {"floor 2 has no path of two doors",
       [](KeyPlacementTest& t) {
         // Cuts "AB", "AC" and "ABC" down to their first door, so no path on the floor is long
         // enough for the card.
         for (int i : {2, 3, 4}) t.floors[2].spots[i]->pathFromOperatingRoom.resize(1);
       },
       {true, true, false},
       {"Key placement, floor 2: no key spot whose path holds more than 1 door" + tail}},
      {"floor 2 has no exit door",
       [](KeyPlacementTest& t) { t.floors[2].doors['X']->floorDoor = false; },
       {true, true, false},
       {"Key placement, floor 2: no door with floorDoor set" + tail}},
      {"floor 1 has no special door, which floor 0 needs too",
       [](KeyPlacementTest& t) {
         // Both flags have to go: with G alone cleared, H would become the first gameDoor and take
         // over as the special door.
         t.floors[1].doors['G']->gameDoor = false;
         t.floors[1].doors['H']->gameDoor = false;
       },
       {false, false, true},
       {"Key placement, floor 1: no door with gameDoor set" + tail,
        "Key placement, floor 0: no door with gameDoor set on floor 1" + tail}},
      {"every floor-0 spot lies behind its inner door",
       [](KeyPlacementTest& t) {
         // Every path now contains C. Spot 1 gets the longer path A, C, so it still holds the card
         // with C as inner door, and no spot is left for the normal key.
         for (KeyScript* spot : t.floors[0].spots) spot->pathFromOperatingRoom = {t.floors[0].doors['C']};
         t.floors[0].spots[1]->pathFromOperatingRoom = {t.floors[0].doors['A'], t.floors[0].doors['C']};
       },
       {false, true, true},
       {"Key placement, floor 0: no key spot whose path leaves out the inner door \"DoorC\"" + tail}},
      {"floor 0 has no doors on any path",
       [](KeyPlacementTest& t) {
         for (KeyScript* spot : t.floors[0].spots) spot->pathFromOperatingRoom.clear();
       },
       {false, true, true},
       {"Key placement, floor 0: no key spot with a door on its path" + tail}},
      {"no normal key models",
       [](KeyPlacementTest& t) { t.keysManager->normalKeyModels.clear(); },
       {false, false, false},
       {"Key placement, floor 2: no normal key models" + tail,
        "Key placement, floor 1: no normal key models" + tail,
        "Key placement, floor 0: no normal key models" + tail}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.spoil(*this);
    // Starts after the building is made and ends with the loop pass, so it records the messages of
    // this case's run alone.
    LogCapture log;
    play(3, 5);
    std::vector<std::string> errors;
    for (const LogLine& line : log.lines)
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, c.errors);
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE("floor " + std::to_string(f));
      int shown = 0, models = 0, locked = 0;
      for (KeyScript* spot : floors[f].spots) {
        // Adds the flag as 0 or 1, so the sums count active spots, spots with a model and locked
        // doors.
        shown += spot->gameObject().activeSelf();
        models += !modelUnder(spot).empty();
      }
      for (auto& [letter, door] : floors[f].doors) locked += door->locked;
      if (c.placed[f]) {
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(models, 2);
        // The exact doors are checked in the level test; here it is enough that a placed floor has
        // locked something.
        EXPECT_GE(locked, 1);
      } else {
        EXPECT_EQ(shown, static_cast<int>(floors[f].spots.size()));
        EXPECT_EQ(models, 0);
        // A failed floor 1 may still have its special door locked if floor 0 was placed, because
        // that lock belongs to floor 0's card key.
        if (f != 1 || !c.placed[0]) {
          EXPECT_EQ(locked, 0);
        }
      }
    }
    // Level 3 plays floor 0, so the special door is never sealed: it is locked with floor 0's card key, or
    // left open with the rest of floor 0 when that floor fails.
    const DoorScript* special = floors[1].doors['G'];
    EXPECT_FALSE(special->lockedForever);
    EXPECT_EQ(special->locked, c.placed[0]);
  }
}

// Compares the floor 2 lists with an order written out by hand. No frame is run, so no spot is
// hidden or given a model.
TEST_F(KeyPlacementTest, RegistriesTakeActiveObjectsOfEachFloorRootInDepthFirstOrderOnce) {
  // Floor 2 gets a door and a key on its root, a nested pair and an inactive branch; a door outside every
  // floor is not listed.
  SceneObject* root = floors[2].root;
  // Components on the root itself count too and come first, ahead of anything below it.
  DoorScript* onRoot = root->addComponent<DoorScript>();
  KeyScript* keyOnRoot = root->addComponent<KeyScript>();
  // Made after the doors and spots of SetUp, so this branch is walked last among the active ones.
  // Wing holds nothing itself but must be passed through.
  SceneObject* wing = make("Wing", root);
  SceneObject* room = make("Room", wing);
  DoorScript* nested = room->addComponent<DoorScript>();
  KeyScript* nestedKey = make("Drawer", room)->addComponent<KeyScript>();
  SceneObject* shut = make("Shut", root);
  make("ShutDoor", shut)->addComponent<DoorScript>();
  make("ShutKey", shut)->addComponent<KeyScript>();
  // Switching off the parent is enough to leave out the door and the key below it, although their
  // own objects were not switched off.
  shut->setActive(false);
  make("Outside")->addComponent<DoorScript>();

  wake();
  std::vector<DoorScript*> doors{onRoot};
  for (char d : std::string("ABCX")) doors.push_back(floors[2].doors[d]);
  doors.push_back(nested);
  std::vector<KeyScript*> keysList{keyOnRoot};
  for (KeyScript* k : floors[2].spots) keysList.push_back(k);
  keysList.push_back(nestedKey);

  // Reads the registry anew at each call, so the same comparison can be made before and after the
  // branch is switched on.
  auto doorsNow = [&] {
    std::vector<DoorScript*> out;
    for (const auto& r : doorsManager->doors2) out.push_back(r.get());
    return out;
  };
  auto keysNow = [&] {
    std::vector<KeyScript*> out;
    for (const auto& r : keysManager->keys2) out.push_back(r.get());
    return out;
  };
  EXPECT_EQ(doorsNow(), doors);
  EXPECT_EQ(keysNow(), keysList);
  // The counts match the plans, 8 and 5 doors, so the door outside every floor has not slipped
  // into another list.
  EXPECT_EQ(doorsManager->doors1.size(), 8u);
  EXPECT_EQ(doorsManager->doors0.size(), 5u);
  // The branch would qualify now, so unchanged lists show that activation does not start a new
  // collection.
  shut->setActive(true);
  EXPECT_EQ(doorsNow(), doors) << "collected once";
  EXPECT_EQ(keysNow(), keysList);
}

}  // namespace
}  // namespace nw::game
