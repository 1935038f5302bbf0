#pragma once
// The addresses behind the menu's links: the feedback address of each studio code the game may be published
// under, and the video channel's page. Built-in defaults, replaced field by field by the text resource
// "menu_links.json" when the content carries one.

#include <string>
#include <string_view>
#include <vector>

namespace nw::game {

struct StudioFeedback {
  /// Lower case, no surrounding white space.
  std::string code;
  std::string email;

  template <class V>
  void fields(V& v) {
    v("code", code);
    v("email", email);
  }
};

struct MenuLinks {
  std::vector<StudioFeedback> studios;
  std::string videoChannelUrl;

  template <class V>
  void fields(V& v) {
    v("studios", studios);
    v("videoChannelUrl", videoChannelUrl);
  }

  /// The built-in values.
  static MenuLinks defaults();
  /// The links the game uses: the resource read once (a bad one logs one line and the defaults stay).
  static const MenuLinks& current();
  /// Reads the resource again on the next current() (tests).
  static void reload();

  /// The feedback address of `companyName` (case and surrounding white space ignored); empty when the
  /// name is no studio code.
  std::string feedbackEmailFor(std::string_view companyName) const;
};

}  // namespace nw::game
