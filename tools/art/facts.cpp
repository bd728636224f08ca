/*
 * Reads the facts file into plain structs, checking each value before it is used. LoadFacts parses
 * the text without exceptions, then walks circuits, racers and vehicles in that order through a
 * Reader, whose checks write the error message and return false. The first problem ends the load,
 * so `error` describes one fault at a time. The caller's Facts are replaced only after the whole
 * file has passed.
 */
#include "tools/art/facts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace art {

namespace {

using Json = nlohmann::json;

// Holds references to the caller's file name and error text, so it must not outlive the LoadFacts
// call that makes it.
struct Reader {
  const std::string& file;
  std::string& error;

  // The constant false lets a caller set the message and leave in one statement, `return
  // Fail(...)`.
  bool Fail(const std::string& path, const std::string& what) {
    error = file + ": " + path + ": " + what;
    return false;
  }
  bool Text(const Json& item, const std::string& path, const char* key, std::string& out) {
    // An item that is not an object gets the end iterator, so it fails with the same message as a
    // missing key.
    const auto it = item.is_object() ? item.find(key) : item.end();
    if (it == item.end() || !it->is_string() || it->get<std::string>().empty())
      return Fail(path + "." + key, "must be a text that is not empty");
    out = it->get<std::string>();
    return true;
  }
  bool Colour(const Json& item, const std::string& path, const char* key, Rgba& out) {
    std::string text;
    if (!Text(item, path, key, text)) return false;
    bool ok = text.size() == 7 && text[0] == '#';
    // Checking every digit first means std::stoul below cannot throw. "#FF8000" passes and becomes
    // 0xFF8000; "#FF80" fails on its length.
    for (size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!ok) return Fail(path + "." + key, "must be a colour \"#RRGGBB\", not \"" + text + "\"");
    out = Hex(static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
    return true;
  }
  bool Coins(const Json& item, const std::string& path, const char* key, int& out) {
    const auto it = item.is_object() ? item.find(key) : item.end();
    // The range is tested as long long before the value is read as int, so a huge number is
    // refused rather than cut down. A price written as 10.0 is a float in JSON and is refused too.
    if (it == item.end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1'000'000'000)
      return Fail(path + "." + key, "must be a whole number of coins from 0");
    out = it->get<int>();
    return true;
  }
  // The returned pointer looks into `doc`, so it is valid only while the document lives.
  const Json* List(const Json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->empty()) {
      Fail(key, "must be a list that is not empty");
      return nullptr;
    }
    return &*it;
  }
};

std::string Capitals(std::string s) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes of non-ASCII letters can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool LoadFacts(const std::string& file, Facts& out, std::string& error) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened shows up here. An empty one passes this test and is rejected
  // by the parse below.
  if (!in) {
    error = file + ": cannot read it";
    return false;
  }
  // The last argument turns exceptions off: broken JSON comes back as a discarded value.
  const Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file + ": not a JSON object";
    return false;
  }
  Reader r{file, error};
  Facts facts;
  const Json* circuits = r.List(doc, "circuits");
  if (!circuits) return false;
  for (size_t i = 0; i < circuits->size(); ++i) {
    const std::string path = "circuits[" + std::to_string(i) + "]";
    CircuitName c;
    if (!r.Text((*circuits)[i], path, "name", c.name) || !r.Text((*circuits)[i], path, "theme", c.theme)) return false;
    const auto theme = std::find(kThemes.begin(), kThemes.end(), c.theme);
    if (theme == kThemes.end())
      return r.Fail(path + ".theme", "no card landscape for \"" + c.theme +
                                         "\" (beach, forest, desert, snow, city or volcano)");
    c.name = Capitals(c.name);
    // The position in kThemes is the landscape number, so "snow" gives 3; reordering that list
    // changes which landscape each card gets.
    c.landscape = static_cast<int>(theme - kThemes.begin());
    facts.circuits.push_back(std::move(c));
  }
  const Json* racers = r.List(doc, "racers");
  if (!racers) return false;
  for (size_t i = 0; i < racers->size(); ++i) {
    const std::string path = "racers[" + std::to_string(i) + "]";
    Racer racer;
    if (!r.Text((*racers)[i], path, "name", racer.name) || !r.Colour((*racers)[i], path, "color", racer.color))
      return false;
    facts.racers.push_back(std::move(racer));
  }
  const Json* vehicles = r.List(doc, "vehicles");
  if (!vehicles) return false;
  for (size_t i = 0; i < vehicles->size(); ++i) {
    const std::string path = "vehicles[" + std::to_string(i) + "]";
    const Json& j = (*vehicles)[i];
    Vehicle v;
    if (!r.Text(j, path, "kind", v.kind) || !r.Text(j, path, "look", v.look) || !r.Colour(j, path, "color", v.color) ||
        !r.Colour(j, path, "accent", v.accent) || !r.Coins(j, path, "price", v.price))
      return false;
    if (v.kind != "hover" && v.kind != "bike") return r.Fail(path + ".kind", "must be \"hover\" or \"bike\"");
    facts.vehicles.push_back(std::move(v));
  }
  out = std::move(facts);
  return true;
}

}  // namespace art
