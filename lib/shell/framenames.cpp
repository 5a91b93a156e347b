// framenames: demangled names rewritten for reading: a small parser of
// template argument lists drops the standard library's default arguments.
#include "framenames.h"

#include <array>
#include <cctype>
#include <vector>

namespace nuvik::framenames {

namespace {

using Arguments = std::vector<std::string>;

// A template's default arguments by position, "{0}" and "{1}" standing for
// its first and second arguments; empty where there is no default.
struct Defaults {
    std::string_view name;
    // Five slots are enough for the longest lists below, those of the unordered maps. Slots a row
    // leaves out are empty views, so they count as having no default.
    std::array<std::string_view, 5> arguments;
};

constexpr std::string_view kAllocator = "std::allocator<{0}>";
constexpr std::string_view kTraits = "std::char_traits<{0}>";
// The const stands after the key's type, as demangled names write it; the comparison is textual,
// so the other order would not match. Spacing is free, since isDefault ignores it.
constexpr std::string_view kPairAllocator = "std::allocator<std::pair<{0} const, {1}> >";

// Names are matched exactly, in the form they have once readable has taken "__cxx11::" out.
// Patterns for the container adaptors give the shortened container, "std::deque<{0}>" without its
// allocator, because inner lists are rewritten before the outer one is compared.
constexpr Defaults kDefaults[] = {
    {"std::vector", {"", kAllocator}},
    {"std::deque", {"", kAllocator}},
    {"std::list", {"", kAllocator}},
    {"std::forward_list", {"", kAllocator}},
    {"std::set", {"", "std::less<{0}>", kAllocator}},
    {"std::multiset", {"", "std::less<{0}>", kAllocator}},
    {"std::map", {"", "", "std::less<{0}>", kPairAllocator}},
    {"std::multimap", {"", "", "std::less<{0}>", kPairAllocator}},
    {"std::unordered_set", {"", "std::hash<{0}>", "std::equal_to<{0}>", kAllocator}},
    {"std::unordered_multiset", {"", "std::hash<{0}>", "std::equal_to<{0}>", kAllocator}},
    {"std::unordered_map", {"", "", "std::hash<{0}>", "std::equal_to<{0}>", kPairAllocator}},
    {"std::unordered_multimap", {"", "", "std::hash<{0}>", "std::equal_to<{0}>", kPairAllocator}},
    {"std::stack", {"", "std::deque<{0}>"}},
    {"std::queue", {"", "std::deque<{0}>"}},
    {"std::priority_queue", {"", "std::vector<{0}>", "std::less<{0}>"}},
    {"std::unique_ptr", {"", "std::default_delete<{0}>"}},
    {"std::basic_string", {"", kTraits, kAllocator}},
    {"std::basic_string_view", {"", kTraits}},
    {"std::basic_ios", {"", kTraits}},
    {"std::basic_streambuf", {"", kTraits}},
    {"std::basic_istream", {"", kTraits}},
    {"std::basic_ostream", {"", kTraits}},
    {"std::basic_iostream", {"", kTraits}},
    {"std::basic_filebuf", {"", kTraits}},
    {"std::basic_ifstream", {"", kTraits}},
    {"std::basic_ofstream", {"", kTraits}},
    {"std::basic_fstream", {"", kTraits}},
    {"std::basic_stringbuf", {"", kTraits, kAllocator}},
    {"std::basic_istringstream", {"", kTraits, kAllocator}},
    {"std::basic_ostringstream", {"", kTraits, kAllocator}},
    {"std::basic_stringstream", {"", kTraits, kAllocator}},
};

// The operators whose names hold angle brackets, longest first.
constexpr std::string_view kAngleOperators[] = {"<<=", ">>=", "<=>", "->*", "<<", ">>",
                                                "<=",  ">=",  "->",  "<",   ">"};

bool isNameCharacter(char c) {
    // The cast is needed because isalnum is undefined for a negative char, which bytes beyond
    // ASCII can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isQualifiedNameCharacter(char c) {
    return isNameCharacter(c) || c == ':';
}

// Lets the patterns match however a name spaces its closing brackets, "> >" or ">>".
std::string withoutSpaces(std::string_view text) {
    std::string bare;
    for (char c : text) {
        if (c != ' ') bare += c;
    }
    return bare;
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Resumes behind the inserted text, so a replacement that itself contains `from` is not
        // replaced again. `from` must not be empty, or the search would match at every position.
        at += to.size();
    }
    return text;
}

const Defaults* defaultsOf(std::string_view name) {
    for (const Defaults& defaults : kDefaults) {
        if (defaults.name == name) return &defaults;
    }
    return nullptr;
}

// Fills the pattern with the actual leading arguments and compares texts: for std::vector<int,
// std::allocator<int> > the second pattern becomes "std::allocator<int>" and matches. Needs at
// least one argument, which dropDefaults ensures.
bool isDefault(std::string_view pattern, const Arguments& arguments, const std::string& argument) {
    if (pattern.empty()) return false;
    std::string expected = replacedAll(std::string(pattern), "{0}", arguments[0]);
    if (arguments.size() > 1) expected = replacedAll(expected, "{1}", arguments[1]);
    return withoutSpaces(expected) == withoutSpaces(argument);
}

// Works from the back, since an argument can be left out only when those after it are gone too.
// std::map<int, long, std::less<int>, std::allocator<std::pair<int const, long> > > loses the
// allocator, then the comparator, and stops at "long", which has no default. With a comparator of
// the program's own, only the allocator goes.
void dropDefaults(std::string_view name, Arguments& arguments) {
    const Defaults* defaults = defaultsOf(name);
    if (defaults == nullptr) return;
    // The first argument always stays, as the patterns refer to it, and a list longer than the
    // table's slots is left alone rather than indexed past them.
    while (arguments.size() > 1 && arguments.size() <= defaults->arguments.size() &&
           isDefault(defaults->arguments[arguments.size() - 1], arguments, arguments.back())) {
        arguments.pop_back();
    }
}

// std::basic_string<char> is std::string, std::basic_ostream<wchar_t> std::wostream.
std::string usualName(std::string_view name, const Arguments& arguments) {
    constexpr std::string_view kBasic = "std::basic_";
    // A single argument left means the traits and allocator were the defaults; with others the
    // short name would be wrong, so the long one stays.
    if (arguments.size() != 1 || name.substr(0, kBasic.size()) != kBasic ||
        defaultsOf(name) == nullptr) {
        return "";
    }
    const std::string_view rest = name.substr(kBasic.size());
    const bool isString = rest == "string" || rest == "string_view";
    const std::pair<std::string_view, std::string_view> prefixes[] = {{"char", ""},
                                                                      {"wchar_t", "w"},
                                                                      {"char8_t", "u8"},
                                                                      {"char16_t", "u16"},
                                                                      {"char32_t", "u32"}};
    for (const auto& [character, prefix] : prefixes) {
        if (arguments[0] != character) continue;
        // The standard has u8, u16 and u32 names for strings and string views only; there is no
        // std::u16ostream, so such a stream keeps its template form.
        if (!isString && character != "char" && character != "wchar_t") return "";
        return "std::" + std::string(prefix) + std::string(rest);
    }
    return "";
}

// Reads the name, rewriting each template argument list in it.
class Rewriter {
  public:
    // Keeps only a view: the text must outlive the rewriter, and one rewriter serves one pass over
    // it.
    explicit Rewriter(std::string_view text) : text_(text) {}

    // Copies into out up to the end or, when nested, up to the ',' or '>'
    // that ends the argument being read. False for an unbalanced name.
    bool rewrite(std::string& out, bool nested) {
        int depth = 0;  // of (), [] and {}
        while (at_ < text_.size()) {
            // Comes before the bracket tests, or the "<<" of operator<< would be taken for two
            // argument lists opening.
            if (const std::size_t length = operatorLength(); length > 0) {
                out.append(text_.substr(at_, length));
                at_ += length;
                continue;
            }
            const char c = text_[at_];
            // The separator is left unread for rewriteArguments, which decides by it whether
            // another argument follows. Inside brackets a comma belongs to the argument:
            // std::function<void (int, long)> has one argument, not two.
            if (nested && depth == 0 && (c == ',' || c == '>')) return true;
            if (c == '<') {
                ++at_;
                if (!rewriteArguments(out)) return false;
                continue;
            }
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') {
                if (depth == 0 && nested) return false;
                --depth;
            }
            out += c;
            ++at_;
        }
        // Reaching the end is right only at the outermost level; within an argument it means the
        // closing '>' never came.
        return !nested;
    }

  private:
    // "operator<<" and the like: their brackets open no argument list.
    std::size_t operatorLength() const {
        constexpr std::string_view kOperator = "operator";
        if (text_.substr(at_, kOperator.size()) != kOperator) return 0;
        // Skips names that merely end in the word, such as "myoperator".
        if (at_ > 0 && isNameCharacter(text_[at_ - 1])) return 0;
        const std::string_view after = text_.substr(at_ + kOperator.size());
        for (std::string_view symbol : kAngleOperators) {
            if (after.substr(0, symbol.size()) == symbol) return kOperator.size() + symbol.size();
        }
        // For operator() or a conversion such as "operator bool" only the word is consumed and the
        // rest is read as usual; a longer identifier that begins with it gives 0.
        return after.empty() || !isNameCharacter(after[0]) ? kOperator.size() : 0;
    }

    // After a '<': the arguments up to the matching '>', each rewritten,
    // then the template's name in out with its arguments as they read best.
    bool rewriteArguments(std::string& out) {
        Arguments arguments;
        while (true) {
            while (at_ < text_.size() && text_[at_] == ' ')
                ++at_;
            std::string argument;
            if (!rewrite(argument, true) || at_ >= text_.size()) return false;
            while (!argument.empty() && argument.back() == ' ')
                argument.pop_back();
            // An empty argument before a comma is kept so that later ones hold their positions; an
            // empty last one is dropped, so "<>" yields no arguments.
            if (!argument.empty() || text_[at_] == ',') arguments.push_back(argument);
            if (text_[at_++] == '>') break;
        }
        appendTemplate(out, arguments);
        return true;
    }

    // The template's name is already at the end of out, so it is found by walking back over name
    // characters and colons: "void std::vector" gives "std::vector". After a space, as in
    // "operator<< <int>", the name is empty and nothing is shortened.
    static void appendTemplate(std::string& out, Arguments& arguments) {
        std::size_t nameStart = out.size();
        while (nameStart > 0 && isQualifiedNameCharacter(out[nameStart - 1]))
            --nameStart;
        const std::string name = out.substr(nameStart);
        dropDefaults(name, arguments);
        if (const std::string usual = usualName(name, arguments); !usual.empty()) {
            out.replace(nameStart, std::string::npos, usual);
            return;
        }
        out += '<';
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (i > 0) out += ", ";
            out += arguments[i];
        }
        // Keeps the demangler's "> >" spacing between two closing brackets.
        const bool endsInTemplate =
            !arguments.empty() && !arguments.back().empty() && arguments.back().back() == '>';
        out += endsInTemplate ? " >" : ">";
    }

    std::string_view text_;
    // Shared by the nested calls of rewrite and rewriteArguments and only ever moved forward, so
    // each level goes on where the inner one stopped.
    std::size_t at_ = 0;
};

// Where the argument list of a function's name opens: the '(' matching its
// last ')'; npos when it has none.
std::size_t argumentListStart(const std::string& function) {
    std::size_t close = function.rfind(')');
    if (close == std::string::npos) return close;
    int depth = 0;
    // Walks back from the last ')', counting, so parentheses within the list are passed over: for
    // "f(void (*)(int))" it returns the one after "f". Anything behind the list, such as " const",
    // is ignored.
    for (std::size_t i = close + 1; i-- > 0;) {
        if (function[i] == ')') ++depth;
        if (function[i] == '(' && --depth == 0) return i;
    }
    return std::string::npos;
}

// "f<...>" for the name of a function template's instance "f<int, long>".
std::string withTemplateArgumentsCut(const std::string& name) {
    if (name.empty() || name.back() != '>') return name;
    int depth = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i] == '>') ++depth;
        // Only the last list is cut: "A<int>::f<long>" becomes "A<int>::f<...>".
        if (name[i] == '<' && --depth == 0) return name.substr(0, i) + "<...>";
    }
    return name;
}

// The optimiser's copies of a function ("f(int) [clone .cold]", ".isra.0",
// ".constprop.0") are the function the program wrote.
std::string_view withoutCloneSuffixes(std::string_view function) {
    // Finds the first suffix, so several in a row go together.
    const std::size_t clone = function.find(" [clone .");
    if (clone == std::string_view::npos || function.back() != ']') return function;
    return function.substr(0, clone);
}

}  // namespace

std::string readable(std::string_view function) {
    // Held in a local because the rewriter views it. If the brackets turn out unbalanced, this
    // text is returned instead of a half-written result.
    const std::string text =
        replacedAll(std::string(withoutCloneSuffixes(function)), "std::__cxx11::", "std::");
    std::string rewritten;
    Rewriter rewriter(text);
    return rewriter.rewrite(rewritten, false) ? rewritten : text;
}

// The room is a goal, not a guarantee: a name too long for it is still shown with "(...)" rather
// than being broken off.
std::string cutToFit(const std::string& function, std::size_t room) {
    constexpr std::string_view kCutArguments = "...)";
    if (function.size() <= room) return function;
    const std::size_t open = argumentListStart(function);
    // Without an argument list, as for a C function or a bare address, the end is cut off; a room
    // of three or less leaves just the dots.
    if (open == std::string::npos) return function.substr(0, room > 3 ? room - 3 : 0) + "...";
    std::string name = function.substr(0, open);
    // The name gives up its template arguments only when even "name(...)" would not fit.
    if (name.size() + 1 + kCutArguments.size() > room) name = withTemplateArgumentsCut(name);
    std::size_t kept = 1;  // of the argument list, its "(" at least
    if (name.size() + 1 + kCutArguments.size() <= room) {
        // For "draw(int, double, char)" and a room of 18 this is 18 - 4 - 4 = 10, which ends
        // inside "double"; stepping back to 6 gives "draw(int, ...)".
        kept = room - name.size() - kCutArguments.size();
        // Not within a name: "f(std::map<std::strin...)" reads as "f(std::map<...)".
        while (kept > 1 && isQualifiedNameCharacter(function[open + kept - 1]) &&
               isQualifiedNameCharacter(function[open + kept]))
            --kept;
    }
    const std::string cut = name + function.substr(open, kept) + std::string(kCutArguments);
    // The dots can make a short list longer, "f()" becoming "f(...)", and then the uncut function
    // is the better answer.
    return cut.size() < function.size() ? cut : function;
}

}  // namespace nuvik::framenames
