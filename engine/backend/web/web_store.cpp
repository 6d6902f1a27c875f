// clang-format off
// The JavaScript in this file's EM_JS and EM_ASM blocks is not C++: the formatter would split
// its operators (=== becomes == =), so the file is kept as written.
#include "engine/backend/web/web_store.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/math/math.h"

namespace eng {

namespace {

// localStorage access can throw (storage disabled, quota): every call answers instead.
EM_JS(int, web_storage_available, (), {
  try {
    if (typeof localStorage === 'undefined' || localStorage === null) return 0;
    var k = '__vorn_probe__';
    localStorage.setItem(k, '1');
    localStorage.removeItem(k);
    return 1;
  } catch (e) {
    return 0;
  }
});

// Every entry under the prefix as one JSON object, with the prefix taken off; malloc'd.
EM_JS(char*, web_storage_read_all, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var out = {};
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.startsWith(p)) out[k.substring(p.length)] = localStorage.getItem(k);
    }
  } catch (e) {
  }
  var s = JSON.stringify(out);
  var n = lengthBytesUTF8(s) + 1;
  var mem = _malloc(n);
  stringToUTF8(s, mem, n);
  return mem;
});

// Applies one batch: a JSON object of key -> text, or null to remove; cleared first when asked.
EM_JS(int, web_storage_write, (const char* prefix, int clear, const char* batch), {
  var p = UTF8ToString(prefix);
  try {
    if (clear) {
      var gone = [];
      for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k !== null && k.startsWith(p)) gone.push(k);
      }
      gone.forEach(function(k) { localStorage.removeItem(k); });
    }
    var b = JSON.parse(UTF8ToString(batch));
    for (var key in b) {
      if (b[key] === null) localStorage.removeItem(p + key);
      else localStorage.setItem(p + key, b[key]);
    }
    return 1;
  } catch (e) {
    console.warn('store: ' + e);
    return 0;
  }
});

}  // namespace

WebStore::WebStore(std::string prefix) : prefix_(std::move(prefix)) {
  available_ = web_storage_available() != 0;
  if (!available_) {
    Log::Warning("store: the browser's storage is not available; progress is kept in memory only");
    return;
  }
  char* raw = web_storage_read_all(prefix_.c_str());
  const nlohmann::json all = nlohmann::json::parse(raw, nullptr, false);
  std::free(raw);
  ValueMap values;
  if (all.is_object()) {
    for (const auto& [key, text] : all.items()) {
      Value v;
      if (text.is_string() && Decode(text.get<std::string>(), v)) {
        values.emplace(key, std::move(v));
      } else {
        Log::Warning("store: browser entry \"" + prefix_ + key + "\" is not a stored value; left out");
      }
    }
  }
  ReplaceAll(std::move(values));
}

std::string WebStore::Encode(const Value& value) {
  switch (value.index()) {
    case 0: return "0:" + std::to_string(std::get<std::int32_t>(value));
    case 1: return "1:" + math::FormatGeneral(std::get<float>(value));
    default: return "2:" + std::get<std::string>(value);
  }
}

bool WebStore::Decode(const std::string& text, Value& value) {
  if (text.size() < 2 || text[1] != ':') return false;
  const std::string body = text.substr(2);
  switch (text[0]) {
    case '0': {
      std::int32_t i = 0;
      const auto r = std::from_chars(body.data(), body.data() + body.size(), i);
      if (body.empty() || r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
      value = i;
      return true;
    }
    case '1': {
      float f = 0;
      if (!math::ParseFloat(body, f)) return false;
      value = f;
      return true;
    }
    case '2': value = body; return true;
    default: return false;
  }
}

bool WebStore::Persist(const Changes& changes) {
  if (!available_) return true;  // memory only, as said at start
  nlohmann::json batch = nlohmann::json::object();
  for (const auto& [key, v] : changes.keys) batch[key] = v ? nlohmann::json(Encode(*v)) : nlohmann::json(nullptr);
  return web_storage_write(prefix_.c_str(), changes.cleared ? 1 : 0, batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str()) != 0;
}

}  // namespace eng
