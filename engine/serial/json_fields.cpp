#include "engine/serial/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

namespace {

// Floats are written through their shortest text so that 0.1f appears as 0.1, not as the
// nearest double.
double FloatOut(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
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
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool ToFloats(const Json& j, std::size_t minN, std::size_t maxN, float* out, std::size_t& n) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
  n = j.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = static_cast<float>(j[i].get<double>());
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
      return "an asset path or null";
    case FieldKind::kList:
      return "a list";
    case FieldKind::kStruct:
      return "an object";
  }
  return "?";
}

// Euler angles read back with float noise (89.99999); four decimals keep files tidy.
double AngleOut(float a) {
  double r = std::round(static_cast<double>(a) * 1e4) / 1e4;
  if (r >= 360.0) r -= 360.0;
  if (r == 0.0) r = 0.0;  // no "-0"
  return FloatOut(static_cast<float>(r));
}

}  // namespace

void ReadContext::Error(const std::string& pointer, const std::string& message) const {
  if (!report) return;
  std::string line = file.empty() ? "" : file + ": ";
  if (!pointer.empty()) line += pointer + ": ";
  report(line + message);
}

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
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return "string \"" + s + "\"";
  }
  if (j.is_object()) return "an object";
  std::string d = j.dump();
  if (j.is_array() && d.size() > 40) return "an array of " + std::to_string(j.size());
  return d;
}

void ReadField(const Json& j, const FieldType& t, void* p, const ReadContext& ctx, const std::string& pointer,
               const std::string& label) {
  auto bad = [&] { ctx.Error(pointer, label + " expects " + ExpectedText(t) + ", got " + DescribeJson(j)); };
  switch (t.kind) {
    case FieldKind::kBool:
      if (!j.is_boolean()) return bad();
      *static_cast<bool*>(p) = j.get<bool>();
      return;
    case FieldKind::kInt: {
      int v = 0;
      if (!ToInt(j, v)) return bad();
      *static_cast<int*>(p) = v;
      return;
    }
    case FieldKind::kFloat: {
      double v = 0;
      if (!ToReal(j, v)) return bad();
      *static_cast<float*>(p) = static_cast<float>(v);
      return;
    }
    case FieldKind::kDouble: {
      double v = 0;
      if (!ToReal(j, v)) return bad();
      *static_cast<double*>(p) = v;
      return;
    }
    case FieldKind::kString:
      if (!j.is_string()) return bad();
      *static_cast<std::string*>(p) = j.get<std::string>();
      return;
    case FieldKind::kEnum: {
      const auto names = t.enumNames ? t.enumNames() : std::span<const char* const>{};
      if (j.is_string() && !names.empty()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (s == names[i]) {
            t.setInt(p, static_cast<int>(i));
            return;
          }
        }
        return bad();
      }
      int v = 0;
      if (!ToInt(j, v) || (!names.empty() && (v < 0 || v >= static_cast<int>(names.size())))) return bad();
      t.setInt(p, v);
      return;
    }
    case FieldKind::kVec2:
    case FieldKind::kVec3:
    case FieldKind::kVec4: {
      const std::size_t want = t.kind == FieldKind::kVec2 ? 2 : (t.kind == FieldKind::kVec3 ? 3 : 4);
      float f[4];
      std::size_t n = 0;
      if (!ToFloats(j, want, want, f, n)) return bad();
      if (want == 2) *static_cast<Vec2*>(p) = Vec2(f[0], f[1]);
      if (want == 3) *static_cast<Vec3*>(p) = Vec3(f[0], f[1], f[2]);
      if (want == 4) *static_cast<Vec4*>(p) = Vec4(f[0], f[1], f[2], f[3]);
      return;
    }
    case FieldKind::kQuat: {
      float f[3];
      std::size_t n = 0;
      if (!ToFloats(j, 3, 3, f, n)) return bad();
      *static_cast<Quat*>(p) = math::Euler(f[0], f[1], f[2]);
      return;
    }
    case FieldKind::kColor: {
      float f[4] = {1, 1, 1, 1};
      std::size_t n = 0;
      if (!ToFloats(j, 3, 4, f, n)) return bad();
      *static_cast<Color*>(p) = Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.0f);
      return;
    }
    case FieldKind::kRef:
      if (j.is_null()) {
        t.setRefRaw(p, nullptr);
        return;
      }
      if (!j.is_string()) return bad();
      if (!ctx.refs) {
        ctx.Error(pointer, label + ": references can't be resolved here");
        return;
      }
      ctx.refs->Resolve(p, t, j.get<std::string>(), pointer, label);
      return;
    case FieldKind::kAsset: {
      if (!j.is_null() && !j.is_string()) return bad();
      std::string error;
      if (!t.loadPath(p, j.is_null() ? std::string() : j.get<std::string>(), &error))
        ctx.Error(pointer, label + ": " + error);
      return;
    }
    case FieldKind::kList: {
      if (!j.is_array()) return bad();
      // Fresh elements: a shorter list in the file must not keep old values in its items.
      t.resize(p, 0);
      t.resize(p, j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string idx = std::to_string(i);
        ReadField(j[i], *t.element, t.at(p, i), ctx, pointer + "/" + idx, label + "[" + idx + "]");
      }
      return;
    }
    case FieldKind::kStruct:
      if (!j.is_object()) return bad();
      ReadFields(
          j, [&t, p](FieldVisitor& v) { t.visit(p, v); }, ctx, pointer, label);
      return;
  }
}

bool ReadFields(const Json& j, const std::function<void(FieldVisitor&)>& visit, const ReadContext& ctx,
                const std::string& pointer, const std::string& label,
                std::initializer_list<std::string_view> skip) {
  if (!j.is_object()) {
    ctx.Error(pointer, label + " expects an object, got " + DescribeJson(j));
    return false;
  }
  FieldList fl;
  visit(fl);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (auto s : skip) skipped = skipped || s == key;
    if (skipped) continue;
    const FieldRef* f = fl.Find(key);
    if (!f) {
      ctx.Error(pointer, label + " has no field \"" + key + "\"");
      continue;
    }
    ReadField(it.value(), *f->type, f->ptr, ctx, pointer + "/" + JsonPointerToken(key), label + "." + key);
  }
  return true;
}

Json WriteField(const FieldType& t, const void* p, const WriteContext& ctx, const std::string& label) {
  switch (t.kind) {
    case FieldKind::kBool:
      return *static_cast<const bool*>(p);
    case FieldKind::kInt:
      return *static_cast<const int*>(p);
    case FieldKind::kFloat: {
      const float f = *static_cast<const float*>(p);
      return std::isinf(f) ? RealOut(f) : Json(FloatOut(f));
    }
    case FieldKind::kDouble:
      return RealOut(*static_cast<const double*>(p));
    case FieldKind::kString:
      return *static_cast<const std::string*>(p);
    case FieldKind::kEnum: {
      const int v = t.getInt(p);
      const auto names = t.enumNames ? t.enumNames() : std::span<const char* const>{};
      if (v >= 0 && v < static_cast<int>(names.size())) return names[v];
      return v;
    }
    case FieldKind::kVec2: {
      const Vec2& v = *static_cast<const Vec2*>(p);
      return Json::array({FloatOut(v.x), FloatOut(v.y)});
    }
    case FieldKind::kVec3: {
      const Vec3& v = *static_cast<const Vec3*>(p);
      return Json::array({FloatOut(v.x), FloatOut(v.y), FloatOut(v.z)});
    }
    case FieldKind::kVec4: {
      const Vec4& v = *static_cast<const Vec4*>(p);
      return Json::array({FloatOut(v.x), FloatOut(v.y), FloatOut(v.z), FloatOut(v.w)});
    }
    case FieldKind::kQuat: {
      const Vec3 e = math::EulerAngles(*static_cast<const Quat*>(p));
      return Json::array({AngleOut(e.x), AngleOut(e.y), AngleOut(e.z)});
    }
    case FieldKind::kColor: {
      const Color& c = *static_cast<const Color*>(p);
      Json a = Json::array({FloatOut(c.r), FloatOut(c.g), FloatOut(c.b)});
      if (c.a != 1.0f) a.push_back(FloatOut(c.a));
      return a;
    }
    case FieldKind::kRef: {
      Object* o = t.getRef(p);
      if (!o) return nullptr;
      std::string text = ctx.refText ? ctx.refText(o) : std::string();
      if (text.empty()) {
        if (ctx.report) ctx.report(label + " refers to an object outside what is written; written as null");
        return nullptr;
      }
      return text;
    }
    case FieldKind::kAsset: {
      const std::string path = t.getPath(p);
      if (path.empty()) return nullptr;
      return path;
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
  visit(fl);
  Json o = Json::object();
  for (const auto& f : fl.fields) o[f.name] = WriteField(*f.type, f.ptr, ctx, label + "." + f.name);
  return o;
}

bool ParseJson(const std::string& text, Json& out, const ReadContext& ctx) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // Line and column of the byte the parser stopped at; the parser's own reason follows.
    std::size_t line = 1, col = 1;
    const std::size_t end = e.byte > 0 ? std::min<std::size_t>(e.byte - 1, text.size()) : 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string why = e.what();
    const auto at = why.find("column ");
    const auto colon = at == std::string::npos ? std::string::npos : why.find(": ", at);
    if (colon != std::string::npos) {
      why = why.substr(colon + 2);
    } else if (const auto b = why.find("] "); b != std::string::npos) {
      why = why.substr(b + 2);
    }
    if (ctx.report)
      ctx.report(ctx.file + ":" + std::to_string(line) + ":" + std::to_string(col) +
                 ": malformed JSON: " + why);
    return false;
  }
}

bool ReadJsonFile(const std::string& path, Json& out, const ReadContext& ctx) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ctx.Error("", "file not found");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) {
    ctx.Error("", "can't read the file");
    return false;
  }
  return ParseJson(ss.str(), out, ctx);
}

std::string DumpJson(const Json& j) {
  return j.dump(2) + "\n";
}

}  // namespace eng
