// stackframes-libdw: resolves this process's code addresses with elfutils'
// libdwfl (modules, symbols, line tables) and libdw (the scopes of inlined code).
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "currentexception.h"  // demangled
#include "stackframes.h"

namespace nuvik::stackframes {

namespace {

using crashreport::StackFrame;

// Finds the compilation unit that holds an address. libdw looks it up in
// .debug_aranges, which clang does not write; where other units have them
// (the library's), it then answers with the unit of the range nearest below.
// Its answer is checked, and the units are otherwise scanned, each asked
// whether its ranges hold the address, the last one found first (the
// frames of one stack mostly share a few units).
class UnitFinder {
  public:
    Dwarf_Die* unitAt(Dwfl_Module* module, Dwarf_Addr address, Dwarf_Addr* bias) {
        Dwarf_Die* listed = dwfl_module_addrdie(module, address, bias);
        if (holds(listed, address - *bias)) return listed;
        if (module == lastModule && holds(lastUnit, address - lastBias)) {
            *bias = lastBias;
            return lastUnit;
        }
        for (Dwarf_Die* unit = nullptr; (unit = dwfl_module_nextcu(module, unit, bias));) {
            if (!holds(unit, address - *bias)) continue;
            lastModule = module;
            lastUnit = unit;
            lastBias = *bias;
            return unit;
        }
        return nullptr;
    }

  private:
    static bool holds(Dwarf_Die* unit, Dwarf_Addr address) {
        return unit != nullptr && dwarf_haspc(unit, address) > 0;
    }
    Dwfl_Module* lastModule = nullptr;
    Dwarf_Die* lastUnit = nullptr;
    Dwarf_Addr lastBias = 0;
};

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

SourcePlace linePlace(UnitFinder& units, Dwfl_Module* module, Dwarf_Addr address) {
    SourcePlace place;
    Dwarf_Addr bias = 0;
    Dwarf_Die* unit = units.unitAt(module, address, &bias);
    if (Dwfl_Line* line = unit == dwfl_module_addrdie(module, address, &bias)
                              ? dwfl_module_getsrc(module, address)
                              : nullptr) {
        int lineNumber = 0;
        if (const char* file =
                dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
            place.file = file;
            place.line = lineNumber;
        }
        return place;
    }
    // A unit .debug_aranges leaves out: its line table, read here.
    Dwarf_Line* line = unit != nullptr ? dwarf_getsrc_die(unit, address - bias) : nullptr;
    int lineNumber = 0;
    if (line == nullptr || dwarf_lineno(line, &lineNumber) != 0) return place;
    if (const char* file = dwarf_linesrc(line, nullptr, nullptr)) {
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

// The file a function is defined in. libdw's own lookup finds none in
// clang's DWARF 5 units; their file table answers.
const char* declarationFile(Dwarf_Die* function) {
    if (const char* file = dwarf_decl_file(function)) return file;
    Dwarf_Attribute attribute;
    Dwarf_Word index = 0;
    Dwarf_Die unit;
    Dwarf_Files* files = nullptr;
    if (dwarf_formudata(dwarf_attr_integrate(function, DW_AT_decl_file, &attribute), &index) != 0 ||
        dwarf_diecu(function, &unit, nullptr, nullptr) == nullptr ||
        dwarf_getsrcfiles(&unit, &files, nullptr) != 0) {
        return nullptr;
    }
    return dwarf_filesrc(files, index, nullptr, nullptr);
}

// The place of a function's code, checked against the file that defines the
// function: GCC's optimiser sometimes leaves out the scope of a call it
// inlined, and the line table (or the call's place) then names the callee's
// file. The function's own file and first line are then the nearest place
// that is true.
SourcePlace placeInOwnFile(Dwarf_Die* function, SourcePlace place) {
    const char* defined = declarationFile(function);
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
    Scopes(UnitFinder& units, Dwfl_Module* module, Dwarf_Addr address) {
        Dwarf_Addr bias = 0;
        cu = units.unitAt(module, address, &bias);
        if (cu != nullptr) count = dwarf_getscopes(cu, address - bias, &dies);
        if (count > 0 && hasInlined()) withEnclosingScopes();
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

  private:
    bool hasInlined() {
        for (int i = 0; i < count; ++i) {
            if (dwarf_tag(&dies[i]) == DW_TAG_inlined_subroutine) return true;
        }
        return false;
    }
    // Past the innermost inlined call, libdw's scopes of an address go on
    // with the inlined function's own (its class, its namespace): the
    // scopes that enclose it in the tree are those of the calls it was
    // inlined into, and their function.
    void withEnclosingScopes() {
        Dwarf_Die* enclosing = nullptr;
        const int enclosingCount = dwarf_getscopes_die(&dies[0], &enclosing);
        if (enclosingCount <= 0) return;
        std::free(dies);
        dies = enclosing;
        count = enclosingCount;
    }
};

// The frames of the functions inlined at address, innermost first; their
// caller's frame is left to the symbol table. Returns the place in that caller.
SourcePlace appendInlinedFrames(UnitFinder& units, Dwfl_Module* module, Dwarf_Addr address,
                                const StackFrame& base, std::vector<StackFrame>& frames) {
    SourcePlace place = linePlace(units, module, address);
    Scopes scopes(units, module, address);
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
SourcePlace symbolPlace(UnitFinder& units, Dwfl_Module* module, Dwarf_Addr address,
                        Dwarf_Addr start, SourcePlace place) {
    Scopes atAddress(units, module, address);
    if (Dwarf_Die* function = atAddress.subprogram()) return placeInOwnFile(function, place);
    Scopes atStart(units, module, start);
    if (Dwarf_Die* function = atStart.subprogram()) return placeInOwnFile(function, place);
    return place;
}

void appendFrames(Dwfl* dwfl, UnitFinder& units, std::uintptr_t address, bool isReturnAddress,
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
    SourcePlace place = appendInlinedFrames(units, module, lookup, frame, frames);
    GElf_Sym symbol;
    GElf_Off offset = 0;
    if (const char* name =
            dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr)) {
        frame.function = demangled(name);
        place = symbolPlace(units, module, lookup, lookup - offset, place);
    }
    frame.file = place.file;
    frame.line = place.line;
    frames.push_back(frame);
}

}  // namespace

namespace {

// This process's modules as libdwfl reports them, for one report's lookups.
class Session {
  public:
    Session() : dwfl(dwfl_begin(&callbacks)) {
        if (dwfl != nullptr && (dwfl_linux_proc_report(dwfl, getpid()) != 0 ||
                                dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
            dwfl_end(dwfl);
            dwfl = nullptr;
        }
    }
    ~Session() {
        if (dwfl != nullptr) dwfl_end(dwfl);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::vector<StackFrame> resolve(const std::vector<std::uintptr_t>& addresses, bool faultFirst) {
        std::vector<StackFrame> frames;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const std::vector<StackFrame>& found = framesAt(addresses[i], i > 0 || !faultFirst);
            frames.insert(frames.end(), found.begin(), found.end());
        }
        return frames;
    }

  private:
    // The frames at one address, each address looked up once: a recursion's
    // stack repeats a few return addresses thousands of times.
    const std::vector<StackFrame>& framesAt(std::uintptr_t address, bool isReturnAddress) {
        auto [entry, added] = known.try_emplace({address, isReturnAddress});
        if (!added) return entry->second;
        if (dwfl == nullptr) {
            StackFrame unknown;
            unknown.address = address;
            entry->second.push_back(unknown);
        } else {
            appendFrames(dwfl, units, address, isReturnAddress, entry->second);
        }
        return entry->second;
    }

    // Read by libdwfl for as long as the session lasts: the default search path.
    char* debuginfoPath = nullptr;
    const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                      nullptr, &debuginfoPath};
    Dwfl* dwfl;
    UnitFinder units;
    std::map<std::pair<std::uintptr_t, bool>, std::vector<StackFrame>> known;
};

}  // namespace

std::vector<StackFrame> resolve(const std::vector<std::uintptr_t>& addresses) {
    return Session().resolve(addresses, true);
}

crashreport::StackEnds resolveEnds(const std::vector<std::uintptr_t>& innermost,
                                   std::size_t between,
                                   const std::vector<std::uintptr_t>& outermost, bool faultFirst) {
    Session session;
    crashreport::StackEnds stack;
    stack.innermost = session.resolve(innermost, faultFirst);
    stack.between = between;
    stack.outermost = session.resolve(outermost, false);
    return stack;
}

}  // namespace nuvik::stackframes
