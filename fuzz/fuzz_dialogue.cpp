// Dialogue files from outside (a song's "dialogue.json", one a player imports into the editor)
// through the dialogue reader. Any failure must be an exception; a dialogue that reads must
// write the one-line form, and that must read back to the same lines and write the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/dialogue_thing.h"

using Gloamreel::DialogueThing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DialogueThing thing;
  try {
    thing = DialogueThing::FromJson(text);
  } catch (const std::runtime_error&) {
    return 0;  // refused with a reason, as it must be
  }
  // What was read has no NUL, whatever escapes the input used.
  for (const auto& d : thing.dialogues)
    if (d.character.find('\0') != std::string::npos || d.sentece.find('\0') != std::string::npos) std::abort();
  // Written and read back: the same lines, the same text (exceptions here are findings).
  const std::string once = thing.ToJson();
  const DialogueThing again = DialogueThing::FromJson(once);
  if (again.dialogues != thing.dialogues) std::abort();
  if (again.ToJson() != once) std::abort();
  return 0;
}
