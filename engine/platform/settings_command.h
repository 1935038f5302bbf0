#pragma once
// The maintainer's view of the settings store: `nightward settings [--data-dir DIR] VERB ...`.

#include <ostream>
#include <string>
#include <vector>

namespace nw {

/// Runs one verb on the store in `dataDir`/settings.db (an empty `dataDir` means
/// DataPaths::resolveDataDir("")):
///   list                          one line per key, sorted by key: KEY<TAB>TYPE<TAB>VALUE, where a
///   backslash,
///                                 tab, newline or carriage return in a key or value is written \\ \t \n \r
///   get KEY                       the value alone on a line
///   set KEY int|float|string VALUE  int: all of VALUE a decimal 32-bit integer; float: all of it a finite
///   float delete KEY reset                         deletes every key
/// Returns 0 on success; 1 when `get`/`delete` find no such key or the store could not be opened or written
/// (with a message on `err` for the latter); 2 for wrong usage or a bad value (message or usage on `err`).
int runSettingsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                       std::ostream& err);

}  // namespace nw
