#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host_sim/dynamic_library.h"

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

// True iff `count` items of `item_size` bytes at `offset` lie within an
// image of `image_size` bytes, without overflow.
bool Within(DWORD image_size, DWORD offset, DWORD count, DWORD item_size) {
  return offset <= image_size && count <= (image_size - offset) / item_size;
}

// The names of the module's export directory, read from its loaded image,
// that name code. The loader does not check the directory: every table, index
// and name in it is checked against the image's size before it is read, and
// an entry that points outside is left out.
std::vector<std::string> ImageExportNames(const unsigned char* image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const DWORD image_size = nt->OptionalHeader.SizeOfImage;
  if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return {};
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.Size == 0 ||
      !Within(image_size, directory.VirtualAddress, 1, sizeof(IMAGE_EXPORT_DIRECTORY))) {
    return {};
  }
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(image + directory.VirtualAddress);
  const DWORD name_count = exports->NumberOfNames;
  const DWORD function_count = exports->NumberOfFunctions;
  if (!Within(image_size, exports->AddressOfNames, name_count, sizeof(DWORD)) ||
      !Within(image_size, exports->AddressOfNameOrdinals, name_count, sizeof(WORD)) ||
      !Within(image_size, exports->AddressOfFunctions, function_count, sizeof(DWORD))) {
    return {};
  }
  const auto* name_addresses = reinterpret_cast<const DWORD*>(image + exports->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(image + exports->AddressOfNameOrdinals);
  const auto* functions = reinterpret_cast<const DWORD*>(image + exports->AddressOfFunctions);
  std::vector<std::string> names;
  for (DWORD i = 0; i < name_count; ++i) {
    const DWORD name_address = name_addresses[i];
    if (ordinals[i] >= function_count || functions[ordinals[i]] >= image_size ||
        name_address >= image_size) {
      continue;
    }
    if (!IsCodeOf(image, image + functions[ordinals[i]])) continue;
    const char* name = reinterpret_cast<const char*>(image + name_address);
    const std::size_t longest = image_size - name_address;
    const std::size_t length = strnlen(name, longest);
    if (length == longest) continue;  // no NUL before the image's end
    names.emplace_back(name, length);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A relative path would go through the DLL search order, which looks
// beside the program before the current folder: "plugins\Tunok.dll" could
// load the Tunok.dll beside plugin-host instead of the one asked for. An
// absolute path loads the very file.
std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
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
  return std::unique_ptr<DynamicLibrary>(
      new DynamicLibrary(module, ImageExportNames(reinterpret_cast<const unsigned char*>(module))));
}

DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

DynamicLibrary::Export DynamicLibrary::FindExport(const std::string& name) const {
  const auto module = static_cast<HMODULE>(handle_);
  const auto address = reinterpret_cast<void*>(GetProcAddress(module, name.c_str()));
  if (address == nullptr) return {};
  const auto* image = static_cast<const unsigned char*>(handle_);
  if (address < image || !IsCodeOf(image, address)) return {true, nullptr};
  return {true, reinterpret_cast<host_plugin::ExportFunction*>(address)};
}

const char* DynamicLibrary::ModuleSuffix() { return ".dll"; }

}  // namespace host_sim
