#include "engine/core/json_text.h"

#include <new>
#include <vector>

#include "engine/core/clip.h"

namespace cr {

namespace {

using Json = nlohmann::json;

// nlohmann's text minus its "[json.exception...] " prefix, cut to a readable length (it may quote input).
std::string Message(const std::exception& e) {
  std::string what = e.what();
  const size_t cut = what.find("] ");
  if (what.rfind("[json.exception", 0) == 0 && cut != std::string::npos) what = what.substr(cut + 2);
  return Clip(what, 240);
}

// Builds the document like the library's own parser, and keeps track of where it is so that an error
// (a number a double cannot hold, a bad token) names its JSON path, and nesting stops at kMaxJsonDepth.
class PathTrackingSax {
 public:
  explicit PathTrackingSax(Json& root) : dom_(root, true) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool key(Json::string_t& k) {
    levels_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    levels_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_array() {
    levels_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    const std::string at = Path(true);
    if (dynamic_cast<const nlohmann::detail::parse_error*>(&e))
      error_ = "malformed JSON at byte " + std::to_string(position) + ": " + Message(e);
    else
      error_ = (at.empty() ? "" : at + ": ") + Message(e);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Level {
    bool array = false;
    size_t values = 0;  // in an array: how many values have begun
    std::string key;    // in an object: the latest key
  };

  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().values;
    return true;
  }
  bool Open(bool array) {
    if (levels_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      error_ = Path(false) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    Value();
    levels_.push_back({array, 0, {}});
    return true;
  }
  // `pending`: the innermost array's next value (the one that failed) rather than its last one.
  std::string Path(bool pending) const {
    std::string out;
    for (size_t i = 0; i < levels_.size(); ++i) {
      const Level& l = levels_[i];
      if (l.array) {
        const bool last = i + 1 == levels_.size();
        const size_t index = last && pending ? l.values : (l.values > 0 ? l.values - 1 : 0);
        out += "[" + std::to_string(index) + "]";
      } else {
        out += (out.empty() ? "" : ".") + Clip(l.key, 60);
      }
      if (out.size() > 400) return Clip(out, 400);
    }
    return out;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Level> levels_;
  std::string error_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& file, std::string& error) {
  const std::string where = Clip(file) + ": ";
  try {
    Json root;
    PathTrackingSax sax(root);
    if (Json::sax_parse(text.begin(), text.end(), &sax)) return root;
    error = where + (sax.error().empty() ? "malformed JSON" : sax.error());
  } catch (const std::bad_alloc&) {
    error = where + "too large to hold in memory";
  } catch (const std::exception& e) {
    error = where + Message(e);
  }
  return std::nullopt;
}

}  // namespace cr
