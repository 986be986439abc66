// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/unarr/unarrdiagnostics.h"

#include <unarr.h>

#include <cstdio>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What libunarr reads as stderr once redirected.
FILE* g_unarrStderr = nullptr;

// Reports every byte as written, so stdio sees success while the data is dropped.
ssize_t DiscardWrite(void*, const char*, size_t size)
{
    return ssize_t(size);
}

struct SearchState
{
    // libunarr's GOT entry for stderr: it holds the address of the FILE*
    // variable the library reads.
    FILE*** slot = nullptr;
    bool readOnly = false; // in the part the loader makes read-only (RELRO)
};

// The dynamic section's addresses are relocated by the loader on this
// platform; an unrelocated one is an offset from the object's base.
ElfW(Addr) Absolute(ElfW(Addr) base, ElfW(Addr) value)
{
    // Example: with base 0x7f0000000000, a value of 0x3000 is taken as an offset and gives
    // 0x7f0000003000.
    return value < base ? base + value : value;
}

void FindStderrSlot(const dl_phdr_info* info, SearchState& state)
{
    const ElfW(Dyn)* dynamic = nullptr;
    // If there are several PT_DYNAMIC headers, the last one found is used.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    }
    if (!dynamic)
        return;
    const ElfW(Addr) base = info->dlpi_addr;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    // Slot 0 is the DT_RELA table and slot 1 the DT_JMPREL (PLT) table. Their sizes are byte
    // counts.
    const ElfW(Rela) * relocations[2] = {};
    size_t sizes[2] = {};
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(Absolute(base, d->d_un.d_ptr));
            break;
        case DT_STRTAB:
            names = reinterpret_cast<const char*>(Absolute(base, d->d_un.d_ptr));
            break;
        case DT_RELA:
            relocations[0] = reinterpret_cast<const ElfW(Rela)*>(Absolute(base, d->d_un.d_ptr));
            break;
        case DT_RELASZ:
            sizes[0] = d->d_un.d_val;
            break;
        case DT_JMPREL:
            relocations[1] = reinterpret_cast<const ElfW(Rela)*>(Absolute(base, d->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            sizes[1] = d->d_un.d_val;
            break;
        }
    }
    if (!symbols || !names)
        return;
    for (int table = 0; table < 2; ++table) {
        // Each byte count is divided by the entry size. A table that was not found is skipped.
        for (size_t i = 0; relocations[table] && i < sizes[table] / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& rela = relocations[table][i];
            // Only the x86-64 relocation types that store a symbol's address are checked.
            const auto type = ELF64_R_TYPE(rela.r_info);
            if (type != R_X86_64_GLOB_DAT && type != R_X86_64_64)
                continue;
            // The relocation's symbol index picks a symbol, whose name is read from the string
            // table. The first "stderr" match ends the search.
            if (std::strcmp(names + symbols[ELF64_R_SYM(rela.r_info)].st_name, "stderr") == 0) {
                state.slot = reinterpret_cast<FILE***>(base + rela.r_offset);
                for (int p = 0; p < info->dlpi_phnum; ++p) {
                    const ElfW(Phdr)& header = info->dlpi_phdr[p];
                    // r_offset and p_vaddr are both relative to the object's base, so they are
                    // compared directly to tell whether the slot lies in RELRO.
                    if (header.p_type == PT_GNU_RELRO && rela.r_offset >= header.p_vaddr
                        && rela.r_offset < header.p_vaddr + header.p_memsz)
                        state.readOnly = true;
                }
                return;
            }
        }
    }
}

int VisitObject(dl_phdr_info* info, size_t, void* data)
{
    // Returning 1 stops dl_iterate_phdr after the first object whose name contains "libunarr.so";
    // returning 0 moves on to the next object.
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libunarr.so"))
        return 0;
    FindStderrSlot(info, *static_cast<SearchState*>(data));
    return 1;
}

bool Redirect()
{
    // Referencing the library makes sure it is loaded before it is searched.
    [[maybe_unused]] volatile auto keep = &ar_open_rar_archive;
    SearchState state;
    dl_iterate_phdr(VisitObject, &state);
    if (!state.slot)
        return false;
    // The stream has only a write function. Reading, seeking and closing are left unset.
    static const cookie_io_functions_t kDiscard { nullptr, DiscardWrite, nullptr, nullptr };
    g_unarrStderr = fopencookie(nullptr, "w", kDiscard);
    if (!g_unarrStderr)
        return false;
    // Unbuffered, so nothing collects in the stream.
    setvbuf(g_unarrStderr, nullptr, _IONBF, 0);
    // The slot holds the address of the FILE* the library reads, so pointing it at g_unarrStderr
    // makes every later use of stderr inside libunarr see the discarding stream.
    if (!state.readOnly) {
        *state.slot = &g_unarrStderr;
        return true;
    }
    // The loader made the slot read-only after relocating it.
    const long page = sysconf(_SC_PAGESIZE);
    // Rounds the slot's address down to its page by clearing the low bits: with 4096-byte pages,
    // the low 12 bits.
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(state.slot) & ~uintptr_t(page - 1));
    if (mprotect(start, size_t(page), PROT_READ | PROT_WRITE) != 0)
        return false;
    *state.slot = &g_unarrStderr;
    // Makes the page read-only again after the write.
    mprotect(start, size_t(page), PROT_READ);
    return true;
}

} // namespace

bool SilenceUnarrDiagnostics()
{
    static std::once_flag once;
    static bool silenced = false;
    // call_once runs Redirect a single time even when the first calls come from several threads at
    // once. Later calls return the stored result.
    std::call_once(once, [] { silenced = Redirect(); });
    return silenced;
}
