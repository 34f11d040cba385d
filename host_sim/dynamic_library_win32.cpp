#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host_sim/dynamic_library.h"
#include "host_sim/module_bytes.h"
#include "host_sim/pe_module_check.h"

namespace host_sim {
namespace {

// The system's text for `code`, one line, with any "%1" filled in with
// `file`; empty when the system has none.
std::string SystemMessage(DWORD code, const std::string& file) {
  char* buffer = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = size > 0 ? std::string(buffer, size) : std::string();
  LocalFree(buffer);
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at)) {
    text.replace(at, 2, file);
    at += file.size();
  }
  return text;
}

// True iff `address` lies in a section of the loaded module `image` that
// holds code. An export whose address lies elsewhere is data, or a
// forwarder into another module's names.
bool IsCodeOf(const unsigned char* image, const void* address) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(address) - image);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::size_t size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
    if (offset >= section->VirtualAddress && offset < section->VirtualAddress + size) {
      return (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
    }
  }
  return false;
}

}  // namespace

// A relative path would go through the DLL search order, which looks
// beside the program before the current folder: "plugins\Tunok.dll" could
// load the Tunok.dll beside plugin-host instead of the one asked for. An
// absolute path loads the very file.
//
// A DLL that breaks a rule of the format that the loader relies on is
// refused before the loader reads it (host_sim/pe_module_check.h), which
// also gives the names of its exports. A file that cannot be read is left
// to the loader, which says why.
std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  const FileBytes file(path);
  PeModuleCheck check;
  if (file.opened()) {
    check = CheckPeModule(file);
    if (check.fault) {
      *error = path + ": " + *check.fault;
      return nullptr;
    }
  }
  std::error_code no_folder;
  const std::filesystem::path absolute = std::filesystem::absolute(path, no_folder);
  HMODULE module = LoadLibraryA(no_folder ? path.c_str() : absolute.string().c_str());
  if (module == nullptr) {
    const DWORD code = GetLastError();
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    const std::string text = SystemMessage(code, file);
    *error = "cannot load " + path + " (Windows error " + std::to_string(code) +
             (text.empty() ? "" : ": " + text) + ")";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module, std::move(check.export_names)));
}

DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

DynamicLibrary::Export DynamicLibrary::FindExport(const std::string& name) const {
  const auto module = static_cast<HMODULE>(handle_);
  const auto address = reinterpret_cast<void*>(GetProcAddress(module, name.c_str()));
  if (address == nullptr) return {};
  const auto* image = static_cast<const unsigned char*>(handle_);
  if (address < image || !IsCodeOf(image, address)) return {true, nullptr};
  return {true, reinterpret_cast<host_abi::ExportFunction*>(address)};
}

const char* DynamicLibrary::ModuleSuffix() { return ".dll"; }

}  // namespace host_sim
