#pragma once
// Shared by the binary-stream suites: fixture loading and small stream builders.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/nrbf_value.h"
#include "engine/io/nrbf_writer.h"

namespace nrbf_test {

// A file of tests/fixtures/nrbf, written by .NET's BinaryFormatter (see Interop.cs there).
inline std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::string path = std::string(GLOAMREEL_FIXTURES) + "/nrbf/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline engine::nrbf::ClassInfo Info(std::string name, std::string library,
                                    std::vector<engine::nrbf::MemberInfo> members) {
  return engine::nrbf::ClassInfo{std::move(name), std::move(library), std::move(members)};
}

inline engine::nrbf::MemberInfo Int32Member(std::string name) {
  return {std::move(name), engine::nrbf::TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32)};
}

// Header with root 1 and one library, id 2, named "Tests".
inline engine::nrbf::RecordWriter Start() {
  engine::nrbf::RecordWriter w;
  w.Header(1);
  w.Library(2, "Tests");
  return w;
}

}  // namespace nrbf_test
