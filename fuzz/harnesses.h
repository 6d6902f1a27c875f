#pragma once
// Fuzz harnesses for everything the game reads from files: each takes any bytes and must
// neither crash nor trip a sanitizer; a broken input is only reported (quietly here). They
// are built into libFuzzer programs by the fuzz preset and, in every build, into a test that
// replays the corpora under fuzz/corpus/<name>/.
//
// A harness also checks what must hold for any input (for instance that what the writer puts
// out reads back without a fault and writes out the same again) and calls Fail when it does
// not.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vorn::fuzz {

using Run = int (*)(const std::uint8_t* data, std::size_t size);

struct Harness {
  const char* name;  // the corpus folder and the fuzz program's suffix: fuzz_<name>
  Run run;
};

// scene, template, template_file (files a, b, c, d of a template folder, separated by NUL
// bytes), catalogue (first byte: which catalogue), fields (first line: the
// component type), wav, rich_text (first bytes: size and box), store, texture, font, material,
// command_line (arguments separated by NUL bytes).
std::span<const Harness> All();
const Harness* Find(const std::string& name);

// A broken promise: by default printed and abort() (what a fuzzer catches); the replay test
// sets its own handler to fail the case instead.
void Fail(const std::string& why);
void SetFailHandler(std::function<void(const std::string&)> handler);

int Scene(const std::uint8_t* data, std::size_t size);
int Template(const std::uint8_t* data, std::size_t size);
int TemplateFile(const std::uint8_t* data, std::size_t size);
int Catalogue(const std::uint8_t* data, std::size_t size);
int Fields(const std::uint8_t* data, std::size_t size);
int Wav(const std::uint8_t* data, std::size_t size);
int RichText(const std::uint8_t* data, std::size_t size);
int Store(const std::uint8_t* data, std::size_t size);
int Texture(const std::uint8_t* data, std::size_t size);
int Font(const std::uint8_t* data, std::size_t size);
int Material(const std::uint8_t* data, std::size_t size);
int CommandLine(const std::uint8_t* data, std::size_t size);

// Shared by the harnesses: registers every type once, quiets the log, and resets every
// program-run static (caches, catalogues) before and after the run, so that runs do not see
// each other and nothing of a run is alive between runs (objects live in memory the leak
// checker does not scan). The asset root is the shipped folder.
struct RunScope {
  RunScope();
  ~RunScope();
  RunScope(const RunScope&) = delete;
};
// A folder of the process for files a harness must put on disk; removed at exit.
const std::string& ScratchDir();

}  // namespace vorn::fuzz
