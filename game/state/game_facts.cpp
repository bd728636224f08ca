/*
 * Reads the facts table from JSON, checks it strictly and makes it the table the program runs
 * with. LoadGameFacts passes the file's text to GameFacts::Parse, which fills a local table
 * through a Reader and hands it over after the last check. Reader methods return false once they
 * have set the error text, and the && chains stop there, so the first fault met is the one
 * reported. LoadGameFacts and Facts() share one table held inside Installed().
 */
#include "game/state/game_facts.h"

#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "game/state/save_keys.h"

namespace {

using Json = nlohmann::json;

// A static inside the function is built on the first call, so it exists even if another file's
// static initialiser asks for it.
GameFacts& Installed() {
  static GameFacts table;
  return table;
}

// One field reader per list: each knows the file and the json path of the item it reads, and the first fault
// it meets becomes the error.
class Reader {
 public:
  Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

  // The false result lets a caller fail in one statement. With path "vehicles[2].price" and what
  // "is missing", the error ends in "vehicles[2].price: is missing".
  bool Fail(const std::string& path, const std::string& what) {
    error_ = file_ + ": " + path + ": " + what;
    return false;
  }

  // The fields of an item must be these; a name outside them is most likely a typing slip.
  bool OnlyFields(const Json& item, const std::string& path, std::initializer_list<std::string_view> known) {
    // An empty path stands for the document's root, which has no name of its own to report.
    if (!item.is_object()) return Fail(path.empty() ? "(the file)" : path, "must be an object");
    for (const auto& [key, value] : item.items()) {
      bool found = false;
      for (std::string_view k : known) found = found || k == key;
      if (!found) return Fail(path.empty() ? key : path + "." + key, "is not a field of the table");
    }
    return true;
  }

  bool Text(const Json& item, const std::string& path, const char* key, std::string& out) {
    const auto it = item.find(key);
    if (it == item.end()) return Fail(path + "." + key, "is missing");
    if (!it->is_string() || it->get<std::string>().empty()) return Fail(path + "." + key, "must be a text that is not empty");
    out = it->get<std::string>();
    return true;
  }

  bool Colour(const Json& item, const std::string& path, const char* key, std::string& out) {
    if (!Text(item, path, key, out)) return false;
    // The size is tested first, so out[0] is never read from a wrong-sized text: "#E8453C" passes,
    // "#FFF" stops at size 4.
    bool ok = out.size() == 7 && out[0] == '#';
    // The cast matters because isxdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    for (size_t i = 1; ok && i < out.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(out[i])) != 0;
    return ok || Fail(path + "." + key, "must be a colour \"#RRGGBB\", not \"" + out + "\"");
  }

  bool Coins(const Json& item, const std::string& path, const char* key, int32_t& out) {
    const auto it = item.find(key);
    if (it == item.end()) return Fail(path + "." + key, "is missing");
    // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of
    // wrapping. A price written 5.0 is a floating-point number in JSON terms and is refused too.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > INT32_MAX)
      return Fail(path + "." + key, "must be a whole number of coins from 0");
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
  }

  bool Flag(const Json& item, const std::string& path, const char* key, bool& out) {
    const auto it = item.find(key);
    // An absent flag is no fault: out keeps the default its struct gave it.
    if (it == item.end()) return true;
    if (!it->is_boolean()) return Fail(path + "." + key, "must be true or false");
    out = it->get<bool>();
    return true;
  }

  // The list `key` of the document, not empty, each item read by `one`, names unique.
  template <class T, class Read>
  bool List(const Json& doc, const char* key, std::vector<T>& out, Read one) {
    // T needs a `name` member. Items read before a fault stay in out, so the caller must drop the
    // list when this returns false.
    const auto it = doc.find(key);
    if (it == doc.end()) return Fail(key, "is missing");
    if (!it->is_array() || it->empty()) return Fail(key, "must be a list that is not empty");
    std::set<std::string> names;
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
      T item;
      if (!one((*it)[i], path, item)) return false;
      // insert reports false in `second` for a name already held. The comparison is exact, so
      // names differing only in case both pass.
      if (!names.insert(item.name).second) return Fail(path + ".name", "\"" + item.name + "\" is already in the list");
      out.push_back(std::move(item));
    }
    return true;
  }

 private:
  // Both are references, so the file name and the error string must outlive the reader.
  const std::string& file_;
  std::string& error_;
};

}  // namespace

int32_t GameFacts::Price(int32_t index) const {
  // A 0 result is ambiguous: it is vehicle 0's true price as well as the answer for a bad index.
  return index >= 0 && index < vehicleCount() ? vehicles[static_cast<size_t>(index)].price : 0;
}

bool GameFacts::Parse(std::string_view text, const std::string& file, GameFacts& out, std::string& error) {
  std::optional<Json> doc = cr::ParseJson(text, file, error);
  if (!doc) return false;
  Reader r(file, error);
  if (!r.OnlyFields(*doc, "", {"circuits", "vehicles", "racers", "sounds"})) return false;
  GameFacts facts;
  const bool read =
      r.List(*doc, "circuits", facts.circuits,
             [&](const Json& j, const std::string& p, CircuitFacts& c) {
               // The unknown-field check goes first, so a misspelt "nmae" is reported under that
               // spelling and not as a missing "name".
               return r.OnlyFields(j, p, {"name", "theme", "scene", "road"}) && r.Text(j, p, "name", c.name) &&
                      r.Text(j, p, "theme", c.theme) && r.Text(j, p, "scene", c.scene) && r.Text(j, p, "road", c.road);
             }) &&
      r.List(*doc, "vehicles", facts.vehicles,
             [&](const Json& j, const std::string& p, VehicleFacts& v) {
               if (!r.OnlyFields(j, p, {"name", "kind", "price", "look", "color", "accent", "model"}) ||
                   !r.Text(j, p, "name", v.name) || !r.Text(j, p, "kind", v.kind) || !r.Coins(j, p, "price", v.price) ||
                   !r.Text(j, p, "look", v.look) || !r.Colour(j, p, "color", v.color) ||
                   !r.Colour(j, p, "accent", v.accent) || !r.Text(j, p, "model", v.model))
                 return false;
               // Checked after the fields are read, since Text accepts any text that is not empty.
               if (v.kind != "hover" && v.kind != "bike") return r.Fail(p + ".kind", "must be \"hover\" or \"bike\"");
               return true;
             }) &&
      r.List(*doc, "racers", facts.racers,
             [&](const Json& j, const std::string& p, RacerFacts& racer) {
               return r.OnlyFields(j, p, {"name", "color"}) && r.Text(j, p, "name", racer.name) &&
                      r.Colour(j, p, "color", racer.color);
             }) &&
      r.List(*doc, "sounds", facts.sounds, [&](const Json& j, const std::string& p, SoundFacts& s) {
        return r.OnlyFields(j, p, {"name", "vehicle"}) && r.Text(j, p, "name", s.name) && r.Flag(j, p, "vehicle", s.vehicle);
      });
  // Past this point each list holds at least one item, because List refuses an empty one, so
  // vehicles[0] exists.
  if (!read) return false;
  // Vehicle 0 is the one every player has; a price on it could never be paid, and a free later one would be
  // sold for nothing.
  if (facts.vehicles[0].price != 0) return r.Fail("vehicles[0].price", "must be 0: the first vehicle is never locked");
  for (size_t i = 1; i < facts.vehicles.size(); ++i)
    if (facts.vehicles[i].price == 0)
      return r.Fail("vehicles[" + std::to_string(i) + "].price", "must be above 0: only the first vehicle is free");
  // The race is built for the player and four opponents: its grid, its lists and its points keys.
  if (facts.racers.size() != static_cast<size_t>(keys::kRacerCount))
    return r.Fail("racers", "must hold " + std::to_string(keys::kRacerCount) +
                                " racers, the player and the four opponents; has " + std::to_string(facts.racers.size()));
  // The only write to out, so a failed parse leaves the caller's table untouched.
  out = std::move(facts);
  return true;
}

bool LoadGameFacts(const std::filesystem::path& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = cr::ReadTextFile(file, why);
  if (!text) {
    error = file.string() + ": " + why;
    return false;
  }
  GameFacts facts;
  if (!GameFacts::Parse(*text, file.string(), facts, error)) return false;
  // The move replaces the contents of the same object: a reference from Facts() stays valid and
  // sees the new table, but pointers to items of the old lists do not survive.
  Installed() = std::move(facts);
  return true;
}

const GameFacts& Facts() { return Installed(); }
