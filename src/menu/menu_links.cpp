/*
 * Builds the link table on first use and serves it from a cache. current() starts from defaults(),
 * reads the JSON resource into a copy and moves the copy in only when reading succeeds, so a
 * broken resource cannot leave a half-read table. Stored codes and the name looked up both pass
 * through normalised(), which lets feedbackEmailFor() compare with plain equality. reload()
 * empties the cache, so a reference taken from current() must not be used after it.
 */
#include "src/menu/menu_links.h"

#include <cctype>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/text_resources.h"

namespace nw::game {
namespace {

constexpr const char* kResource = "menu_links.json";

// Trims both ends and lowers the case, so " NW01 " becomes "nw01"; a name of nothing but spaces
// becomes empty. The casts to unsigned char are needed because the character functions are
// undefined for negative values.
std::string normalised(std::string_view name) {
  size_t b = 0, e = name.size();
  while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1]))) --e;
  std::string out(name.substr(b, e - b));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Static inside the function, so it is built on first use whatever the order of static
// initialisation.
std::optional<MenuLinks>& cache() {
  static std::optional<MenuLinks> links;
  return links;
}

}  // namespace

MenuLinks MenuLinks::defaults() {
  MenuLinks links;
  links.studios = {
      {"nightward games", "feedback@nightward-games.example"},
      {"nightward", "feedback@nightward-games.example"},
      {"nightward studio", "studio@nightward-games.example"},
      {"nwg", "feedback@nightward-games.example"},
      {"nw01", "nw01@nightward-games.example"},
      {"nw02", "nw02@nightward-games.example"},
      {"nw03", "nw03@nightward-games.example"},
      {"nw04", "nw04@nightward-games.example"},
      {"nw05", "nw05@nightward-games.example"},
      {"nw06", "nw06@nightward-games.example"},
      {"nw07", "nw07@nightward-games.example"},
      {"nw08", "nw08@nightward-games.example"},
      {"nw09", "nw09@nightward-games.example"},
      {"nw10", "nw10@nightward-games.example"},
      {"nw11", "nw11@nightward-games.example"},
      {"nw12", "nw12@nightward-games.example"},
      {"nw13", "nw13@nightward-games.example"},
  };
  links.videoChannelUrl = "https://video.nightward-games.example/channel";
  return links;
}

const MenuLinks& MenuLinks::current() {
  std::optional<MenuLinks>& links = cache();
  if (!links) {
    links = defaults();
    if (auto text = TextResources::load(kResource)) {
      MenuLinks read = *links;
      if (JsonResult r = readJson(*text, read); r.ok) {
        // The resource may spell its codes in any case, so they are brought to the form that
        // lookups compare against.
        for (StudioFeedback& s : read.studios) s.code = normalised(s.code);
        *links = std::move(read);
      } else {
        Log::error(std::string("resources/") + kResource + ": " + r.error + "; the built-in links are used");
      }
    }
  }
  return *links;
}

void MenuLinks::reload() { cache().reset(); }

std::string MenuLinks::feedbackEmailFor(std::string_view companyName) const {
  const std::string code = normalised(companyName);
  for (const StudioFeedback& s : studios)
    if (s.code == code) return s.email;
  return {};
}

}  // namespace nw::game
