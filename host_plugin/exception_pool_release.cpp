// MinGW builds only. Gives back, when the plug-in DLL is unloaded, the
// emergency pool that the statically linked libstdc++ allocates at load
// (about 19 KiB, kept for throwing when memory runs out) and never frees
// itself: a host that loads and unloads the plug-in would lose it at every
// load.
namespace __gnu_cxx {
// libstdc++'s own hook for this (it frees the pool), declared in no header.
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace host_plugin {
namespace {

class ExceptionPoolRelease {
 public:
  ExceptionPoolRelease() = default;
  ~ExceptionPoolRelease() { __gnu_cxx::__freeres(); }
  ExceptionPoolRelease(const ExceptionPoolRelease&) = delete;
  ExceptionPoolRelease& operator=(const ExceptionPoolRelease&) = delete;
};

// Constructed before, so destroyed after, every other static object of the
// DLL: no destructor can need the pool once it is gone.
__attribute__((init_priority(101))) ExceptionPoolRelease exception_pool_release;

}  // namespace
}  // namespace host_plugin
