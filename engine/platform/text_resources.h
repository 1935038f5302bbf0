#pragma once
// Text resources: UTF-8 text files under content/resources/, named by their path without the extension
// ("隐私政策清单文本/权限清单" reads content/resources/隐私政策清单文本/权限清单.txt).

#include <optional>
#include <string>
#include <string_view>

namespace nw::TextResources {
/// The resources folder (content root + "/resources").
std::string folder();
/// The text of the resource at `path` ('/'-separated, relative to the resources folder; ".txt" is tried
/// first, then the path as given). Empty when there is none, or when the path is absolute or climbs out of
/// the folder with "..".
std::optional<std::string> load(std::string_view path);
}  // namespace nw::TextResources
