// The UI half of the driver: clicks, presses and releases go through the scene's real pointer event path.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/clip.h"
#include "engine/core/number_text.h"
#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"

namespace cr {

namespace {

// The driver's own pointer ids, well away from mouse (0) and touch fingers.
constexpr int kClickPointer = 900;
// The first id given to a held element; further ones count up from here, so they never meet the
// click pointer.
constexpr int kFirstPressPointer = 901;

// Compares as text first, then as numbers, so a script's "2.0" matches a bound argument that reads
// "2". If either side is not a number, only equal text matches.
bool SameArg(const HandlerArg& bound, const std::string& wanted) {
  std::string text = ArgToString(bound);
  if (text == wanted) return true;
  constexpr double kMax = std::numeric_limits<double>::max();
  double a = 0, b = 0;
  return ParseNumber(text, -kMax, kMax, a) && ParseNumber(wanted, -kMax, kMax, b) && a == b;
}

// The handler may be given bare or as component.handler. A null `arg` accepts whatever argument is
// bound, while a pointer to an empty string is still compared.
bool BindingMatches(const HandlerBinding& b, const std::string& handler, const std::string* arg) {
  if (b.handler != handler && b.component + "." + b.handler != handler) return false;
  return !arg || SameArg(b.arg, *arg);
}

bool ListMatches(const HandlerList& list, const std::string& handler, const std::string* arg) {
  for (const auto& b : list.bindings)
    if (BindingMatches(b, handler, arg)) return true;
  return false;
}

// Several bindings are joined with "+", each followed by its argument in brackets when it has one.
// A list without bindings still gets a name, so that it shows up in failure messages.
std::string Describe(const HandlerList& list) {
  std::string out;
  for (const auto& b : list.bindings) {
    if (!out.empty()) out += "+";
    out += b.Describe();
    if (!std::holds_alternative<std::monostate>(b.arg)) out += "(" + ArgToString(b.arg) + ")";
  }
  return out.empty() ? "(code listener)" : out;
}

EventSystem* Events(ScriptRunner& d) {
  Scene* s = d.runtime().activeScene();
  return s ? &s->Service<EventSystem>() : nullptr;
}

std::string ClickableList(ScriptRunner& d) {
  EventSystem* ev = Events(d);
  std::string out;
  if (ev)
    for (const auto& t : ev->ClickTargets())
      if (Button* b = t.button.Get()) out += (out.empty() ? "" : ", ") + Describe(b->onClick);
  return out.empty() ? "nothing is clickable" : "clickable: " + out;
}

// The button to click and where, or why there is none.
struct Found {
  // Null when nothing can be clicked; `why` then holds the reason, unless the search was told not
  // to explain.
  Button* button = nullptr;
  Vector2 centre;
  std::string why;
};

// Whether a live, interactable button calls the handler at all: what a wait asks every frame, before the walk
// of the canvases that finds where the button is and whether it is covered.
bool AnyLiveButtonCalls(ScriptRunner& d, const std::string& handler) {
  // This may say yes for a button that is covered, so a yes still needs FindClickable() to confirm
  // it; a no is enough to keep waiting.
  EventSystem* ev = Events(d);
  if (!ev) return false;
  for (const Ref<Button>& ref : ev->liveButtons()) {
    const Button* b = ref.Get();
    if (b && b->interactable && b->isActiveAndEnabled() && ListMatches(b->onClick, handler, nullptr)) return true;
  }
  return false;
}

// `explain` builds the reason when there is no such button; a wait that asks every frame leaves it off.
Found FindClickable(ScriptRunner& d, const std::string& handler, const std::string* arg, bool explain = true) {
  Found f;
  EventSystem* ev = Events(d);
  if (!ev) return f.why = "no scene", f;
  // Later in draw order is on top; prefer the topmost match.
  auto targets = ev->ClickTargets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    Button* b = it->button.Get();
    if (!b || !ListMatches(b->onClick, handler, arg)) continue;
    // A match counts only if the hit test at its centre gives the button's own object. Otherwise a
    // click there would reach something else, so the search goes on to the next match below.
    GameObject* hit = ev->HitTest(it->screenCentre);
    if (hit != &b->gameObject()) {
      // Only the first covered match is explained, which is the topmost one.
      if (!explain || !f.why.empty()) continue;
      // When the hit test gives nothing, the raycast may still name what lies at that point.
      GameObject* top = hit ? hit : ev->Raycast(it->screenCentre);
      f.why = "the button '" + b->gameObject().name + "' is covered by " +
              (top ? "'" + top->name + "'" : std::string("something"));
      continue;
    }
    f.button = b;
    f.centre = it->screenCentre;
    return f;
  }
  if (!explain) return f;
  // A blocked UI is the reason reported even if a covered button was noted above.
  if (ev->blocked()) return f.why = "the UI is blocked (a full-screen ad is up)", f;
  if (f.why.empty())
    f.why =
        "no clickable button calls " + Clip(handler) + (arg ? "(" + Clip(*arg) + ")" : "") + "; " + ClickableList(d);
  return f;
}

struct PressFound {
  EventTrigger* trigger = nullptr;
  Vector2 centre;
  std::string why;
};

// Takes the first match in the order of PressTargets() and, unlike FindClickable(), does not test
// whether the element is covered.
PressFound FindPressable(ScriptRunner& d, const std::string& handler, bool down) {
  PressFound f;
  EventSystem* ev = Events(d);
  if (!ev) return f.why = "no scene", f;
  std::string available;
  for (const auto& t : ev->PressTargets()) {
    EventTrigger* trig = t.trigger.Get();
    if (!trig) continue;
    const HandlerList& list = down ? trig->onPointerDown : trig->onPointerUp;
    // Collected along the way for the failure message, so it is complete only when the walk ends
    // without a match.
    available += (available.empty() ? "" : ", ") + Describe(list);
    if (!ListMatches(list, handler, nullptr)) continue;
    f.trigger = trig;
    f.centre = t.screenCentre;
    return f;
  }
  f.why = std::string("no element has a ") + (down ? "press" : "release") + " binding calling " + Clip(handler) + "; " +
          (available.empty() ? "there are none" : "there are: " + available);
  return f;
}

}  // namespace

void RegisterUiCommands(ScriptRunner& runner) {
  runner.AddCommand("click", "HANDLER [ARG]", "click, through the UI, the button whose binding calls HANDLER or Class.HANDLER", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty() || l.args.size() > 2) return d.UsageFailure(l);
    const std::string* arg = l.args.size() == 2 ? &l.args[1] : nullptr;
    Found f = FindClickable(d, l.args[0], arg);
    if (!f.button) return CommandOutcome::Fail(f.why);
    // Down and up go to the same point with the same id within one command, so no frame passes
    // between them.
    d.runtime().PointerDown(kClickPointer, f.centre);
    d.runtime().PointerUp(kClickPointer, f.centre);
    return CommandOutcome::Ok();
  });

  runner.AddCommand("until-clickable", "HANDLER [TIMEOUT]", "wait until a button calling HANDLER can be clicked", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty() || l.args.size() > 2) return d.UsageFailure(l);
    double timeout = 0;
    CommandOutcome bad;
    if (!TimeoutArg(l, 1, timeout, bad)) return bad;
    std::string handler = l.args[0];
    // The cheap check runs first and the canvas walk only after it says yes. The handler name is
    // captured by value because the wait outlives this call.
    d.WaitUntil(
        [&d, handler] {
          return AnyLiveButtonCalls(d, handler) && FindClickable(d, handler, nullptr, false).button != nullptr;
        },
        timeout,
                "a clickable button calling " + handler);
    // Set after WaitUntil(), which clears it. It searches again at the timeout, this time with
    // reasons, so the message tells what the UI looks like at that moment.
    d.OnTimeoutExplain([&d, handler] { return "; " + FindClickable(d, handler, nullptr).why; });
    return CommandOutcome::Ok();
  });

  // Each pressed element keeps its own pointer, so two pedals can be held at once.
  struct Held {
    Ref<GameObject> element;
    int pointer;
  };
  // Shared by the press and release handlers, which are kept in the runner's table long after this
  // function returns.
  auto held = std::make_shared<std::vector<Held>>();
  auto findHeld = [](std::vector<Held>& list, GameObject* obj) {
    // Entries whose element is gone are dropped before each lookup, so they count neither as
    // pressed nor towards the next pointer id.
    std::erase_if(list, [](const Held& h) { return !h.element; });  // gone with its scene
    return std::find_if(list.begin(), list.end(), [obj](const Held& h) { return h.element.Get() == obj; });
  };
  runner.AddCommand("press", "HANDLER", "pointer down on the element with that press binding", [held, findHeld](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.size() != 1) return d.UsageFailure(l);
    PressFound f = FindPressable(d, l.args[0], true);
    if (!f.trigger) return CommandOutcome::Fail(f.why);
    GameObject* key = &f.trigger->gameObject();
    if (findHeld(*held, key) != held->end()) return CommandOutcome::Fail("'" + key->name + "' is already pressed");
    int id = kFirstPressPointer;
    // One above the highest id in use: 901 when nothing is held, 903 when 901 and 902 are. If 901
    // is then released, the next press still gets 903.
    for (const auto& h : *held) id = std::max(id, h.pointer + 1);
    held->push_back({Ref<GameObject>(key), id});
    d.runtime().PointerDown(id, f.centre);
    return CommandOutcome::Ok();
  });
  runner.AddCommand("release", "HANDLER", "pointer up on the element with that release binding", [held, findHeld](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.size() != 1) return d.UsageFailure(l);
    PressFound f = FindPressable(d, l.args[0], false);
    if (!f.trigger) return CommandOutcome::Fail(f.why);
    // The lookup goes by element and not by handler name, so the release binding must sit on the
    // same element that was pressed.
    auto it = findHeld(*held, &f.trigger->gameObject());
    if (it == held->end()) return CommandOutcome::Fail("'" + f.trigger->gameObject().name + "' is not pressed");
    // Copied out first, since erasing the entry invalidates the iterator.
    int id = it->pointer;
    held->erase(it);
    d.runtime().PointerUp(id, f.centre);
    return CommandOutcome::Ok();
  });

  runner.AddCommand("expect-text", "OBJECT-PATH TEXT", "check the text of a label", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty()) return d.UsageFailure(l);
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at " + Quote(l.args[0]));
    Text* text = o->GetComponent<Text>();
    if (!text) return CommandOutcome::Fail("'" + l.args[0] + "' has no text label");
    std::string want;
    // Unquoted words are joined with one space each, so text with wider gaps must be quoted. With
    // only a path given, the label is expected to be empty.
    for (size_t i = 1; i < l.args.size(); ++i) want += (i > 1 ? " " : "") + l.args[i];
    if (text->text != want) return CommandOutcome::Fail("the text is \"" + Clip(text->text) + "\"");
    return CommandOutcome::Ok();
  });
}

}  // namespace cr
