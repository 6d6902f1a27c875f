#pragma once
// JSON <-> reflected fields. Reading is strict and goes on after a fault: every key must name
// a field, every value must have its field's kind; a fault is reported with the file, the
// JSON pointer and the field, and the field keeps its value. Missing keys keep the defaults.
// A list element of the wrong kind (or a record element with a field of the wrong kind) is
// reported and left out, so the list holds only what the file says; lists of references
// keep their positions instead (an unreadable entry stays empty), since catalogues pair
// them up by index.
//
// Only the forward declarations of nlohmann/json are pulled in here; include
// <nlohmann/json.hpp> where a Json value is built or inspected.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"

namespace eng {

// Key order is kept so that messages follow the file and written files read naturally.
using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this make a file malformed: the readers recurse on
// nesting, and no authored file comes near it.
inline constexpr int kMaxJsonDepth = 256;

// Ref fields are written as text: "#id" (an object of the same file) or a template path. The
// reader of the file decides what that text means.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // May set the field now or later (forward "#id"); faults go to ctx.
  virtual void Resolve(void* field, const FieldType& type, const std::string& text,
                       const std::string& pointer, const std::string& label) = 0;
};

struct ReadContext {
  std::string file;                                     // named first in every message
  std::function<void(const std::string& line)> report;  // gets "<file>: <pointer>: <message>"
  RefResolver* refs = nullptr;                          // nullptr: a Ref value is an error
  // Gets "<file>:<line>:<col>: <message>" for what is suspicious but read (a repeated key);
  // empty: Log::Warning, or nothing when report is empty too (a quiet second read).
  std::function<void(const std::string& line)> warn = {};
  // Ref values handed to refs so far. A resolver may keep the field's address until later, so
  // a list element that received one is never moved or dropped.
  mutable std::size_t refsHanded = 0;

  // Formats and sends one message; the pointer part is left out when it is empty (the root).
  void Error(const std::string& pointer, const std::string& message) const;
  // The same line as a warning (warn, else Log::Warning; nothing for a quiet read).
  void Warn(const std::string& pointer, const std::string& message) const;
};

// Reads j into the field at ptr. label names the field in messages ("GameControl.life",
// "Wave.spawns[2].count"); pointer is where j sits in the file. False when j (or a field of a
// record in it) has the wrong kind; list elements left out and references or assets that
// can't be found don't count.
bool ReadField(const Json& j, const FieldType& type, void* ptr, const ReadContext& ctx,
               const std::string& pointer, const std::string& label);

// Reads a JSON object into the fields `visit` lists; label is the type name used in messages
// ("GameControl has no field \"lifee\""). Keys in `skip` (empty ones aside) are left to the
// caller. Returns false
// (reported) when j is not an object.
bool ReadFields(const Json& j, const std::function<void(FieldVisitor&)>& visit, const ReadContext& ctx,
                const std::string& pointer, const std::string& label,
                std::initializer_list<std::string_view> skip = {});

struct WriteContext {
  // Text for a Ref target: "#id" or a template path; empty when it can't be written (the field
  // is written as null and reported).
  std::function<std::string(Object* target)> refText;
  std::function<void(const std::string& message)> report;
};

Json WriteField(const FieldType& type, const void* ptr, const WriteContext& ctx, const std::string& label);
Json WriteFields(const std::function<void(FieldVisitor&)>& visit, const WriteContext& ctx,
                 const std::string& label);

// Parses text; on failure reports "<file>:<line>:<column>: malformed JSON: <why>", which
// includes nesting deeper than kMaxJsonDepth and numbers beyond the double range. A key that
// appears twice in one object is a warning (ctx.warn); the last value is the one kept.
bool ParseJson(const std::string& text, Json& out, const ReadContext& ctx);
// Reads and parses a file; reports "<file>: file not found" or a parse error.
bool ReadJsonFile(const std::string& path, Json& out, const ReadContext& ctx);

// Indented text of j (two spaces), ending with a newline.
std::string DumpJson(const Json& j);

// Escapes a key for a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string JsonPointerToken(std::string_view key);
// Short description of a value for messages: null, true, 2.5, string "abc", [1,2], an object,
// an array of 12. Bounded in length and work however big or deep the value is.
std::string DescribeJson(const Json& j);

// Reads a reflected struct from j and returns the messages (no Ref values allowed).
template <class T>
std::vector<std::string> ReadJsonInto(const Json& j, T& obj, const std::string& typeName,
                                      const std::string& file = "") {
  std::vector<std::string> errors;
  ReadContext ctx{file, [&errors](const std::string& line) { errors.push_back(line); }};
  ReadFields(
      j, [&obj](FieldVisitor& v) { obj.VisitFields(v); }, ctx, "", typeName);
  return errors;
}

// J is only there to keep the full Json type out of this header.
template <class T, class J = Json>
J WriteJsonOf(T& obj, const std::string& typeName) {
  return WriteFields([&obj](FieldVisitor& v) { obj.VisitFields(v); }, WriteContext{}, typeName);
}

}  // namespace eng
