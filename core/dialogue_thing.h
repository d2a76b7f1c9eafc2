#pragma once
// The dialogue records and the dialogue file ("dialogue.json"): one object whose "dialogues"
// holds the lines in the order they are spoken.
//
// Reading matches keys ignoring case, skips any other key and leaves a missing (or null) key at
// the field's default; a missing or null "dialogues" reads as no lines. Text that is not one
// JSON document, holds a NUL byte (raw, or escaped inside a string), or gives a field a value
// of the wrong type throws std::runtime_error saying where.
//
// Writing gives the whole file on one line without spaces between tokens, keys in the records'
// order:
//   {"dialogues":[{"character":"bf","isRight":false,"altAnim":false,"sentece":"beep"}]}
// with strings escaped as JSON requires (quotes, backslashes and control characters; other
// characters as UTF-8).
#include <string>
#include <string_view>
#include <vector>

namespace Gloamreel {

struct Dialogue {
  std::string character = "bf";
  bool isRight = false;
  bool altAnim = false;
  std::string sentece = "beep";

  bool operator==(const Dialogue&) const = default;
};

struct DialogueThing {
  std::vector<Dialogue> dialogues;

  static DialogueThing FromJson(std::string_view text);
  std::string ToJson() const;
};

// `s` as a JSON string, quotes included.
std::string JsonQuoted(std::string_view s);

}  // namespace Gloamreel
