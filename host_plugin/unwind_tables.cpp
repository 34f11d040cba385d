// MinGW i686 builds only. Makes sure the plug-in's own exception unwinder
// knows the plug-in's unwind tables.
//
// Each plug-in DLL links the GCC runtime statically, so it throws and
// catches with its own copy of the DWARF-2 unwinder, which finds a frame's
// unwind table only in the tables registered with that copy. GCC's start-up
// code registers the DLL's tables at load, but when the process already
// holds the shared GCC runtime (libgcc_s_dw2-1.dll, loaded by the host or by
// another plug-in) it registers them there instead, and every exception in
// the plug-in then ends in std::terminate. Here, after start-up, the
// plug-in checks that its own unwinder finds its tables, registers them
// with it when it does not, and takes them back when it is unloaded.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstring>

extern "C" {
// The GCC runtime's registry of unwind tables (unwind-dw2-fde).
void __register_frame_info(const void* eh_frame, void* object);
void* __deregister_frame_info(const void* eh_frame);
const void* _Unwind_Find_FDE(void* pc, void* bases);
}

namespace host_plugin {
namespace {

// True iff `section` is this module's .eh_frame. Its name is cut to
// ".eh_fram" in a stripped image; in one with symbols it is a long name
// ("/4"), then told from the debug sections (discarded at load) by
// starting with a CIE (an entry whose id is 0).
bool IsEhFrame(const IMAGE_SECTION_HEADER& section, const unsigned char* data) {
  if (std::memcmp(section.Name, ".eh_fram", 8) == 0) return true;
  if (section.Name[0] != '/' || (section.Characteristics & IMAGE_SCN_MEM_DISCARDABLE) != 0 ||
      section.Misc.VirtualSize < 8) {
    return false;
  }
  std::uint32_t length = 0;
  std::uint32_t id = 1;
  std::memcpy(&length, data, sizeof length);
  std::memcpy(&id, data + 4, sizeof id);
  return length != 0 && id == 0;
}

// Returns the start of this module's .eh_frame section, or nullptr.
const void* OwnEhFrame() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&OwnEhFrame), &module)) {
    return nullptr;
  }
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (IsEhFrame(*section, base + section->VirtualAddress)) return base + section->VirtualAddress;
  }
  return nullptr;
}

class UnwindTables {
 public:
  UnwindTables() {
    void* bases[3] = {};
    if (_Unwind_Find_FDE(reinterpret_cast<void*>(&OwnEhFrame), bases) != nullptr) return;
    eh_frame_ = OwnEhFrame();
    if (eh_frame_ != nullptr) __register_frame_info(eh_frame_, object_);
  }
  ~UnwindTables() {
    if (eh_frame_ != nullptr) __deregister_frame_info(eh_frame_);
  }
  UnwindTables(const UnwindTables&) = delete;
  UnwindTables& operator=(const UnwindTables&) = delete;

 private:
  const void* eh_frame_ = nullptr;
  // The registry's bookkeeping for these tables (its struct object, a few
  // pointers), owned by the registry while they are registered.
  alignas(void*) unsigned char object_[16 * sizeof(void*)] = {};
};

// Constructed after GCC's start-up code has registered the tables (its
// constructors run first), destroyed before it takes them back.
UnwindTables unwind_tables;

}  // namespace
}  // namespace host_plugin
