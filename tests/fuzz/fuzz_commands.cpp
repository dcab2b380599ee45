// libFuzzer host: every input becomes a short script of package commands
// run in a fresh interpreter.  Bytes choose the commands, the handles and
// the words; the words are mostly well-formed for the chosen command so that
// the run reaches the computations, and often malformed so that it reaches
// every check on the way.
#include "runtime/bind.h"  // Tcl_Size on Tcl 8.6 headers too
#include "wrappers/store_commands.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns one fuzz input into at most 48 Tcl commands and runs them against the package. A Session
// owns the interpreter; step() picks a kind of command, the word builders draw its words from the
// same Input, and eval() runs them in the current target interpreter. Results that look like
// handles are kept by note() and fed back into later words, so that commands meet objects made
// earlier, including destroyed ones. The destructor deletes the interpreter first and then
// destroys what is left through the wrapper itself. LLVMFuzzerInitialize has to register the
// package before a session can load it into a child interpreter.
extern "C" int Tickmetrics_Init(Tcl_Interp* interp);
extern "C" int Tickmetrics_SafeInit(Tcl_Interp* interp);

namespace {

// FUZZ_TRACE=1 prints every command with its outcome, to turn a finding into
// a script.
const bool trace = std::getenv("FUZZ_TRACE") != nullptr;

// Package commands and the words after self: c a type letter, i an integer,
// l a list of integers.
struct CommandShape {
    const char* name;
    // A leading - marks a command without a self word. A ? stands for a type letter that is added
    // about half the time, and an empty text means that nothing follows self.
    const char* words;
};

// The order matters: the kFirst and count constants below cut slices out of this table by
// position, so adding or moving a row means checking them again.
const CommandShape kCommands[] = {
    {"tickmetrics::new_TSIC", "-"},
    {"tickmetrics::delete_TSIC", ""},
    {"tickmetrics::TSIC_pos_set", "i"},
    {"tickmetrics::TSIC_pos_get", ""},
    {"tickmetrics::TSIC_setlist", "l"},
    {"tickmetrics::TSIC_clear", ""},
    {"tickmetrics::TSIC_push_front", "l"},
    {"tickmetrics::TSIC_push_back", "l"},
    {"tickmetrics::TSIC_pop_front", ""},
    {"tickmetrics::TSIC_pop_back", ""},
    {"tickmetrics::TSIC_size", ""},
    {"tickmetrics::TSIC_at", "i"},
    {"tickmetrics::TSIC_ref", "ci"},
    {"tickmetrics::TSIC_value", "c"},
    {"tickmetrics::TSIC_stdev", "ci"},
    {"tickmetrics::TSIC_ema", "ci"},
    {"tickmetrics::TSIC_sma", "ci"},
    {"tickmetrics::TSIC_conv_ema", "cii"},
    {"tickmetrics::TSIC_conv_sma", "cii"},
    {"tickmetrics::TSIC_bollingerband", "?i"},
    {"tickmetrics::TSIC_cci", "i"},
    {"tickmetrics::TSIC_dmi", "ii"},
    {"tickmetrics::TSIC_hlband", "i"},
    {"tickmetrics::TSIC_macd", "iii"},
    {"tickmetrics::TSIC_mfi", "i"},
    {"tickmetrics::TSIC_momentum", "?i"},
    {"tickmetrics::TSIC_psychological", "?i"},
    {"tickmetrics::TSIC_rci", "?i"},
    {"tickmetrics::TSIC_roc", "i"},
    {"tickmetrics::TSIC_rsi", "i"},
    {"tickmetrics::TSIC_stc_k", "i"},
    {"tickmetrics::TSIC_stc_d", "ii"},
    {"tickmetrics::TSIC_stc_sd", "iii"},
    {"tickmetrics::TSIC_tr", ""},
    {"tickmetrics::TSIC_ultimate_osi", "i"},
    {"tickmetrics::TSIC_williams_r", "i"},
    {"tickmetrics::TSIC_vr1", "i"},
    {"tickmetrics::TSIC_vr2", "i"},
    {"tickmetrics::TSIC_wvr", "i"},
    {"tickmetrics::TSIC", "-"},
};
constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];
// Rows 4 to 38 (4 + 35 - 1) are the methods. The last row, 39, stays outside, because its name is
// shorter than kPrefix and skipping the prefix would run past its end.
constexpr std::size_t kFirstMethod = 4;   // setlist
constexpr std::size_t kMethodCount = 35;  // setlist .. wvr
// Callers skip this many characters to get the bare method name: 18 characters off
// tickmetrics::TSIC_size leave size.
constexpr const char* kPrefix = "tickmetrics::TSIC_";
// The series commands take the words of the point commands from value on.
constexpr std::size_t kFirstSeries = 13;  // value
// Rows 13 to 38 (13 + 26 - 1), so this slice ends at the same row as the methods.
constexpr std::size_t kSeriesCount = 26;  // value .. wvr

// The further indicators, which have series commands only; d a double word.
const CommandShape kFurtherSeries[] = {
    {"wma", "ci"},        {"vwma", "ci"}, {"dema", "ci"},     {"tema", "ci"},
    {"trix", "cii"},      {"cmo", "ci"},  {"atr", "i"},       {"keltner", "id"},
    {"supertrend", "id"}, {"sar", "dd"},  {"aroon", "i"},     {"obv", ""},
    {"ad", ""},           {"cmf", "i"},   {"stochrsi", "ii"}, {"ichimoku", "iii"},
};

// Names that scripts give object commands, and a few that collide with
// other commands.
// ("other" is a proc of the host; Tcl's own commands stay out of reach:
// Tcl's unknown handler cannot run once "set" is replaced, and loops.)
const char* const kNames[] = {
    "t", "u", "::t", "tickmetrics::t", "tickmetrics::TSIC_size", "", "other", "tickmetrics::TSIC"};

// In object_command cget and configure may get further words; the others are sent alone.
const char* const kObjectWords[] = {"cget", "configure", "-acquire",    "-disown", "-delete",
                                    "-pos", "-this",     "-thisown",    "bogus",   "",
                                    "pos",  "new_TSIC",  "delete_TSIC", "Size"};

// The values sit on and just past the limits of 32-bit and 64-bit integers, signed and unsigned.
// The rest try other notations, such as hex, octal and binary, and words that are no integer at
// all.
const char* const kIntegers[] = {"2147483647",
                                 "-2147483648",
                                 "2147483648",
                                 "-2147483649",
                                 "0",
                                 "1",
                                 "-1",
                                 "2",
                                 "3",
                                 "5",
                                 "-2147483647",
                                 "4294967295",
                                 "4294967296",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "18446744073709551616",
                                 "99999999999999999999999999",
                                 "0x7fffffff",
                                 "0x80000000",
                                 "-0x80000000",
                                 "0o17",
                                 "0b101",
                                 "1.5",
                                 "1e3",
                                 "",
                                 "x",
                                 " 7 ",
                                 "08",
                                 "+4",
                                 "-0",
                                 "TSIC_OK",
                                 "0xffffffffffffffff"};

// Besides plain letters these hold an empty word, longer words and characters of two, three and
// four bytes, for code that takes a letter from the start of a word.
const char* const kTypes[] = {"c",        "o",
                              "h",        "l",
                              "v",        "",
                              "x",        "C",
                              "close",    "high",
                              "\xc3\xa9", "\xe6\x97\xa5",
                              "\xc0\x80", "\xf0\x9f\x93\x88",
                              " "};

class Input {
public:
    // Keeps the pointer without copying, so the bytes must outlive the Input.
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end this answers 0 instead of failing, so a command begun with the last byte can
    // still be completed; its remaining picks then take their first choice.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // One of n choices: one byte for up to 256, two for more.
    std::size_t pick(std::size_t n) {
        if (n > 256) return (std::size_t{byte()} << 8 | byte()) % n;
        // No choices gives 0 and spends no byte, while a single choice still spends one. With n =
        // 20 a byte of 47 gives 7.
        return n ? byte() % n : 0;
    }
    std::int32_t int32() {
        std::uint32_t v = 0;
        // The first byte read is the highest: ff ff ff fe becomes -2. The shifts are done
        // unsigned, so that no set bit moves into a sign.
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<std::int32_t>(v);
    }
    // Raw bytes as a word; NUL goes in as Tcl's two-byte form.
    std::string text(std::size_t max) {
        std::string s;
        // max limits the bytes read, not the length of the result: three NUL bytes make a word of
        // six. The word also ends where the input does.
        for (std::size_t n = pick(max + 1); n > 0 && !empty(); --n) {
            char c = static_cast<char>(byte());
            if (c == '\0')
                s += "\xc0\x80";
            else
                s += c;
        }
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class Session {
public:
    // target_ has to be set before the first eval, which runs its words there. That eval already
    // spends input: after a success it picks whether to read the answer, so the first byte goes to
    // the proc command and not to step().
    explicit Session(const std::uint8_t* data, std::size_t size) : in_(data, size) {
        main_ = Tcl_CreateInterp();
        Tickmetrics_Init(main_);
        target_ = main_;
        eval({"proc", "other", "args", "return other"});
    }

    void run() {
        // The cap bounds the time one long input can take; a short one ends when its bytes do.
        for (int steps = 0; steps < 48 && !in_.empty(); ++steps) step();
    }

    ~Session() {
        // Interpreters go first: their owned object commands destroy their
        // objects.  What scripts made and never destroyed is destroyed here.
        Tcl_DeleteInterp(main_);
        // main_ is gone, so the wrapper gets a new interpreter to report into. It is called as a C
        // function, which works without the package being loaded here and whatever the script did
        // to the delete command by renaming or replacing it.
        Tcl_Interp* cleanup = Tcl_CreateInterp();
        Tcl_Obj* name = Tcl_NewStringObj("delete_TSIC", -1);
        Tcl_IncrRefCount(name);
        // The list may repeat a handle, hold one already destroyed, or hold text that a replaced
        // command answered with, so delete_tsic meets all of these; its return code is not used.
        for (const std::string& handle : made_) {
            Tcl_Obj* words[2] = {
                name, Tcl_NewStringObj(handle.data(), static_cast<Tcl_Size>(handle.size()))};
            Tcl_IncrRefCount(words[1]);
            wrappers::delete_tsic(nullptr, cleanup, 2, words);
            Tcl_DecrRefCount(words[1]);
        }
        Tcl_DecrRefCount(name);
        Tcl_DeleteInterp(cleanup);
    }

private:
    Input in_;
    Tcl_Interp* main_;
    // Either main_ or its child c. It must point back to main_ before c is deleted, as eval still
    // uses the interpreter's result after the command has run.
    Tcl_Interp* target_;
    // True from the creation of c until child_interp deletes it. While it is false, target_ is
    // main_, so a new child is created from there.
    bool child_ = false;
    // Holds the last eight answers, oldest first; a handle answered twice takes two places.
    std::vector<std::string> handles_;  // recent handles, live or not
    std::vector<std::string> made_;     // every handle ever answered

    void step() {
        // The slots set the weights: of twenty, seven go to package commands, three to object
        // commands, two each to class, series and ta commands, and one each to rename, replace and
        // child interpreters. The last asks for a new object, so that later steps have handles to
        // draw on.
        switch (in_.pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: package_command(); break;
        case 7:
        case 8:
        case 9: object_command(); break;
        case 10:
        case 11: class_command(); break;
        case 12: rename(); break;
        case 13: replace(); break;
        case 14: child_interp(); break;
        case 15:
        case 16: series_command(); break;
        case 17:
        case 18: ta_command(); break;
        default: eval({"tickmetrics::new_TSIC"}); break;
        }
    }

    void eval(const std::vector<std::string>& words) {
        std::vector<Tcl_Obj*> objv;
        for (const std::string& w : words) {
            Tcl_Obj* obj = Tcl_NewStringObj(w.data(), static_cast<Tcl_Size>(w.size()));
            // Tcl_EvalObjv needs its words to be referenced by the caller for the whole call,
            // since the command may drop its own references to them.
            Tcl_IncrRefCount(obj);
            objv.push_back(obj);
        }
        if (trace) {
            // Making a list of the words quotes them as Tcl requires, so a printed line can be run
            // again as a command even when a word is empty or has spaces.
            Tcl_Obj* script = Tcl_NewListObj(static_cast<Tcl_Size>(objv.size()), objv.data());
            Tcl_IncrRefCount(script);
            std::fprintf(stderr, "%s%s\n", target_ == main_ ? "" : "(c) ", Tcl_GetString(script));
            Tcl_DecrRefCount(script);
        }
        // The words are passed as they are, without a parsing pass, so braces, dollar signs or
        // spaces in them reach the command unchanged.
        int rc = Tcl_EvalObjv(target_, static_cast<Tcl_Size>(objv.size()), objv.data(), 0);
        if (trace) std::fprintf(stderr, "    -> %d %s\n", rc, Tcl_GetStringResult(target_));
        for (Tcl_Obj* obj : objv) Tcl_DecrRefCount(obj);
        // Must come before note(), because Tcl_GetStringResult gives the answer its string form
        // and the list operations are meant to work on one that may not have it yet.
        if (rc == TCL_OK && in_.pick(3) == 0) read_answer();
        // Runs after failures too, where the result is an error message and normally fails the
        // shape test.
        note(Tcl_GetStringResult(target_));
        Tcl_ResetResult(target_);
    }

    // A list operation on an answer, before its string is made, as a script
    // reads a whole series; the answer is left as the result.
    void read_answer() {
        static const char* const kReads[] = {"llength $r",        "lindex $r end",
                                             "lindex $r 99 0",    "lrange $r 1 end-1",
                                             "lreverse $r",       "lsort $r",
                                             "expr {{} in $r}",   "lset r 0 x",
                                             "lappend r 1",       "join $r",
                                             "lsearch $r 1.0",    "dict size $r",
                                             "lmap a $r {set a}", "foreach {a b} $r {}",
                                             "list {*}$r",        "lpop r",
                                             "linsert $r 1 x",    "lreplace $r 0 1"};
        Tcl_Obj* answer = Tcl_GetObjResult(target_);
        // Besides keeping the answer alive, this reference makes the value shared, so that reads
        // which write to r, such as lset r 0 x or lappend r 1, change a copy and not the answer.
        Tcl_IncrRefCount(answer);
        Tcl_SetVar2Ex(target_, "r", nullptr, answer, 0);
        // A read may fail, as dict size does on a list of odd length. Its code and result are
        // dropped, and the answer is put back below for note().
        Tcl_EvalEx(target_, kReads[in_.pick(std::size(kReads))], -1, TCL_EVAL_GLOBAL);
        Tcl_UnsetVar2(target_, "r", nullptr, 0);
        Tcl_SetObjResult(target_, answer);
        Tcl_DecrRefCount(answer);
    }

    void note(const char* result) {
        std::size_t n = std::strlen(result);
        const std::size_t suffix = sizeof "_p_TSIC" - 1;
        // The length test comes first, so that stepping back by the suffix stays inside the text.
        // The suffix has 7 characters, so 9 is the least: an underscore, one character and the
        // suffix. A handle with 16 digits has 1 + 16 + 7 = 24.
        if (n < suffix + 2 || n > 64 || result[0] != '_' ||
            std::strcmp(result + n - suffix, "_p_TSIC") != 0) {
            return;
        }
        made_.emplace_back(result);
        if (handles_.size() == 8) handles_.erase(handles_.begin());
        handles_.emplace_back(result);
    }

    std::string live_or_name() {
        // With a handle known, two picks in three return one, which may be destroyed by now. With
        // none known, the test stops early and no byte is spent on it.
        if (!handles_.empty() && in_.pick(3) != 0) return handles_[in_.pick(handles_.size())];
        return kNames[in_.pick(std::size(kNames))];
    }

    // A word standing for an object: mostly a known handle, sometimes a name,
    // "NULL" or a text that only resembles a handle.
    std::string self() {
        // Eight of the twelve slots go to live_or_name, which returns a handle two times in three,
        // so once handles exist about 8/12 * 2/3, or four in nine, of these words are unaltered
        // recent handles.
        switch (in_.pick(12)) {
        case 0: return "NULL";
        case 1: return kNames[in_.pick(std::size(kNames))];
        case 2: return forged();
        case 3: return mangled();
        default: return live_or_name();
        }
    }

    std::string forged() {
        static const char hex[] = "0123456789abcdefABCDEFxg";
        std::string s = "_";
        // Three in four get 16 digits, as a handle has for an eight-byte pointer; the others get 0
        // to 19.
        std::size_t digits = in_.pick(4) == 0 ? in_.pick(20) : 16;
        // The first 16 characters are the lower-case hex digits; a choice among all 24 adds
        // upper-case ones and two characters that are no digits. Each digit spends two bytes, one
        // for the range and one for the character.
        for (std::size_t i = 0; i < digits; ++i) s += hex[in_.pick(in_.pick(2) ? 16 : 24)];
        static const char* const types[] = {
            "_p_TSIC", "_p_int", "_p_double", "", "_p_std__vectorTint_t", "_p_TSICx", "_p_tsic"};
        return s + types[in_.pick(std::size(types))];
    }

    std::string mangled() {
        std::string s = live_or_name();
        // An empty name has no position to alter, and writing to s[i] below needs one.
        if (s.empty()) return s;
        std::size_t i = in_.pick(s.size());
        switch (in_.pick(4)) {
        case 0: s.resize(i); break;
        // Setting the lowest bit keeps the new byte from being NUL, which would cut the word short
        // where it is read as a C string.
        case 1: s[i] = static_cast<char>(in_.byte() | 1); break;
        case 2: s += in_.text(4); break;
        default: s.insert(0, in_.text(3)); break;
        }
        return s;
    }

    std::string integer() {
        switch (in_.pick(6)) {
        case 0: return std::to_string(in_.int32());
        // Gives -8 to 31, small numbers around zero that suit periods and indexes; the slot below
        // gives 0 to 255.
        case 1: return std::to_string(static_cast<int>(in_.pick(40)) - 8);
        case 2: return std::to_string(static_cast<int>(in_.byte()));
        default: return kIntegers[in_.pick(std::size(kIntegers))];
        }
    }

    std::string type_letter() {
        // One in eight is free text of up to three input bytes, which may be empty or not valid
        // UTF-8.
        if (in_.pick(8) == 0) return in_.text(3);
        return kTypes[in_.pick(std::size(kTypes))];
    }

    std::string list() {
        switch (in_.pick(10)) {
        // The first slots are fixed faults: an unbalanced brace, which is no list, then five words
        // ending in one that is no number, then a nested list in place of a number.
        case 0: return "{1 2";
        case 1: return "1 2 3 4 x";
        case 2: return "1 {2 3} 4 5 6";
        case 3: return in_.text(12);
        case 4: {
            // Many bars of one value.
            std::string bar;
            for (int i = 0; i < 5; ++i) bar += integer() + " ";
            std::string s;
            // Repeats the same five integers 1 to 1009 times (1 + 63 * 16), which gives a long
            // store for a few input bytes.
            for (std::size_t n = 1 + in_.pick(64) * 16; n > 0; --n) s += bar;
            return s;
        }
        default: {
            // Three in four have 5 to 30 words, which is one to six whole bars of five. The rest
            // have 0 to 12 words, often not a multiple of five, so that the count itself can be
            // wrong.
            std::size_t count = in_.pick(4) == 0 ? in_.pick(13) : 5 * (1 + in_.pick(6));
            std::string s;
            for (std::size_t i = 0; i < count; ++i) {
                s += in_.pick(3) == 0 ? integer()
                                      : std::to_string(static_cast<int>(in_.pick(200)) - 50);
                s += ' ';
            }
            return s;
        }
        }
    }

    void add_words(std::vector<std::string>& words, const char* shape) {
        for (const char* p = shape; *p; ++p) {
            switch (*p) {
            case 'c': words.push_back(type_letter()); break;
            case 'i': words.push_back(integer()); break;
            case 'd': words.push_back(real()); break;
            case 'l': words.push_back(list()); break;
            case '?':
                if (in_.pick(2)) words.push_back(type_letter());
                break;
            default: break;
            }
        }
        // Now and then a word too many or too few.
        switch (in_.pick(10)) {
        case 0: words.push_back(integer()); break;
        case 1:
            if (!words.empty()) words.pop_back();
            break;
        case 2: words.push_back(self()); break;
        default: break;
        }
    }

    void package_command() {
        const CommandShape& shape = kCommands[in_.pick(kCommandCount)];
        std::vector<std::string> words{shape.name};
        if (shape.words[0] == '-') {
            // These commands get no self; one in eight gets a word too many.
            for (std::size_t n = in_.pick(8) == 0 ? 1 : 0; n > 0; --n) words.push_back(self());
        } else {
            words.push_back(self());
            add_words(words, shape.words);
        }
        eval(words);
    }

    // A series command with its words, then options, mostly well-formed.
    void series_command() {
        // There are 26 + 16 = 42 choices: 0 to 25 are rows of kCommands from value on, and 26 is
        // wma, the first further one. The names in the second table have no prefix to skip.
        const std::size_t pick = in_.pick(kSeriesCount + std::size(kFurtherSeries));
        const CommandShape& shape = pick < kSeriesCount ? kCommands[kFirstSeries + pick]
                                                        : kFurtherSeries[pick - kSeriesCount];
        const char* name = pick < kSeriesCount ? shape.name + std::strlen(kPrefix) : shape.name;
        std::vector<std::string> words{std::string("tickmetrics::series::") + name};
        words.push_back(self());
        add_words(words, shape.words);
        static const char* const options[] = {"-from",      "-to",       "-at",
                                              "-nullvalue", "-nanvalue", "-bogus"};
        for (std::size_t n = in_.pick(4); n > 0; --n) {
            words.push_back(options[in_.pick(std::size(options))]);
            // One option in eight goes without its value, so that the next option stands in the
            // value's place or the words end there.
            if (in_.pick(8)) words.push_back(in_.pick(3) ? position() : integer());
        }
        eval(words);
    }

    // A ta function as tickmetrics::ta::info lists it: its name and its own
    // options (-calc, -method), each the option's name and its values.
    struct TaFunction {
        std::string name;
        std::vector<std::vector<std::string>> options;
    };

    // The elements of a Tcl list.
    static std::vector<Tcl_Obj*> items(Tcl_Obj* list) {
        Tcl_Size n = 0;
        Tcl_Obj** all = nullptr;
        // The null interpreter means that a word which is no list leaves no message and simply
        // gives an empty vector. The pointers are borrowed, so the caller has to hold the list
        // while it uses them.
        if (Tcl_ListObjGetElements(nullptr, list, &n, &all) != TCL_OK) return {};
        return {all, all + n};
    }

    // The ta functions, from a list of {name {option value ...} ...}.
    const std::vector<TaFunction>& ta_functions() {
        // Filled by the first session that gets here and kept for the whole process, while that
        // session's interpreter is deleted. This is why names and values are copied into strings
        // and no Tcl object is kept.
        static const std::vector<TaFunction> functions = [this] {
            static const char* const script =
                "lmap f [tickmetrics::ta::info] {\n"
                "    set i [tickmetrics::ta::info $f]\n"
                "    set options [expr {[dict exists $i options] ? [dict get $i options] : {}}]\n"
                "    list $f {*}[lmap o $options {list [dict get $o name] {*}[dict get $o "
                "values]}]\n"
                "}";
            std::vector<TaFunction> all;
            // Runs in main_ and past eval(), so it spends no input bytes and leaves no handles. If
            // the script fails the list is empty, and ta_command falls back to info.
            if (Tcl_Eval(main_, script) == TCL_OK) {
                Tcl_Obj* list = Tcl_GetObjResult(main_);
                // The list is held because the loops borrow its elements, and the interpreter's
                // result is no lasting owner.
                Tcl_IncrRefCount(list);
                for (Tcl_Obj* entry : items(list)) {
                    const std::vector<Tcl_Obj*> parts = items(entry);
                    if (parts.empty()) continue;
                    TaFunction f{Tcl_GetString(parts[0]), {}};
                    for (std::size_t k = 1; k < parts.size(); ++k) {
                        std::vector<std::string> option;
                        for (Tcl_Obj* word : items(parts[k]))
                            option.emplace_back(Tcl_GetString(word));
                        if (!option.empty()) f.options.push_back(std::move(option));
                    }
                    all.push_back(std::move(f));
                }
                Tcl_DecrRefCount(list);
            }
            Tcl_ResetResult(main_);
            return all;
        }();
        return functions;
    }

    // A series of numbers as a ta source takes it: warm-up elements first
    // now and then, NaN among them, or words that are no numbers.
    std::string ta_list() {
        std::string s;
        // Up to three leading elements stand for missing values, then up to 39 words follow, nine
        // in twelve of them integers from -50 to 149.
        for (std::size_t n = in_.pick(4); n > 0; --n) s += in_.pick(2) ? "{} " : "NA ";
        for (std::size_t n = in_.pick(40); n > 0; --n) {
            switch (in_.pick(12)) {
            case 0: s += "NaN "; break;
            case 1: s += real() + " "; break;
            case 2: s += integer() + " "; break;
            default: s += std::to_string(static_cast<int>(in_.pick(200)) - 50) + " "; break;
            }
        }
        return s;
    }

    std::string ta_source() {
        switch (in_.pick(6)) {
        case 0: return list();
        case 1:
        case 2: return ta_list();
        default: return self();
        }
    }

    // A ta function with sources, parameters and options, mostly well-formed.
    void ta_command() {
        const auto& functions = ta_functions();
        // A null f means that ta::info itself is called with the words of a function, once in
        // sixteen or when no function is known. Later uses of f->options depend on own being 0 in
        // that case.
        const TaFunction* f = functions.empty() || in_.pick(16) == 0
                                  ? nullptr
                                  : &functions[in_.pick(functions.size())];
        std::vector<std::string> words{"tickmetrics::ta::" + (f ? f->name : std::string("info"))};
        words.push_back(in_.pick(12) ? ta_source() : std::string("candle"));
        if (in_.pick(3) == 0) words.push_back(ta_source());
        static const char* const matypes[] = {"sma", "ema", "t3", "mama", "9", "-1", "kama"};
        for (std::size_t n = in_.pick(5); n > 0; --n) {
            switch (in_.pick(3)) {
            case 0: words.push_back(integer()); break;
            case 1: words.push_back(real()); break;
            default: words.push_back(matypes[in_.pick(std::size(matypes))]); break;
            }
        }
        static const char* const options[] = {"-price", "-from",      "-to",
                                              "-at",    "-nullvalue", "-nanvalue",
                                              "-dict",  "-candle",    "-bogus"};
        // The function's own options among the common ones, mostly with one
        // of their values.
        const std::size_t own = f ? f->options.size() : 0;
        for (std::size_t n = in_.pick(4); n > 0; --n) {
            // Each of the function's own options takes two slots, so it comes up twice as often as
            // a common one. With nine common options and two own ones there are 13 choices; choice
            // 11 gives (11 - 9) / 2 = 1, the second own option.
            const std::size_t choice = in_.pick(std::size(options) + 2 * own);
            if (choice >= std::size(options)) {
                const auto& option = f->options[(choice - std::size(options)) / 2];
                words.push_back(option[0]);
                if (in_.pick(8) == 0) continue;
                // Element 0 is the option's name, so values start at 1. One in six, and an option
                // that lists no values, gets free text instead.
                words.push_back(in_.pick(6) && option.size() > 1
                                    ? option[1 + in_.pick(option.size() - 1)]
                                    : in_.text(10));
                continue;
            }
            const std::string option = options[choice];
            words.push_back(option);
            // -dict is sent without a value by design of this list; of the others, one in eight
            // lacks it.
            if (option == "-dict" || in_.pick(8) == 0) continue;
            if (option == "-price") {
                words.push_back(type_letter());
            } else if (option == "-candle") {
                words.push_back(in_.pick(2) ? candle() : in_.text(6));
            } else if (option == "-nullvalue" || option == "-nanvalue") {
                words.push_back(in_.pick(2) ? "NA" : in_.text(6));
            } else {
                words.push_back(in_.pick(3) ? position() : integer());
            }
        }
        eval(words);
    }

    // A -candle word: one or two settings with periods and factors at and
    // beyond their limits.
    std::string candle() {
        static const char* const names[] = {
            "BodyLong", "BodyShort", "BodyDoji", "ShadowLong", "ShadowVeryShort",
            "Near",     "Equal",     "Far",      "Body"};
        static const char* const ranges[] = {"realbody", "highlow", "shadows", "x"};
        static const char* const periods[] = {"0", "1", "2", "10", "2147483647", "-1"};
        std::string word;
        for (std::size_t n = 1 + in_.pick(2); n > 0; --n) {
            // Each setting is a name and a braced list of range, period and factor, for example
            // Near {highlow 10 0.5}. Since the three are drawn apart from each other, a valid name
            // often meets a bad period or factor.
            word += std::string(names[in_.pick(std::size(names))]) + " {" +
                    ranges[in_.pick(std::size(ranges))] + " " +
                    periods[in_.pick(std::size(periods))] + " " + real() + "} ";
        }
        return word;
    }

    // A double word: the limits of the parameters, and words that are none.
    std::string real() {
        static const char* const reals[] = {"0.02", "0.5",  "3",   "0",        "-1", "1e300",
                                            "Inf",  "-Inf", "NaN", "4.9e-324", "x",  ""};
        return reals[in_.pick(std::size(reals))];
    }

    // A pos value, most often one that names a bar of a short store.
    std::string position() { return std::to_string(-static_cast<int>(in_.pick(40))); }

    void object_command() {
        std::vector<std::string> words{self()};
        // There are 35 + 14 = 49 choices: the methods by their bare names, then the object words.
        // The object's command is the first word, so a handle or name that is no command makes the
        // whole call fail.
        std::size_t choice = in_.pick(kMethodCount + std::size(kObjectWords));
        if (choice < kMethodCount) {
            const CommandShape& shape = kCommands[kFirstMethod + choice];
            words.push_back(shape.name + std::strlen(kPrefix));
            add_words(words, shape.words);
        } else {
            const char* word = kObjectWords[choice - kMethodCount];
            words.push_back(word);
            if (std::strcmp(word, "cget") == 0) {
                static const char* const names[] = {"-pos", "-this", "-thisown", "-bogus", "pos"};
                if (in_.pick(6)) words.push_back(names[in_.pick(std::size(names))]);
            } else if (std::strcmp(word, "configure") == 0) {
                // Up to five options, where one in five lacks its value. The options after a gap
                // shift by one place, so an option can be read as a value.
                for (std::size_t n = in_.pick(6); n > 0; --n) {
                    words.push_back(in_.pick(3) ? "-pos" : "-bogus");
                    if (in_.pick(5)) words.push_back(integer());
                }
            }
        }
        eval(words);
    }

    void class_command() {
        std::vector<std::string> words{"tickmetrics::TSIC"};
        // The slots go through the forms of the class command: bare, with a name, with a name and
        // -this, with -this alone, with -args, and with two object words. One in five of the -this
        // forms ends before the handle.
        switch (in_.pick(6)) {
        case 0: break;
        case 1: words.push_back(kNames[in_.pick(std::size(kNames))]); break;
        case 2:
            words.insert(words.end(), {kNames[in_.pick(std::size(kNames))], "-this"});
            if (in_.pick(5)) words.push_back(self());
            break;
        case 3:
            words.push_back("-this");
            if (in_.pick(5)) words.push_back(self());
            break;
        case 4:
            words.push_back("-args");
            if (in_.pick(2)) words.push_back(integer());
            break;
        default:
            words.push_back(self());
            words.push_back(self());
            break;
        }
        eval(words);
    }

    void rename() {
        std::string from =
            in_.pick(4) == 0 ? kCommands[in_.pick(kCommandCount)].name : live_or_name();
        // An empty new name makes Tcl delete the command, so half of the renames remove one. A
        // package command removed this way stays missing in that interpreter for the rest of the
        // session.
        std::string to = in_.pick(2) ? "" : live_or_name();
        eval({"rename", from, to});
    }

    // A command of another kind takes the name of an object command: it
    // answers with a handle, with its own name (a loop), or with an error.
    void replace() {
        std::string name = live_or_name();
        std::string body;
        // Some answers first delete, rename or replace a command, so that a
        // command can disappear while its own call converts a handle.
        std::string before;
        switch (in_.pick(5)) {
        // Names are pasted into the body without quoting. An empty one leaves rename with a single
        // argument, which is an error, and catch swallows it so that the answer after it is still
        // given.
        case 0: before = "catch {rename " + live_or_name() + " {}}; "; break;
        case 1: before = "catch {" + live_or_name() + " -delete}; "; break;
        case 2: before = "catch {tickmetrics::delete_TSIC " + live_or_name() + "}; "; break;
        case 3:
            before =
                "catch {tickmetrics::TSIC " + live_or_name() + " -this " + live_or_name() + "}; ";
            break;
        default: break;
        }
        switch (in_.pick(4)) {
        case 0: body = before + "return " + live_or_name(); break;
        case 1: body = before + "return " + name; break;
        case 2: body = before + "error no"; break;
        default: body = before + "return " + forged(); break;
        }
        eval({"proc", name, "args", body});
    }

    void child_interp() {
        switch (in_.pick(4)) {
        case 0:
        case 1:
            if (!child_) {
                const char* safe = in_.pick(2) ? "-safe" : "--";
                // The package name finds the static registration made in LLVMFuzzerInitialize;
                // with -safe, Tcl's load runs the package's safe init instead of the plain one.
                eval({"interp", "create", safe, "c"});
                eval({"load", "", "Tickmetrics", "c"});
                // Without unknown, a missing command in the child fails at once.
                eval({"interp", "eval", "c", "rename unknown {}"});
                child_ = true;
            }
            // Without an interpreter named c this is null and target_ stays as it was.
            if (Tcl_Interp* c = Tcl_GetSlave(main_, "c")) target_ = c;
            break;
        case 2: target_ = main_; break;
        default:
            // Comes before the delete, which has to run in main_, where c is known. With no child
            // the command just fails.
            target_ = main_;
            eval({"interp", "delete", "c"});
            child_ = false;
            break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    // Has to run before the first interpreter is created, as it sets up the Tcl library.
    Tcl_FindExecutable((*argv)[0]);
    // With a null interpreter the package is registered for the process but loaded nowhere; the
    // main interpreter calls its init directly.
    Tcl_StaticPackage(nullptr, "Tickmetrics", Tickmetrics_Init, Tickmetrics_SafeInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new session for each input keeps one run from seeing the interpreter or the handles of
    // another; the list of ta functions is what carries over.
    Session session(data, size);
    session.run();
    return 0;
}
