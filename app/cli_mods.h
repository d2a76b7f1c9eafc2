#pragma once
// The mods on the command line:
//   gloamreel mods [--data-dir DIR]
// scans the mods roots as the game does (from the current folder) and prints one JSON object
// per folder found in a root, one per line, in scan order:
//   {"root":…,"folder":…,"title":…|null,"loaded":true|false,"characters":n,"weeks":n,
//    "songs":n,"stages":n,"skipped":[{"item":…,"reason":…},…]}
// A folder that could not be read as a mod (no meta.json, or a broken one) has "loaded" false,
// zero counts and its reason in "skipped". Exit 0 whatever the mods hold (broken mods are
// reported, not fatal); 2 on wrong usage.
#include <string>
#include <vector>

// `args` are the words after "mods".
int RunModsCommand(const std::vector<std::string>& args);
