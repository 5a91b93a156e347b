// stackframes-libdw: resolves this process's code addresses with elfutils'
// libdwfl (modules, symbols, line tables) and libdw (the scopes of inlined code).
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "currentexception.h"  // demangled
#include "stackframes.h"

namespace nuvik::stackframes {

namespace {

using crashreport::StackFrame;

// Where a frame's code stands: the line table's place for the innermost
// frame, then each inlined call's own place for the frame around it.
struct SourcePlace {
    std::string file;
    int line = 0;
};

std::string baseName(const char* path) {
    return path != nullptr ? std::filesystem::path(path).filename().string() : "";
}

// A function's name from its debug information: the linkage name demangled
// (with its parameter types), else the plain name.
std::string nameOfScope(Dwarf_Die* scope) {
    Dwarf_Attribute attribute;
    for (int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name}) {
        if (dwarf_attr_integrate(scope, name, &attribute) != nullptr) {
            if (const char* linkage = dwarf_formstring(&attribute)) {
                return demangled(linkage);
            }
        }
    }
    const char* plain = dwarf_diename(scope);
    return plain != nullptr ? plain : "";
}

// The place from which an inlined scope was called.
SourcePlace callPlace(Dwarf_Die* cu, Dwarf_Die* inlined) {
    SourcePlace place;
    Dwarf_Attribute attribute;
    Dwarf_Word fileIndex = 0, line = 0;
    Dwarf_Files* files = nullptr;
    if (dwarf_formudata(dwarf_attr(inlined, DW_AT_call_file, &attribute), &fileIndex) == 0 &&
        dwarf_getsrcfiles(cu, &files, nullptr) == 0) {
        if (const char* file = dwarf_filesrc(files, fileIndex, nullptr, nullptr)) place.file = file;
    }
    if (dwarf_formudata(dwarf_attr(inlined, DW_AT_call_line, &attribute), &line) == 0) {
        place.line = static_cast<int>(line);
    }
    return place;
}

SourcePlace linePlace(Dwfl_Module* module, Dwarf_Addr address) {
    SourcePlace place;
    Dwfl_Line* line = dwfl_module_getsrc(module, address);
    if (line == nullptr) return place;
    int lineNumber = 0;
    if (const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
        place.file = file;
        place.line = lineNumber;
    }
    return place;
}

// The debug information may spell one file two ways ("src/./a.cpp").
bool sameFile(const std::string& one, const char* other) {
    return one == other || std::filesystem::path(one).lexically_normal() ==
                               std::filesystem::path(other).lexically_normal();
}

// The place of a function's code, checked against the file that defines the
// function: GCC's optimiser sometimes leaves out the scope of a call it
// inlined, and the line table (or the call's place) then names the callee's
// file. The function's own file and first line are then the nearest place
// that is true.
SourcePlace placeInOwnFile(Dwarf_Die* function, SourcePlace place) {
    const char* defined = dwarf_decl_file(function);
    int line = 0;
    if (defined == nullptr || place.file.empty() || dwarf_decl_line(function, &line) != 0 ||
        sameFile(place.file, defined)) {
        return place;
    }
    return {defined, line};
}

// The scopes of the code at address (an address within the module's
// addresses, bias taken off), innermost first; null when none.
struct Scopes {
    Dwarf_Die* cu = nullptr;
    Dwarf_Die* dies = nullptr;
    int count = 0;
    Scopes(Dwfl_Module* module, Dwarf_Addr address) {
        Dwarf_Addr bias = 0;
        cu = dwfl_module_addrdie(module, address, &bias);
        if (cu != nullptr) count = dwarf_getscopes(cu, address - bias, &dies);
    }
    ~Scopes() { std::free(dies); }  // libdw allocates it with malloc
    Scopes(const Scopes&) = delete;
    Scopes& operator=(const Scopes&) = delete;
    Dwarf_Die* subprogram() {
        for (int i = 0; i < count; ++i) {
            if (dwarf_tag(&dies[i]) == DW_TAG_subprogram) return &dies[i];
        }
        return nullptr;
    }
};

// The frames of the functions inlined at address, innermost first; their
// caller's frame is left to the symbol table. Returns the place in that caller.
SourcePlace appendInlinedFrames(Dwfl_Module* module, Dwarf_Addr address, const StackFrame& base,
                                std::vector<StackFrame>& frames) {
    SourcePlace place = linePlace(module, address);
    Scopes scopes(module, address);
    bool innermost = true;
    for (int i = 0; i < scopes.count; ++i) {
        Dwarf_Die* scope = &scopes.dies[i];
        if (dwarf_tag(scope) == DW_TAG_subprogram) break;
        if (dwarf_tag(scope) != DW_TAG_inlined_subroutine) continue;
        StackFrame frame = base;
        frame.function = nameOfScope(scope);
        if (innermost) place = placeInOwnFile(scope, place);
        innermost = false;
        frame.file = place.file;
        frame.line = place.line;
        frames.push_back(frame);
        place = callPlace(scopes.cu, scope);
    }
    return place;
}

// The place in the function the symbol table names at address, which
// starts at start; checked against the function's own file. The scopes at
// a cold part of a function may lack the function itself: its start has it.
SourcePlace symbolPlace(Dwfl_Module* module, Dwarf_Addr address, Dwarf_Addr start,
                        SourcePlace place) {
    Scopes atAddress(module, address);
    if (Dwarf_Die* function = atAddress.subprogram()) return placeInOwnFile(function, place);
    Scopes atStart(module, start);
    if (Dwarf_Die* function = atStart.subprogram()) return placeInOwnFile(function, place);
    return place;
}

void appendFrames(Dwfl* dwfl, std::uintptr_t address, bool isReturnAddress,
                  std::vector<StackFrame>& frames) {
    StackFrame frame;
    frame.address = address;
    const Dwarf_Addr lookup = isReturnAddress ? address - 1 : address;
    Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
    if (module == nullptr) {
        frames.push_back(frame);
        return;
    }
    frame.module = baseName(
        dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    SourcePlace place = appendInlinedFrames(module, lookup, frame, frames);
    GElf_Sym symbol;
    GElf_Off offset = 0;
    if (const char* name =
            dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr)) {
        frame.function = demangled(name);
        place = symbolPlace(module, lookup, lookup - offset, place);
    }
    frame.file = place.file;
    frame.line = place.line;
    frames.push_back(frame);
}

}  // namespace

std::vector<StackFrame> resolve(const std::vector<std::uintptr_t>& addresses) {
    static char* debuginfoPath = nullptr;
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                             nullptr, &debuginfoPath};
    std::vector<StackFrame> frames;
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl != nullptr && (dwfl_linux_proc_report(dwfl, getpid()) != 0 ||
                            dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
        dwfl_end(dwfl);
        dwfl = nullptr;
    }
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (dwfl == nullptr) {
            StackFrame unknown;
            unknown.address = addresses[i];
            frames.push_back(unknown);
        } else {
            appendFrames(dwfl, addresses[i], i > 0, frames);
        }
    }
    if (dwfl != nullptr) dwfl_end(dwfl);
    return frames;
}

}  // namespace nuvik::stackframes
