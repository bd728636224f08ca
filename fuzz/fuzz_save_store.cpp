// The save store opener: the input is written as the save file, then opened, read, written and saved.
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = crfuzz::Scratch() / "save";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // the last input's file and anything moved aside
  crfuzz::WriteInput(folder / "save.db", data, size);
  cr::Logger log;
  log.SetEcho(false);
  {
    cr::SaveStore store(folder / "save.db", log);
    store.GetInt("moneyActual", 0);
    store.GetString("nombre", "");
    store.All();
    store.SetInt("moneyActual", 5);
    store.Save();
  }
  return 0;
}
