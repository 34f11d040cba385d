// MinGW builds only. The plug-in DLL's own store for thread-local variables,
// in place of the GCC runtime's.
//
// MinGW's GCC keeps thread-local variables in emulated TLS: each use calls
// __emutls_get_address, which finds this thread's copy. The one in the
// statically linked libgcc takes a Windows TLS slot and a semaphore at its
// first use and never gives them back, so every load that throws (the C++
// runtime's exception state is thread-local) would leave one slot behind,
// and a process has only 1,088. This one takes its slot at the first use
// too, but frees the slot and every copy when the DLL is unloaded. Copies
// made for threads that have ended wait until then.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A thread-local variable as the compiler describes it to the runtime.
struct EmulatedTlsVariable {
  std::uintptr_t size;
  std::uintptr_t align;
  // 0 until the variable's first use, then its place in each thread's array
  // (from 1).
  std::uintptr_t index;
  // The first value of each copy, or nullptr when it starts as zeroes.
  const void* initial_value;
};

class EmulatedTls {
 public:
  constexpr EmulatedTls() = default;
  ~EmulatedTls() {
    while (blocks_ != nullptr) {
      Block* next = blocks_->next;
      std::free(blocks_);
      blocks_ = next;
    }
    if (tls_index_ != TLS_OUT_OF_INDEXES) TlsFree(tls_index_);
    tls_index_ = TLS_OUT_OF_INDEXES;
  }
  EmulatedTls(const EmulatedTls&) = delete;
  EmulatedTls& operator=(const EmulatedTls&) = delete;

  // Returns the calling thread's copy of `variable`, made on first use.
  void* Address(EmulatedTlsVariable& variable) {
    AcquireSRWLockExclusive(&lock_);
    if (tls_index_ == TLS_OUT_OF_INDEXES) {
      tls_index_ = TlsAlloc();
      if (tls_index_ == TLS_OUT_OF_INDEXES) std::abort();
    }
    if (variable.index == 0) variable.index = ++variables_;

    // This thread's copies, by index; element 0 holds how many follow.
    auto* copies = static_cast<void**>(TlsGetValue(tls_index_));
    const std::uintptr_t count =
        copies == nullptr ? 0 : reinterpret_cast<std::uintptr_t>(copies[0]);
    if (variable.index > count) {
      auto* grown = static_cast<void**>(Allocate((variables_ + 1) * sizeof(void*), alignof(void*)));
      if (copies != nullptr) std::memcpy(grown + 1, copies + 1, count * sizeof(void*));
      grown[0] = reinterpret_cast<void*>(variables_);
      if (!TlsSetValue(tls_index_, grown)) std::abort();
      copies = grown;
    }
    void*& copy = copies[variable.index];
    if (copy == nullptr) {
      copy = Allocate(variable.size, variable.align);
      if (variable.initial_value != nullptr)
        std::memcpy(copy, variable.initial_value, variable.size);
    }
    ReleaseSRWLockExclusive(&lock_);
    return copy;
  }

 private:
  // The head of an allocation; all of them are chained for the unload.
  struct Block {
    Block* next;
  };

  // Returns `size` zeroed bytes aligned to `align` (a power of two).
  void* Allocate(std::uintptr_t size, std::uintptr_t align) {
    if (align < alignof(Block)) align = alignof(Block);
    auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block) + align - 1 + size));
    if (block == nullptr) std::abort();
    block->next = blocks_;
    blocks_ = block;
    const auto start = reinterpret_cast<std::uintptr_t>(block + 1);
    return reinterpret_cast<void*>((start + align - 1) & ~(align - 1));
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  DWORD tls_index_ = TLS_OUT_OF_INDEXES;
  std::uintptr_t variables_ = 0;
  Block* blocks_ = nullptr;
};

// Ready before any constructor runs (it needs none); destroyed after the
// DLL's other static objects, which may still throw as they go.
__attribute__((init_priority(101))) EmulatedTls emulated_tls;

}  // namespace

// Replaces libgcc's: the linker then takes no emulated TLS from libgcc.
extern "C" void* __emutls_get_address(EmulatedTlsVariable* variable) {
  return emulated_tls.Address(*variable);
}
