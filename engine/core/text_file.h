#pragma once
// Reads a whole file that the game was pointed at (a script, settings, a scene). Only a readable regular file
// is read: a directory, a FIFO or a device is refused at once rather than read as nothing or waited on.
#include <filesystem>
#include <optional>
#include <string>

namespace cr {

// The bytes of `file`, or nullopt with `why` saying what is wrong ("is a directory", "Permission denied").
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& why);

}  // namespace cr
