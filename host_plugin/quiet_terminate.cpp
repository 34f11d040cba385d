// MinGW builds only: replaces libstdc++'s default terminate handler inside
// each plug-in DLL. The default one demangles the exception's type and
// prints it to stderr; a plug-in prints nothing, and leaving the demangler
// out saves about a fifth of the DLL. RunExport keeps exceptions from ever
// reaching terminate; should one get there anyway, the host still stops.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
