#pragma once
// Reading a whole file the game was given (scenes, templates, scripts, sounds, pictures, fonts, the data
// directory's files) as untrusted input: only a regular file is read, never a directory, a device or a pipe
// (which could block or never end), and never more than the caller's limit.

#include <cstddef>
#include <string>

namespace nw {

/// Reads the regular file `path` of at most `maxBytes` bytes into `out`. False with `error` set to one line,
/// "<label>: <what>" (label defaults to the path), when it is missing, not a regular file, larger than the
/// limit or fails to read; a name holding a NUL character is refused rather than cut short.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                     const std::string& label = {});

/// Whether a name read from a file (a template, sound or picture name) stays inside the folder it is looked
/// up in: a relative path of plain segments ("monster", "doors/iron"), none of them empty, "." or "..", and
/// no backslash or control character.
bool staysInsideFolder(const std::string& name);

/// "12 MB", "640 KB" or "100 bytes": a limit as the error lines quote it.
std::string formatByteCount(size_t bytes);

}  // namespace nw
