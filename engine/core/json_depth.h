#pragma once
// How deeply a JSON text nests its arrays and objects, found without parsing it, so that a reader can refuse
// a file nested deeper than its own recursion (building, cloning, error texts) can safely follow.

#include <cstddef>
#include <string_view>

namespace nw {

/// The deepest nesting of '[' and '{' outside strings; stops counting once `limit` is passed and returns
/// limit + 1.
size_t jsonNestingDepth(std::string_view text, size_t limit);

}  // namespace nw
