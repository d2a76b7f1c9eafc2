#pragma once

namespace Gloamreel {

// The three chart difficulties (the stored settings use these numbers).
enum class Diffuculty { Easy = 0, Normal = 1, Hard = 2 };

}  // namespace Gloamreel
