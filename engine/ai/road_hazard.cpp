/*
 * Keeps a list of hazards, each paired with its owning component, and picks out those near a
 * point. An entry whose owner is gone is skipped by Gather and swept out at the next Remove, which
 * Add also runs before it appends.
 */
#include "engine/ai/road_hazard.h"

#include <algorithm>

#include "engine/scene/component.h"

namespace cr {

void RoadHazards::Add(const Component& owner, const RoadHazard& hazard) {
  for (const Entry& e : entries_)
    if (e.hazard == &hazard && e.owner) return;
  Remove(hazard);
  entries_.push_back({&owner, &hazard});
}

void RoadHazards::Remove(const RoadHazard& hazard) {
  std::erase_if(entries_, [&hazard](const Entry& e) { return !e.owner || e.hazard == &hazard; });
}

void RoadHazards::Gather(const Vector3& at, float radius, std::vector<const RoadHazard*>& out) const {
  out.clear();
  for (const Entry& e : entries_) {
    if (!e.owner) continue;  // gone without saying so
    const Vector3 d = e.hazard->footprint().centre - at;
    if (glm::dot(d, d) <= radius * radius) out.push_back(e.hazard);
  }
}

}  // namespace cr
