// Writes every sound of the game as a 16-bit PCM WAV file. The build names the files it expects on the command
// line, so a sound added here but not to the build (or the other way round) stops the build instead of going
// missing at run time.
//
//   cr_soundgen OUTPUT_DIR NAME...
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "tools/sound/sounds.h"
#include "tools/sound/wav_writer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: cr_soundgen OUTPUT_DIR NAME...\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::set<std::string> wanted(argv + 2, argv + argc);

  std::set<std::string> known;
  for (const snd::SoundRecipe& recipe : snd::AllSounds()) known.insert(std::string(recipe.name));
  bool ok = true;
  for (const std::string& name : wanted)
    if (!known.count(name)) {
      std::cerr << "cr_soundgen: no recipe for the sound '" << name << "'\n";
      ok = false;
    }
  for (const std::string& name : known)
    if (!wanted.count(name)) {
      std::cerr << "cr_soundgen: the sound '" << name << "' is not listed by the build\n";
      ok = false;
    }
  if (!ok) return 1;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "cr_soundgen: cannot create " << outDir << ": " << ec.message() << "\n";
    return 1;
  }
  for (const snd::SoundRecipe& recipe : snd::AllSounds()) {
    std::string error;
    const std::filesystem::path file = outDir / (std::string(recipe.name) + ".wav");
    if (!snd::WriteWav16(file, recipe.make(), snd::kRate, error)) {
      std::cerr << "cr_soundgen: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
