/*
 * Holds the table of harnesses and what their runs lean on: lookup by name, reporting of a broken
 * promise, a fresh program state and a scratch folder. Fail hands its message to the handler and
 * returns if one is set, and otherwise prints and aborts, so harness code must be ready to go on
 * after it. A RunScope has to exist before a harness touches engine state that outlives a run. The
 * handler, sink and folder name live in function-local statics, made on first use and kept for the
 * process.
 */
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/audio/audio_types.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/object_memory.h"
#include "engine/scene/statics.h"
#include "fuzz/harnesses.h"
#include "game/register_types.h"

// Present only when the AddressSanitizer runtime is linked in.
extern "C" int __asan_address_is_poisoned(const volatile void* addr) __attribute__((weak));

namespace vorn::fuzz {

namespace {

class QuietSink : public eng::LogSink {
 public:
  void Write(eng::LogLevel, std::string_view) override {}
};

std::function<void(const std::string&)>& FailHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

const Harness kAll[] = {
    {"scene", &Scene},         {"template", &Template}, {"template_file", &TemplateFile},
    {"catalogue", &Catalogue}, {"fields", &Fields},     {"wav", &Wav},
    {"rich_text", &RichText},  {"store", &Store},       {"texture", &Texture},
    {"font", &Font},           {"material", &Material}, {"command_line", &CommandLine},
};

}  // namespace

std::span<const Harness> All() {
  return kAll;
}

const Harness* Find(const std::string& name) {
  for (const Harness& h : kAll)
    if (name == h.name) return &h;
  return nullptr;
}

void Fail(const std::string& why) {
  if (FailHandler()) return FailHandler()(why);
  std::fprintf(stderr, "fuzz: %s\n", why.c_str());
  std::abort();
}

void SetFailHandler(std::function<void(const std::string&)> handler) {
  FailHandler() = std::move(handler);
}

// A scope declared first in a harness is destroyed last, so this reset runs after the harness's
// own scenes and components are gone.
RunScope::~RunScope() {
  eng::Statics::ResetAll();
}

RunScope::RunScope() {
  static QuietSink quiet;
  // The weak symbol's address is null without the sanitizer runtime, and the arena check then
  // drops out.
  static const bool registered = [] {
    RegisterGameTypes();
    // A fuzzer that cannot see scene objects misses every use after free in them.
    if (__asan_address_is_poisoned && eng::memory::Pooled())
      Fail("scene objects come from the object arena, which AddressSanitizer cannot see into");
    return true;
  }();
  (void)registered;
  eng::Log::SetSink(&quiet);
  eng::Statics::ResetAll();
  // Set for each run because some harnesses point the root at their own folder.
  eng::Resources::SetRoot(VORN_FUZZ_ASSETS);
}

const std::string& ScratchDir() {
  // Never freed: the exit handler still needs the name.
  static const std::string* dir = [] {
    // /dev/shm when there is one: the store harness writes and syncs a file every run.
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    // mkdtemp overwrites the six X in place, so it needs a writable string.
    std::string pattern = base + "/vorn_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern.data());
    // If no folder could be made, the shared base is used as it is and no removal is registered,
    // which would otherwise delete the whole of it at exit.
    auto* path = new std::string(made ? made : base);
    if (made)
      std::atexit([] {
        // The error_code form keeps a failed removal from throwing inside an exit handler.
        std::error_code e;
        std::filesystem::remove_all(*dir, e);
      });
    return path;
  }();
  return *dir;
}

}  // namespace vorn::fuzz
