// The game's facts table: the shipped one reads whole, and a broken one is refused with the file and the field
// that is wrong, leaving the table the game runs with as it was.
#include "game/state/game_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/source_facts.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

// The shipped file itself, which the broken variants below are cut from.
const std::filesystem::path kFacts = std::filesystem::path(CR_SOURCE_ASSETS) / kGameFactsAsset;

// The counts are asserted before the lists are indexed, so a shorter table ends the test instead
// of reading past its end. Price answers 0 for an index outside the table as well as for the first
// vehicle, so a 0 alone does not show that a vehicle exists.
TEST(GameFacts, TheShippedTableHasTheGamesCircuitsVehiclesAndRacers) {
  const GameFacts& facts = LoadSourceFacts();
  ASSERT_EQ(facts.circuitCount(), 6);
  EXPECT_EQ(facts.circuits[0].scene, "Circuit0");
  EXPECT_EQ(facts.circuits[5].road, "circuits/circuit5.json");
  ASSERT_EQ(facts.vehicleCount(), 5);
  EXPECT_EQ(facts.vehicles[1].name, "SPARROW");
  EXPECT_EQ(facts.Price(0), 0);
  EXPECT_EQ(facts.Price(4), 4500);
  EXPECT_EQ(facts.Price(5), 0) << "past the table";
  EXPECT_EQ(facts.Price(-1), 0);
  EXPECT_EQ(facts.racers.size(), 5u);
  EXPECT_TRUE(facts.sounds[3].vehicle) << facts.sounds[3].name;
}

// Each row makes one text replacement in the good table, so the reported field can be traced to
// that single change.
TEST(GameFacts, ABrokenTableNamesTheFieldAndKeepsTheOneInUse) {
  struct Case {
    const char* from;  // in the shipped table
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"\"price\": 0", "\"price\": 10", "facts.json: vehicles[0].price: must be 0"},
      {"\"price\": 3500", "\"price\": 0", "facts.json: vehicles[3].price: must be above 0"},
      {"\"price\": 2500", "\"price\": 2.5", "facts.json: vehicles[2].price: must be a whole number"},
      {"\"kind\": \"hover\"", "\"kind\": \"boat\"", "facts.json: vehicles[0].kind: must be \"hover\" or \"bike\""},
      {"\"name\": \"COMET\"", "\"name\": \"SPARROW\"", "facts.json: vehicles[2].name: \"SPARROW\" is already"},
      {"\"theme\": \"snow\", ", "", "facts.json: circuits[3].theme: is missing"},
      {"\"name\": \"Red Canyon\"", "\"name\": \"\"", "facts.json: circuits[2].name: must be a text"},
      {"\"scene\": \"Circuit1\"", "\"scene\": \"Circuit1\", \"laps\": 3", "facts.json: circuits[1].laps: is not a field"},
      {"\"color\": \"#2EC4E6\"", "\"color\": \"#2EC4E\"", "facts.json: racers[2].color: must be a colour"},
      {"{\"name\": \"TURBO\", \"color\": \"#F25C9A\"}", "{\"name\": \"TURBO\", \"color\": \"#F25C9A\"},\n"
                                                       "    {\"name\": \"ACE\", \"color\": \"#F25C9A\"}",
       "facts.json: racers: must hold 5 racers"},
      {"\"vehicle\": true}", "\"vehicle\": 1}", "facts.json: sounds[3].vehicle: must be true or false"},
      {"\"sounds\": [", "\"sound\": [", "facts.json: sound: is not a field"},
      {"\"sounds\": [", "\"sounds\": [,", "facts.json"},  // not JSON
  };
  // Loaded before the broken files, so there is a table in use for the failed loads to leave
  // alone.
  const GameFacts& inUse = LoadSourceFacts();
  const std::string good = ReadBytes(kFacts);
  for (const Case& c : cases) {
    std::string text = good;
    // Only the first occurrence is replaced, so the index in the expected error depends on the
    // order of entries in the shipped file.
    const size_t at = text.find(c.from);
    // If the shipped table changes and the text is no longer found, the row stops here instead of
    // loading an unbroken table.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    TempDir dir("cr-facts");
    WriteBytes(dir / "facts.json", text);
    std::string error;
    EXPECT_FALSE(LoadGameFacts(dir / "facts.json", error)) << c.from;
    // A substring match, because the message may begin with the temporary directory and go on past
    // the part given in the row.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(Facts().circuitCount(), 6) << "the table in use stays";
    // The count guards the contents and the address guards the object: references handed out
    // earlier must still refer to the table in use.
    EXPECT_EQ(&Facts(), &inUse);
  }
  std::string error;
  GameFacts empty;
  // All four lists are empty but only circuits is reported, so reading stops at the first fault.
  // Parse takes the file name as given, which allows an exact comparison here.
  EXPECT_FALSE(GameFacts::Parse(R"({"circuits": [], "vehicles": [], "racers": [], "sounds": []})", "facts.json", empty,
                                error));
  EXPECT_EQ(error, "facts.json: circuits: must be a list that is not empty");
  EXPECT_FALSE(LoadGameFacts("/no/such/facts.json", error));
  EXPECT_NE(error.find("/no/such/facts.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace crtest
