// Circuit data: the reader, then the centre line and the layout checks a bad circuit file meets first.
#include "engine/road/centre_line.h"
#include "engine/road/circuit_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cr::road::CircuitData circuit;
  cr::road::CentreLine line;
  std::string error;
  if (cr::road::ParseCircuit(crfuzz::Text(data, size), "circuits/fuzz.json", circuit, error) &&
      cr::road::BuildCentreLine(circuit, line, error))
    cr::road::CheckLayout(circuit, line, error);
  return 0;
}
