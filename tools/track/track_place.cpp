// Where things go along a circuit: reads a circuit data file and distances along its lap, prints the road's
// frame there, so the track layout script can put elements on the road.
//
//   cr_trackplace assets/circuits/circuit3.json 120:0 400:-3.5 ...   (distance:across, metres)
//
// Prints one JSON object: {"lap": L, "verge": V, "places": [{"at": [x, y, z], "forward": [...], "right": [...],
// "up": [...], "euler": [...], "eulerAcross": [...], "width": W, "heading": degrees}, ...]} in the circuit
// root's space; "euler" turns an object to face along the road, "eulerAcross" to face its right.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/road/centre_line.h"
#include "engine/road/circuit_data.h"

namespace {

void Print(const char* key, const cr::Vector3& v, bool comma = true) {
  std::printf("\"%s\": [%.4f, %.4f, %.4f]%s", key, v.x, v.y, v.z, comma ? ", " : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CIRCUIT.json [distance:across ...]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  cr::road::CircuitData data;
  cr::road::CentreLine line;
  std::string error;
  if (!in || !cr::road::ParseCircuit(text.str(), argv[1], data, error) ||
      !cr::road::BuildCentreLine(data, line, error) || !cr::road::CheckLayout(data, line, error)) {
    std::fprintf(stderr, "%s\n", error.empty() ? "cannot read the circuit" : error.c_str());
    return 1;
  }
  std::printf("{\"lap\": %.3f, \"verge\": %.3f, \"places\": [", line.lap, data.verge);
  for (int i = 2; i < argc; ++i) {
    float distance = 0, across = 0;
    if (std::sscanf(argv[i], "%f:%f", &distance, &across) < 1) {
      std::fprintf(stderr, "bad place '%s'\n", argv[i]);
      return 2;
    }
    const cr::road::RoadSample s = line.At(distance);
    std::printf("%s{", i > 2 ? ", " : "");
    Print("at", s.Across(across));
    Print("forward", s.forward);
    Print("right", s.right);
    Print("up", s.up);
    // Rotations for an object that faces along the road, and for one that faces across it (to the right).
    Print("euler", cr::QuaternionToEuler(cr::LookRotation(s.forward, s.up)));
    Print("eulerAcross", cr::QuaternionToEuler(cr::LookRotation(s.right, s.up)));
    std::printf("\"width\": %.3f, \"heading\": %.3f}", s.width,
                std::atan2(s.forward.x, s.forward.z) * 180.0 / 3.14159265358979);
  }
  std::printf("]}\n");
  return 0;
}
