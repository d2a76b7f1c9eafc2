#pragma once
// Opening a web page in the desktop's browser (the game's store page, the mod page).
//
// Only http and https addresses are opened: anything else (file:, javascript:, a bare path, an
// address holding spaces or control characters) is refused and logged, because the address
// may come from a setting. The page is opened by running the desktop's opener, "xdg-open",
// directly with the address as its one argument (no shell is involved, so nothing in the
// address is interpreted). The call returns at once; the opener runs on its own.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  // True when the address was handed to the opener. Refused addresses and a failure to start
  // the opener are logged and give false.
  static bool Open(const std::string& url);

  // True for an absolute http or https address with a host and no spaces or control
  // characters (the scheme is case-insensitive).
  static bool IsAllowed(std::string_view url);

  // Replaces what runs the opener (tests record the addresses instead of starting a browser).
  // An empty function puts back the desktop's opener.
  using Launcher = std::function<bool(const std::string& url)>;
  static void SetLauncher(Launcher launcher);
};

}  // namespace engine
