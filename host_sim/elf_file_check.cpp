/*
 * Tells from the bytes alone whether an ELF file has been cut short. ElfFileFault passes over what
 * is no ELF file, then picks the 32-bit or 64-bit header types for FaultOf, which goes from the
 * file header to the program headers and on to the segments they describe. Holds must confirm a
 * range before Read copies from it.
 */
#include "host_sim/elf_file_check.h"

#include <elf.h>

#include <cstdint>
#include <cstring>

namespace host_sim {
namespace {

template <typename Header>
Header Read(std::string_view file, std::uint64_t offset) {
  // Copied rather than cast, as the bytes at this offset need not be aligned for Header.
  Header header;
  std::memcpy(&header, file.data() + offset, sizeof header);
  return header;
}

// True iff [offset, offset + size) lies within the file, without overflow.
bool Holds(std::string_view file, std::uint64_t offset, std::uint64_t size) {
  // Subtracting avoids a sum that could wrap. In a 100-byte file, offset 90 with size 20 fails
  // because only 10 bytes remain.
  return offset <= file.size() && size <= file.size() - offset;
}

// The file's byte order is the host's: the loader refuses any other before
// it maps a page, as it refuses another class or machine.
template <typename FileHeader, typename ProgramHeader>
std::optional<std::string> FaultOf(std::string_view file) {
  if (!Holds(file, 0, sizeof(FileHeader))) return "the file ends inside its ELF header";
  const auto header = Read<FileHeader>(file, 0);
  if (header.e_phnum == 0) return std::nullopt;
  if (header.e_phentsize != sizeof(ProgramHeader)) {
    return "its program headers are not of this system's size";
  }
  if (!Holds(file, header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ProgramHeader))) {
    return "the file ends inside its program headers";
  }
  for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = Read<ProgramHeader>(file, header.e_phoff + i * sizeof(ProgramHeader));
    if (segment.p_type == PT_LOAD && !Holds(file, segment.p_offset, segment.p_filesz)) {
      return "the file ends inside a segment that is loaded (" + std::to_string(file.size()) +
             " bytes, the segment runs to " + std::to_string(segment.p_offset + segment.p_filesz) +
             ")";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ElfFileFault(std::string_view file) {
  // Too short to hold the class byte read below, so only the magic number can tell a cut ELF file
  // from another kind.
  if (file.size() < EI_NIDENT) {
    if (file.size() >= SELFMAG && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0) {
      return "the file ends inside its ELF header";
    }
    return std::nullopt;
  }
  if (std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) return std::nullopt;
  switch (file[EI_CLASS]) {
    case ELFCLASS32:
      return FaultOf<Elf32_Ehdr, Elf32_Phdr>(file);
    case ELFCLASS64:
      return FaultOf<Elf64_Ehdr, Elf64_Phdr>(file);
    default:
      return std::nullopt;
  }
}

}  // namespace host_sim
