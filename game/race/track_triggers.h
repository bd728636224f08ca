#pragma once
// The track's trigger names and what entering each one does. Most are matched by a word that the lower-cased
// name contains; the opponents' finish line "FinIA" and the road are matched exactly, case included.
#include <string_view>

namespace cr {
class GameObject;
}

namespace triggers {

inline constexpr char kRoad[] = "road";
inline constexpr char kOpponentFinish[] = "FinIA";

// A checkpoint-chain step: a trigger whose lower-cased name contains `word` opens its sibling `opens` and
// retires itself. In the order the player's car checks them.
struct ChainStep {
  const char* word;
  const char* opens;
};
inline constexpr ChainStep kPlayerChain[] = {
    {"primero", "Segundo"}, {"segundo", "Tercero"},    {"tercero", "Cuarto"},
    {"cuarto", "Meta"},     {"activarfinia", "FinIA"},
};
inline constexpr char kPlayerFinish[] = "Meta";  // what the last checkpoint opens
inline constexpr ChainStep kOpenOpponentFinish = {"activarfinia", "FinIA"};

// The word the player's finish line contains, and the lower-cased name of the opponents' finish line, which
// the player's car closes.
inline constexpr char kFinishWord[] = "meta";
inline constexpr char kOpponentFinishWord[] = "finia";

// Activates the sibling named exactly `opens` of `trigger` (the child of the trigger's parent) and deactivates
// the trigger. A trigger at the scene root has no siblings to open.
void OpenSiblingAndRetire(cr::GameObject& trigger, std::string_view opens);

}  // namespace triggers
