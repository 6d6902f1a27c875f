/*
 * Converts between JSON and C++ values described by a FieldType, which is a kind plus callbacks on
 * an untyped pointer. ParseJson lets Scanner check the text before the library parses it. Read
 * then switches on the kind and ReadRecord matches object keys to visited fields, each calling the
 * other for nested data. A bad value is reported with its place and reading goes on with the next,
 * so one mistake doesn't lose the rest of the file. WriteField and WriteFields form the same pair
 * for output.
 */
#include "engine/serial/json_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "engine/log/log.h"

namespace eng {

namespace {

// Floats are written through their shortest text so that 0.1f appears as 0.1, not as the
// nearest double. Finite values only.
double FloatOut(float f) {
  const std::string text = math::FormatGeneral(f);
  return std::strtod(text.c_str(), nullptr);
}

// JSON has no infinities; content writes them as the strings "Infinity" and "-Infinity"
// (a support buff that never runs out, an immunity). Anything else is not a number.
bool ToReal(const Json& j, double& out) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return true;
    }
  }
  return false;
}

Json RealOut(double v) {
  // A NaN would pass through unchanged, so the caller has to deal with it first, as RealJson does.
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

// Whole numbers only; 2.0 passes, 2.5 does not.
bool ToInt(const Json& j, int& out) {
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // 1e10 is whole but refused. The range test must come before the cast, as converting a double
    // outside the int range is undefined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

// A finite number past the float range would become an infinity nobody wrote.
bool InFloatRange(double v) {
  // 1e39 is finite as a double but infinite as a float, so it fails. An infinity that was written
  // as such passes.
  return !std::isfinite(v) || !std::isinf(static_cast<float>(v));
}

// Vector parts are finite numbers in the float range: a position, colour or angle can't be
// infinite.
bool ToFloats(const Json& j, std::size_t minN, std::size_t maxN, float* out, std::size_t& n) {
  // On a fault partway through, out already holds the earlier parts. Callers therefore read into a
  // local array and copy it to the target only on success.
  if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
  n = j.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    if (!InFloatRange(v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

std::string JoinNames(std::span<const char* const> names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) s += ", ";
    s += names[i];
  }
  return s;
}

std::string ExpectedText(const FieldType& t) {
  switch (t.kind) {
    case FieldKind::kBool:
      return "bool";
    case FieldKind::kInt:
      return "int";
    case FieldKind::kFloat:
    case FieldKind::kDouble:
      return "number";
    case FieldKind::kString:
      return "string";
    case FieldKind::kEnum: {
      // Read also takes the index of a named enum as a number; the message offers just the names.
      const auto names = t.enumNames ? t.enumNames() : std::span<const char* const>{};
      return names.empty() ? "int" : "one of " + JoinNames(names);
    }
    case FieldKind::kVec2:
      return "[x, y]";
    case FieldKind::kVec3:
      return "[x, y, z]";
    case FieldKind::kVec4:
      return "[x, y, z, w]";
    case FieldKind::kQuat:
      return "Euler degrees [x, y, z]";
    case FieldKind::kColor:
      return "[r, g, b] or [r, g, b, a]";
    case FieldKind::kRef:
      return "\"#id\", a template path or null";
    case FieldKind::kAsset:
      return t.editInline ? "an asset path, an object or null" : "an asset path or null";
    case FieldKind::kList:
      return "a list";
    case FieldKind::kStruct:
      return "an object";
  }
  return "?";
}

// Euler angles read back with float noise (89.99999); four decimals keep files tidy.
float AngleOut(float a) {
  // 89.99999 becomes 90, and 359.99999 rounds to 360 and wraps to 0. NaN and infinity come out as
  // they went in, so PartJson can still report them.
  double r = std::round(static_cast<double>(a) * 1e4) / 1e4;
  if (r >= 360.0) r -= 360.0;
  if (r == 0.0) r = 0.0;  // no "-0"
  return static_cast<float>(r);
}

// A number as the reader takes it back: infinities as text. JSON has no NaN and the reader
// takes none, so a NaN (only ever computed, never read) is written as 0 and reported.
Json RealJson(double v, const WriteContext& ctx, const std::string& label) {
  if (std::isnan(v)) {
    if (ctx.report) ctx.report(label + " is not a number; written as 0");
    return 0.0;
  }
  return RealOut(v);
}

Json FloatJson(float f, const WriteContext& ctx, const std::string& label) {
  // Widening keeps an infinity or NaN what it is, so the double version can handle both.
  if (!std::isfinite(f)) return RealJson(f, ctx, label);
  return FloatOut(f);
}

// A part of a vector, colour or angle: finite, like the reader wants it.
Json PartJson(float f, const WriteContext& ctx, const std::string& label) {
  if (!std::isfinite(f)) {
    if (ctx.report) ctx.report(label + " has a part that is not a finite number; written as 0");
    return 0.0;
  }
  return FloatOut(f);
}

// How a value read: as written, of the wrong kind (nothing of it was read), or a record whose
// fields were partly wrong.
enum class Got { kOk, kWrongKind, kFaultInside };

bool AppendShort(const Json& j, std::string& out, std::size_t budget);

Got Read(const Json& j, const FieldType& t, void* p, const ReadContext& ctx, const std::string& pointer,
         const std::string& label, bool droppable);

// ReadFields with how it went in *got.
bool ReadRecord(const Json& j, const std::function<void(FieldVisitor&)>& visit, const ReadContext& ctx,
                const std::string& pointer, const std::string& label,
                std::initializer_list<std::string_view> skip, Got* got) {
  // The return value only says whether j was an object. Whether its fields read well goes to *got,
  // which may be null when the caller doesn't ask.
  if (!j.is_object()) {
    ctx.Error(pointer, label + " expects an object, got " + DescribeJson(j));
    if (got) *got = Got::kWrongKind;
    return false;
  }
  FieldList fl;
  visit(fl);
  bool clean = true;
  // The walk follows the keys in the file, not the fields of the type, so a field the file doesn't
  // mention keeps the value it had.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (auto s : skip) skipped = skipped || (!s.empty() && s == key);
    // Keys in skip belong to the caller and are passed over without a report.
    if (skipped) continue;
    const FieldRef* f = fl.Find(key);
    if (!f) {
      // Reported, but clean stays true: a list element with an unknown key is still kept.
      ctx.Error(pointer, label + " has no field \"" + key + "\"");
      continue;
    }
    // The pointer is escaped and the label isn't: key "a/b" adds "/a~1b" to the pointer and ".a/b"
    // to the label.
    if (Read(it.value(), *f->type, f->ptr, ctx, pointer + "/" + JsonPointerToken(key), label + "." + key,
             false) != Got::kOk)
      clean = false;
  }
  if (got) *got = clean ? Got::kOk : Got::kFaultInside;
  return true;
}

// The target is written only after the checks for its kind have passed, so after kWrongKind it
// still has its old value. droppable affects just the wording of the message; leaving an element
// out is done by the kList case.
Got Read(const Json& j, const FieldType& t, void* p, const ReadContext& ctx, const std::string& pointer,
         const std::string& label, bool droppable) {
  const char* tail = droppable ? "; left out" : "";
  auto bad = [&] {
    ctx.Error(pointer, label + " expects " + ExpectedText(t) + ", got " + DescribeJson(j) + tail);
    return Got::kWrongKind;
  };
  switch (t.kind) {
    case FieldKind::kBool:
      if (!j.is_boolean()) return bad();
      *static_cast<bool*>(p) = j.get<bool>();
      return Got::kOk;
    case FieldKind::kInt: {
      int v = 0;
      if (!ToInt(j, v)) return bad();
      *static_cast<int*>(p) = v;
      return Got::kOk;
    }
    case FieldKind::kFloat: {
      double v = 0;
      if (!ToReal(j, v)) return bad();
      // Has its own message because the value is a number, and "expects number, got 1e39" would
      // puzzle the reader.
      if (!InFloatRange(v)) {
        ctx.Error(pointer, label + " expects a number within the float range, got " + DescribeJson(j) + tail);
        return Got::kWrongKind;
      }
      *static_cast<float*>(p) = static_cast<float>(v);
      return Got::kOk;
    }
    case FieldKind::kDouble: {
      double v = 0;
      if (!ToReal(j, v)) return bad();
      *static_cast<double*>(p) = v;
      return Got::kOk;
    }
    case FieldKind::kString:
      if (!j.is_string()) return bad();
      *static_cast<std::string*>(p) = j.get<std::string>();
      return Got::kOk;
    case FieldKind::kEnum: {
      const auto names = t.enumNames ? t.enumNames() : std::span<const char* const>{};
      // A name is stored as its position in the list. Matching is exact, including case.
      if (j.is_string() && !names.empty()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (s == names[i]) {
            t.setInt(p, static_cast<int>(i));
            return Got::kOk;
          }
        }
        return bad();
      }
      int v = 0;
      // With three names, 0 to 2 pass and 3 is refused. An enum without names takes any int.
      if (!ToInt(j, v) || (!names.empty() && (v < 0 || v >= static_cast<int>(names.size())))) return bad();
      t.setInt(p, v);
      return Got::kOk;
    }
    case FieldKind::kVec2:
    case FieldKind::kVec3:
    case FieldKind::kVec4: {
      // Passed as both the least and the greatest size, so the array must have exactly this many
      // parts.
      const std::size_t want = t.kind == FieldKind::kVec2 ? 2 : (t.kind == FieldKind::kVec3 ? 3 : 4);
      float f[4];
      std::size_t n = 0;
      if (!ToFloats(j, want, want, f, n)) return bad();
      if (want == 2) *static_cast<Vec2*>(p) = Vec2(f[0], f[1]);
      if (want == 3) *static_cast<Vec3*>(p) = Vec3(f[0], f[1], f[2]);
      if (want == 4) *static_cast<Vec4*>(p) = Vec4(f[0], f[1], f[2], f[3]);
      return Got::kOk;
    }
    case FieldKind::kQuat: {
      float f[3];
      std::size_t n = 0;
      if (!ToFloats(j, 3, 3, f, n)) return bad();
      *static_cast<Quat*>(p) = math::Euler(f[0], f[1], f[2]);
      return Got::kOk;
    }
    case FieldKind::kColor: {
      float f[4] = {1, 1, 1, 1};
      std::size_t n = 0;
      if (!ToFloats(j, 3, 4, f, n)) return bad();
      *static_cast<Color*>(p) = Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.0f);
      return Got::kOk;
    }
    case FieldKind::kRef:
      if (j.is_null()) {
        t.setRefRaw(p, nullptr);
        return Got::kOk;
      }
      if (!j.is_string()) return bad();
      if (!ctx.refs) {
        ctx.Error(pointer, label + ": references can't be resolved here");
        // Reported, yet returned as kOk, so the record around it doesn't count as faulty and isn't
        // dropped from a list for it.
        return Got::kOk;
      }
      // The resolver is given the address p. The kList case compares this count before and after
      // an element to learn whether such an address may lie inside it.
      ++ctx.refsHanded;
      ctx.refs->Resolve(p, t, j.get<std::string>(), pointer, label);
      return Got::kOk;
    case FieldKind::kAsset: {
      if (j.is_object() && t.editInline) {
        // The object's fields are read straight into the value editInline returns, and its faults
        // become this field's result.
        void* value = t.editInline(p);
        Got g = Got::kOk;
        ReadRecord(
            j, [&t, value](FieldVisitor& v) { t.visit(value, v); }, ctx, pointer, label, {}, &g);
        return g;
      }
      if (!j.is_null() && !j.is_string()) return bad();
      std::string error;
      // Null is passed on as an empty path. A path that fails to load is reported but still counts
      // as read, so in a list it keeps its slot.
      if (!t.loadPath(p, j.is_null() ? std::string() : j.get<std::string>(), &error))
        ctx.Error(pointer, label + ": " + error);
      return Got::kOk;
    }
    case FieldKind::kList: {
      if (!j.is_array()) return bad();
      // Every slot exists before the first is read and the vector never grows past that, so
      // an element stays where a resolver saw it. A dropped element's slot is refilled fresh
      // by the next one.
      const std::size_t n = j.size();
      // Emptied first so that no slot starts with what the list held before.
      t.resize(p, 0);
      t.resize(p, n);
      // References keep their positions: ["#a", 5, "#b"] gives three slots, with the middle one
      // left as created, so later indexes don't shift.
      const bool positional = t.element->kind == FieldKind::kRef;
      std::size_t kept = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const std::string idx = std::to_string(i);
        const std::string at = pointer + "/" + idx, what = label + "[" + idx + "]";
        const std::size_t handed = ctx.refsHanded;
        // Reads into slot kept, not slot i. For ints, [1, "x", 3] fails at i = 1, so 3 lands in
        // slot 1 and the list ends as [1, 3]. Messages still use i, the place in the file.
        const Got g = Read(j[i], *t.element, t.at(p, kept), ctx, at, what, !positional);
        // A faulty element stays if a reference in it went to the resolver, because its slot must
        // not be destroyed and reused under that address.
        if (g == Got::kOk || positional || ctx.refsHanded != handed) {
          ++kept;
          continue;
        }
        // A kWrongKind message already ended in "; left out". A record with a fault inside only
        // had its fields reported, so its removal needs a line of its own.
        if (g == Got::kFaultInside) ctx.Error(at, what + " is left out");
        // Cutting back to kept and growing again renews the slot. Otherwise fields read from the
        // dropped record would show through wherever the next record doesn't set them.
        t.resize(p, kept);
        t.resize(p, n);
      }
      t.resize(p, kept);
      // Dropped elements don't make the list itself faulty, so a record holding it isn't dropped
      // in turn.
      return Got::kOk;
    }
    case FieldKind::kStruct: {
      if (!j.is_object()) return bad();
      if (t.unshare) t.unshare(p);
      Got g = Got::kOk;
      ReadRecord(
          j, [&t, p](FieldVisitor& v) { t.visit(p, v); }, ctx, pointer, label, {}, &g);
      return g;
    }
  }
  return Got::kOk;
}

// Appends a short text of j to out; false once it would pass `budget` characters. Each level
// costs at least one character, so the walk is bounded by the budget, not by the value.
bool AppendShort(const Json& j, std::string& out, std::size_t budget) {
  // An object anywhere inside makes the whole text fail, and DescribeJson then falls back to the
  // array's size.
  if (j.is_object()) return false;
  if (j.is_array()) {
    if (j.size() > budget) return false;
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ',';
      // All levels add to the same out, so the budget covers the total text, not each level. On
      // false, out holds a partial text that the caller must discard.
      if (out.size() > budget || !AppendShort(j[i], out, budget)) return false;
    }
    out += ']';
    return out.size() <= budget;
  }
  // Tested before dump so that a very long string isn't copied only to be refused.
  if (j.is_string() && j.get_ref<const std::string&>().size() > budget) return false;
  out += j.dump();
  return out.size() <= budget;
}

}  // namespace

void ReadContext::Error(const std::string& pointer, const std::string& message) const {
  // Without a report callback the message is dropped. Otherwise it reads "file: pointer: message",
  // leaving out a part that is empty.
  if (!report) return;
  std::string line = file.empty() ? "" : file + ": ";
  if (!pointer.empty()) line += pointer + ": ";
  report(line + message);
}

void ReadContext::Warn(const std::string& pointer, const std::string& message) const {
  // A context with neither callback stays silent. With only report set, the warning goes to the
  // log, so report receives errors alone.
  if (!report && !warn) return;
  std::string line = file.empty() ? "" : file + ": ";
  if (!pointer.empty()) line += pointer + ": ";
  if (warn)
    warn(line + message);
  else
    Log::Warning(line + message);
}

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Going character by character
// keeps the "~" of a fresh "~1" from being escaped again.
std::string JsonPointerToken(std::string_view key) {
  std::string s;
  for (char c : key) {
    if (c == '~') {
      s += "~0";
    } else if (c == '/') {
      s += "~1";
    } else {
      s += c;
    }
  }
  return s;
}

std::string DescribeJson(const Json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // 37 characters and the dots make 40, the same limit as for other values.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return "string \"" + s + "\"";
  }
  if (j.is_object()) return "an object";
  std::string d;
  // Numbers, booleans and null are far shorter than 40 characters, so only an array can fall
  // through to the line below.
  if (AppendShort(j, d, 40)) return d;
  return "an array of " + std::to_string(j.size());
}

bool ReadField(const Json& j, const FieldType& t, void* p, const ReadContext& ctx, const std::string& pointer,
               const std::string& label) {
  // False for a wrong kind or a record with a faulty field. A failed asset load or a dropped list
  // element has been reported but still gives true.
  return Read(j, t, p, ctx, pointer, label, false) == Got::kOk;
}

bool ReadFields(const Json& j, const std::function<void(FieldVisitor&)>& visit, const ReadContext& ctx,
                const std::string& pointer, const std::string& label,
                std::initializer_list<std::string_view> skip) {
  return ReadRecord(j, visit, ctx, pointer, label, skip, nullptr);
}

Json WriteField(const FieldType& t, const void* p, const WriteContext& ctx, const std::string& label) {
  switch (t.kind) {
    case FieldKind::kBool:
      return *static_cast<const bool*>(p);
    case FieldKind::kInt:
      return *static_cast<const int*>(p);
    case FieldKind::kFloat:
      return FloatJson(*static_cast<const float*>(p), ctx, label);
    case FieldKind::kDouble:
      return RealJson(*static_cast<const double*>(p), ctx, label);
    case FieldKind::kString:
      return *static_cast<const std::string*>(p);
    case FieldKind::kEnum: {
      const int v = t.getInt(p);
      const auto names = t.enumNames ? t.enumNames() : std::span<const char* const>{};
      // A value with no name is written as its number instead of being lost.
      if (v >= 0 && v < static_cast<int>(names.size())) return names[v];
      return v;
    }
    case FieldKind::kVec2: {
      const Vec2& v = *static_cast<const Vec2*>(p);
      // The parts share one label, so a report names the field and not the part.
      return Json::array({PartJson(v.x, ctx, label), PartJson(v.y, ctx, label)});
    }
    case FieldKind::kVec3: {
      const Vec3& v = *static_cast<const Vec3*>(p);
      return Json::array({PartJson(v.x, ctx, label), PartJson(v.y, ctx, label), PartJson(v.z, ctx, label)});
    }
    case FieldKind::kVec4: {
      const Vec4& v = *static_cast<const Vec4*>(p);
      return Json::array({PartJson(v.x, ctx, label), PartJson(v.y, ctx, label), PartJson(v.z, ctx, label),
                          PartJson(v.w, ctx, label)});
    }
    case FieldKind::kQuat: {
      // Stored as Euler degrees because that is the form Read takes for a rotation. The angles may
      // differ from those once typed in and still mean the same rotation.
      const Vec3 e = math::EulerAngles(*static_cast<const Quat*>(p));
      return Json::array({PartJson(AngleOut(e.x), ctx, label), PartJson(AngleOut(e.y), ctx, label),
                          PartJson(AngleOut(e.z), ctx, label)});
    }
    case FieldKind::kColor: {
      const Color& c = *static_cast<const Color*>(p);
      Json a = Json::array({PartJson(c.r, ctx, label), PartJson(c.g, ctx, label), PartJson(c.b, ctx, label)});
      // Alpha 1 is left out because Read fills it in: red is [1, 0, 0], and half-transparent red
      // is [1, 0, 0, 0.5].
      if (c.a != 1.0f) a.push_back(PartJson(c.a, ctx, label));
      return a;
    }
    case FieldKind::kRef: {
      Object* o = t.getRef(p);
      if (!o) return nullptr;
      // Without a refText callback, every reference that isn't null ends up as null with a report.
      std::string text = ctx.refText ? ctx.refText(o) : std::string();
      if (text.empty()) {
        if (ctx.report) ctx.report(label + " refers to an object outside what is written; written as null");
        return nullptr;
      }
      return text;
    }
    case FieldKind::kAsset: {
      const std::string path = t.getPath(p);
      // A path takes precedence over an inline value; with neither, the field is null.
      if (!path.empty()) return path;
      if (const void* value = t.inlineValue ? t.inlineValue(p) : nullptr) {
        void* mp = const_cast<void*>(value);  // visited to be written; nothing is changed
        return WriteFields([&t, mp](FieldVisitor& v) { t.visit(mp, v); }, ctx, label);
      }
      return nullptr;
    }
    case FieldKind::kList: {
      Json a = Json::array();
      void* mp = const_cast<void*>(p);  // the list interface is not const; nothing is changed
      const std::size_t n = t.size(p);
      for (std::size_t i = 0; i < n; ++i)
        a.push_back(WriteField(*t.element, t.at(mp, i), ctx, label + "[" + std::to_string(i) + "]"));
      return a;
    }
    case FieldKind::kStruct: {
      void* mp = const_cast<void*>(p);
      return WriteFields([&t, mp](FieldVisitor& v) { t.visit(mp, v); }, ctx, label);
    }
  }
  return nullptr;
}

Json WriteFields(const std::function<void(FieldVisitor&)>& visit, const WriteContext& ctx,
                 const std::string& label) {
  FieldList fl;
  // Collects names and addresses first, so what the visitor hands out must stay valid until the
  // loop below ends. Each collected field is written, including ones still at their default.
  visit(fl);
  Json o = Json::object();
  for (const auto& f : fl.fields) o[f.name] = WriteField(*f.type, f.ptr, ctx, label + "." + f.name);
  return o;
}

namespace {

// 1-based line and column of byte `at` of text.
std::string Where(const std::string& file, const std::string& text, std::size_t at) {
  std::size_t line = 1, col = 1;
  // A parser may stop just past the end of the text, so the offset is limited to its size.
  at = std::min(at, text.size());
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Picks the length by the size of the code point and puts six bits in each following byte: 0x20AC
// takes the three-byte form E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One pass ahead of the parser for what it accepts but the readers must not get: nesting past
// kMaxJsonDepth (the readers recurse on it, and the parser would build it), numbers past the
// double range (the parser throws without a position) and repeated keys (the parser keeps the
// last one silently). It follows the structure only; the parser judges the syntax, so on
// broken text the scan may stop early or see odd keys, which is harmless.
class Scanner {
 public:
  struct Fault {
    std::size_t at;
    std::string why;
  };
  struct Repeat {
    std::size_t at;
    std::string pointer;  // of the repeated key's value
    std::string key;
  };

  explicit Scanner(const std::string& text) : s_(text) {}

  // The first fault, if any; repeats() lists the repeated keys before it.
  std::optional<Fault> Run() {
    // For one call per Scanner: frames_ and repeats_ aren't reset here.
    const std::size_t n = s_.size();
    std::size_t i = 0;
    while (i < n) {
      const char c = s_[i];
      if (c == '{' || c == '[') {
        // Tested before the push, so exactly kMaxJsonDepth open levels are allowed and the next
        // bracket is the fault.
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
          return Fault{i,
                       "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        frames_.push_back(Frame{c == '{'});
        ++i;
      } else if (c == '}' || c == ']') {
        // A closing bracket with nothing open is left to the parser. Nor is the kind of bracket
        // compared: "[}" also pops a frame.
        if (frames_.empty()) return std::nullopt;
        frames_.pop_back();
        ++i;
      } else if (c == ',') {
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          if (f.object) {
            // After a comma, an object's next string is a key again; in an array the comma moves
            // to the next element.
            f.expectKey = true;
          } else {
            ++f.index;
          }
        }
        ++i;
      } else if (c == '"') {
        const std::size_t start = i;
        // In {"a": "b"} the string "a" clears expectKey, so "b" is taken as a value and isn't
        // checked for repeats.
        const bool isKey = !frames_.empty() && frames_.back().object && frames_.back().expectKey;
        std::string key;
        if (!SkipString(i, isKey ? &key : nullptr)) return std::nullopt;
        if (isKey) {
          Frame& f = frames_.back();
          f.expectKey = false;
          // Each occurrence after the first adds an entry, so a key used three times is listed
          // twice. The key is moved into the frame only after both uses here.
          if (!f.keys.insert(key).second)
            repeats_.push_back(Repeat{start, Pointer() + "/" + JsonPointerToken(key), key});
          f.key = std::move(key);
        }
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        const std::size_t start = i;
        // Takes every character that can occur in a number, even in a wrong order such as "1-2";
        // the parser judges that later.
        while (i < n && (std::isdigit(static_cast<unsigned char>(s_[i])) || s_[i] == '.' || s_[i] == 'e' ||
                         s_[i] == 'E' || s_[i] == '+' || s_[i] == '-'))
          ++i;
        const std::string token = s_.substr(start, i - start);
        // 1e400 becomes infinite and is a fault. 1e-400 merely becomes 0 and passes.
        if (std::isinf(std::strtod(token.c_str(), nullptr))) {
          const std::string shown = token.size() > 40 ? token.substr(0, 37) + "..." : token;
          return Fault{start, "number " + shown + " is out of range"};
        }
      } else {
        // Colons, white space and the letters of true, false and null need no tracking.
        ++i;
      }
    }
    return std::nullopt;
  }

  const std::vector<Repeat>& repeats() const { return repeats_; }

 private:
  struct Frame {
    bool object;
    bool expectKey = true;  // objects: the next string is a key
    std::size_t index = 0;  // arrays: the element being read
    std::string key = {};   // objects: the key being read
    // Held per object, so the same key in two sibling objects isn't a repeat.
    std::unordered_set<std::string> keys = {};
  };

  // i is at the opening quote; moves past the closing one. The decoded text goes to *out when
  // asked. False when the string never ends.
  bool SkipString(std::size_t& i, std::string* out) {
    const std::size_t n = s_.size();
    for (++i; i < n; ++i) {
      const char c = s_[i];
      if (c == '"') {
        ++i;
        return true;
      }
      if (c != '\\') {
        if (out) *out += c;
        continue;
      }
      // The character after a backslash is stepped over even when nothing is decoded; otherwise an
      // escaped quote would end the string early.
      if (++i >= n) return false;
      const char e = s_[i];
      if (!out) continue;
      switch (e) {
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        case 'u': {
          std::uint32_t u = 0;
          if (!Hex4(i + 1, u)) break;  // the parser reports it
          // Leaves i on the last hex digit; the loop's own step then moves past it.
          i += 4;
          // Characters above 0xFFFF are written as two escapes, a high and a low surrogate, which
          // are joined here: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          if (u >= 0xD800 && u < 0xDC00 && i + 6 < n && s_[i + 1] == '\\' && s_[i + 2] == 'u') {
            std::uint32_t low = 0;
            if (Hex4(i + 3, low) && low >= 0xDC00 && low < 0xE000) {
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
              i += 6;
            }
          }
          AppendUtf8(*out, u);
          break;
        }
        default:
          *out += e;
      }
    }
    return false;
  }

  bool Hex4(std::size_t at, std::uint32_t& v) const {
    // On false, v may hold the digits read so far, so callers use it only after true.
    if (at + 4 > s_.size()) return false;
    v = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
      const char c = s_[k];
      // Each digit shifts the earlier ones up by four bits: "00e9" builds 0, 0, 0xE, 0xE9.
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // Where the innermost object sits: the key or index taken in each enclosing frame.
  std::string Pointer() const {
    std::string p;
    // Leaves out the innermost frame, whose key the caller adds. At the second b in {"a": [{"b":
    // 1, "b": 2}]} this gives "/a/0", and Run appends "/b".
    for (std::size_t k = 0; k + 1 < frames_.size(); ++k)
      p += "/" + (frames_[k].object ? JsonPointerToken(frames_[k].key) : std::to_string(frames_[k].index));
    return p;
  }

  // Refers to the caller's text, which must outlive the scanner.
  const std::string& s_;
  std::vector<Frame> frames_;
  std::vector<Repeat> repeats_;
};

}  // namespace

bool ParseJson(const std::string& text, Json& out, const ReadContext& ctx) {
  auto malformed = [&](const std::string& where, const std::string& why) {
    if (ctx.report) ctx.report(where + ": malformed JSON: " + why);
    return false;
  };
  Scanner scan(text);
  if (auto fault = scan.Run()) return malformed(Where(ctx.file, text, fault->at), fault->why);
  try {
    // A failed parse throws before the assignment, so out keeps its old value whenever this
    // function returns false.
    out = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // e.byte is 1-based: the byte the parser stopped at. Its own reason follows.
    std::string why = e.what();
    const auto at = why.find("column ");
    const auto colon = at == std::string::npos ? std::string::npos : why.find(": ", at);
    if (colon != std::string::npos) {
      why = why.substr(colon + 2);
    } else if (const auto b = why.find("] "); b != std::string::npos) {
      why = why.substr(b + 2);
    }
    return malformed(Where(ctx.file, text, e.byte > 0 ? e.byte - 1 : 0), why);
  } catch (const Json::exception& e) {
    // Nothing else is known to throw here; should anything, it is still a report, not an abort.
    return malformed(ctx.file, e.what());
  }
  // Reported only once the parse has succeeded, because on broken text the scanner may have taken
  // other strings for keys.
  for (const auto& r : scan.repeats()) {
    const std::string line = Where(ctx.file, text, r.at) + ": key \"" + r.key +
                             "\" appears twice in one object (" + r.pointer + "); the last value is used";
    // Same choice as in ReadContext::Warn, but with line and column, which are known only while
    // the text is at hand.
    if (ctx.warn) {
      ctx.warn(line);
    } else if (ctx.report) {
      Log::Warning(line);
    }
  }
  return true;
}

bool ReadJsonFile(const std::string& path, Json& out, const ReadContext& ctx) {
  std::error_code ec;
  // The overload with an error code returns false instead of throwing. A directory also ends up
  // here as "file not found".
  if (!std::filesystem::is_regular_file(path, ec)) {
    ctx.Error("", "file not found");
    return false;
  }
  // Binary mode keeps line endings as they are, so offsets refer to the file's real bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // Catches a file that exists but can't be opened. An empty file passes, and ParseJson then
  // reports it as malformed.
  if (!in.good() && !in.eof()) {
    ctx.Error("", "can't read the file");
    return false;
  }
  return ParseJson(ss.str(), out, ctx);
}

std::string DumpJson(const Json& j) {
  // Indents by two spaces and ends the text with a line break.
  return j.dump(2) + "\n";
}

}  // namespace eng
