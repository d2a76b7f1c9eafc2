#pragma once
// What the stock game needs from the content build (songs, sprite sheets, controllers), checked
// once when the game starts so that a missing or half-built asset folder is reported plainly
// instead of showing an empty stage.
#include <string>
#include <vector>

namespace Gloamreel {

// One line per problem ("songs/porch-light/Inst.ogg is missing"), paths relative to
// `assetRoot`; empty when everything is there. Only checks that files exist and that the
// catalogue and manifest parse: reading the files themselves is the scenes' business.
std::vector<std::string> StockContentProblems(const std::string& assetRoot);

// The message the game prints before refusing to start ("" when there are no problems).
std::string StockContentMessage(const std::string& assetRoot, const std::vector<std::string>& problems);

}  // namespace Gloamreel
