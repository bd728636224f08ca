#pragma once
// The text of a best race time under "circuitoTime"+N: seconds as a 32-bit float in general format with up to 7
// significant digits ("600", "83.4", "1234.567", "1e+07"). Writer and reader use the same invariant rules, with
// '.' as the decimal point whatever the machine's locale.
#include <optional>
#include <string>

std::string FormatBestTime(float seconds);

// The time in a best-time text, or nullopt when the text is not a finite number written by those rules (a damaged
// value); callers treat that as no record.
std::optional<float> ParseBestTime(const std::string& text);

// True for the "no record" text "600" (any text that reads as 600 seconds) and for a text that does not parse.
bool IsNoRecord(const std::string& text);
