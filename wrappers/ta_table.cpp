// The ta namespace as data: one command per row of the function tables,
// named after it, and info, which answers from the same rows.
#include "wrappers/ta.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace wrappers {

namespace {

// Publishes the function rows as Tcl commands and answers info from them. While the library loads,
// the initialiser of kTaNamespace runs fill_commands, which walks these groups and gives each
// command its row's address as client data, so the rows must outlive the commands. Later, ta_info
// either sorts the names of the same groups or finds one row and describes it as nested name and
// value lists. ta_inputs fixes the order of a function's series for both info and the parsing of a
// call, so changing it changes what the words of a call mean.
const std::span<const ta::Function>* const kGroups[] = {
    &ta::kOverlapFunctions,
    &ta::kMomentumFunctions,
    &ta::kVolumeFunctions,
    &ta::kVolatilityFunctions,
    &ta::kPriceFunctions,
    &ta::kCycleFunctions,
    &ta::kStatisticFunctions,
    &ta::kMathFunctions,
    &ta::kPatternFunctions,
    &ta::kTulipOverlapFunctions,
    &ta::kTulipMomentumFunctions,
    &ta::kTulipVolumeFunctions,
    &ta::kTulipVolatilityFunctions,
    &ta::kTulipMathFunctions,
    &ta::kTechnicalOverlapFunctions,
    &ta::kTechnicalVolumeFunctions,
    &ta::kAuthorOverlapFunctions,
    &ta::kAuthorMomentumFunctions,
    &ta::kAuthorVolumeFunctions,
    &ta::kAuthorVolatilityFunctions,
    &ta::kAuthorStatisticFunctions,
    &ta::kAuthorMathFunctions,
    &ta::kTtrOverlapFunctions,
    &ta::kTtrMomentumFunctions,
    &ta::kTtrVolumeFunctions,
    &ta::kTtrVolatilityFunctions,
    &ta::kTtrStatisticFunctions,
};

constexpr char kPrefix[] = "tickmetrics::ta::";
constexpr std::size_t kMaxCommands = 512;
// The prefix takes 17 characters and the ending null one, which leaves 46 for a function's name.
constexpr std::size_t kNameRoom = 64;

// The entries of commands point into these buffers, hence static storage rather than strings built
// on the way.
char command_names[kMaxCommands][kNameRoom];
runtime::BindCommand commands[kMaxCommands];

// Fills slot n and answers the next free one. A full table answers n unchanged, which keeps the
// count within both arrays.
std::size_t add_command(std::size_t n, const char* name, Tcl_ObjCmdProc* proc, const void* row) {
    if (n == kMaxCommands) return n;
    std::snprintf(command_names[n], kNameRoom, "%s%s", kPrefix, name);
    // The const is cast away only to fit the client data's type; ta_command reads the row back as
    // const.
    commands[n] = {command_names[n], proc, const_cast<void*>(row)};
    return n + 1;
}

// The command table, filled from the rows once as the library is loaded
// (the group tables are constinit: ready before any code runs).
std::size_t fill_commands() {
    // info takes slot 0 and has no row, so its client data is null.
    std::size_t n = add_command(0, "info", ta_info, nullptr);
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) n = add_command(n, row.name, ta_command, &row);
    }
    return n;
}

Tcl_Obj* string_obj(const char* text) { return Tcl_NewStringObj(text, -1); }

Tcl_Obj* inputs_list(const ta::Function& row) {
    unsigned bits[kTaMaxSources];
    const int n = ta_inputs(row, bits);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < n; ++k)
        Tcl_ListObjAppendElement(nullptr, list, string_obj(ta_input_name(bits[k])));
    return list;
}

// Integers and matypes become wide integers, so that a bound of 2 shows as 2 and not as 2.0.
Tcl_Obj* bound(const ta::Param& p, double value) {
    return p.type == ta::ParamType::kReal ? Tcl_NewDoubleObj(value)
                                          : Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(value));
}

Tcl_Obj* parameter(const ta::Param& p) {
    // Indexed by the value of ParamType, so the order must follow that enum.
    static const char* const kTypes[] = {"integer", "real", "matype"};
    // A matype's default is shown by name, a fallback of 0 as sma, while its bounds below stay
    // numbers.
    Tcl_Obj* fallback = p.type == ta::ParamType::kMaType
                            ? string_obj(kTaMaTypeNames[static_cast<int>(p.fallback)])
                            : bound(p, p.fallback);
    Tcl_Obj* words[] = {string_obj("name"),    string_obj(p.name),
                        string_obj("type"),    string_obj(kTypes[static_cast<int>(p.type)]),
                        string_obj("default"), fallback,
                        string_obj("minimum"), bound(p, p.min),
                        string_obj("maximum"), bound(p, p.max)};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

Tcl_Obj* output_dict(const ta::Output& o) {
    // Indexed by the value of the output's kind. The type above it has just two words: whatever is
    // not kReal, an index included, shows as integer.
    static const char* const kKinds[] = {"price", "volume", "ratio", "integer", "other"};
    Tcl_Obj* words[] = {
        string_obj("name"), string_obj(o.name),
        string_obj("type"), string_obj(o.type == ta::OutputType::kReal ? "real" : "integer"),
        string_obj("kind"), string_obj(kKinds[static_cast<int>(o.kind)])};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

// A choice: its option's name, its values, the first the default.
Tcl_Obj* choice_dict(const ta::Choice& c) {
    Tcl_Obj* values = Tcl_NewListObj(0, nullptr);
    // The values end with a null pointer, not with a count.
    for (const char* const* v = c.values; *v; ++v) {
        Tcl_ListObjAppendElement(nullptr, values, string_obj(*v));
    }
    // The first value is the default because parse_ta_call sets the choice's slot to 0 before it
    // reads the options.
    Tcl_Obj* words[] = {string_obj("name"),    Tcl_ObjPrintf("-%s", c.name),
                        string_obj("values"),  values,
                        string_obj("default"), string_obj(c.values[0])};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

Tcl_Obj* describe(const ta::Function& row) {
    Tcl_Obj* parameters = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < row.param_count(); ++k) {
        Tcl_ListObjAppendElement(nullptr, parameters, parameter(row.params[k]));
    }
    Tcl_Obj* outputs = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < row.output_count(); ++k) {
        Tcl_ListObjAppendElement(nullptr, outputs, output_dict(row.outputs[k]));
    }
    Tcl_Obj* words[] = {string_obj("group"),      string_obj(row.group),
                        string_obj("inputs"),     inputs_list(row),
                        string_obj("parameters"), parameters,
                        string_obj("outputs"),    outputs};
    Tcl_Obj* info = Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
    // The keys options and lookahead are added only for rows that have them, so a reader of the
    // dict must test for them first.
    if (row.choice.name) {
        Tcl_Obj* choice = choice_dict(row.choice);
        Tcl_ListObjAppendElement(nullptr, info, string_obj("options"));
        // The one choice is wrapped in a list, so the value of options is a list of dicts.
        Tcl_ListObjAppendElement(nullptr, info, Tcl_NewListObj(1, &choice));
    }
    if (row.looks_ahead()) {
        // The outputs whose value at a bar depends on later bars.
        Tcl_Obj* ahead = Tcl_NewListObj(0, nullptr);
        for (int k = 0; k < row.output_count(); ++k) {
            if (row.looks_ahead(k))
                Tcl_ListObjAppendElement(nullptr, ahead, string_obj(row.outputs[k].name));
        }
        Tcl_ListObjAppendElement(nullptr, info, string_obj("lookahead"));
        Tcl_ListObjAppendElement(nullptr, info, ahead);
    }
    return info;
}

Tcl_Obj* function_names() {
    std::vector<const char*> names;
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) names.push_back(row.name);
    }
    // Sorts the pointers by the bytes of their texts, so capitals come before small letters; the
    // names themselves stay in the rows.
    std::sort(names.begin(), names.end(),
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const char* name : names) Tcl_ListObjAppendElement(nullptr, list, string_obj(name));
    return list;
}

int info_of(Tcl_Interp* interp, Tcl_Obj* word) {
    const char* name = Tcl_GetString(word);
    // Tested before the rows are searched, so this word answers the candle defaults whatever the
    // tables hold.
    if (std::strcmp(name, "candle") == 0) return ta_candle_info(interp);
    const ta::Function* row = find_ta_function(name);
    if (!row) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("unknown function \"%s\": tickmetrics::ta::info "
                                               "lists them",
                                               name));
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, describe(*row));
    return TCL_OK;
}

}  // namespace

// The series in TA-Lib's order: OBV reads its real input before the volume.
constexpr struct {
    unsigned bit;
    const char* name;
} kInputOrder[] = {{ta::kReal, "real"},  {ta::kOpen, "open"},   {ta::kHigh, "high"},
                   {ta::kLow, "low"},    {ta::kClose, "close"}, {ta::kVolume, "volume"},
                   {ta::kReal2, "real2"}};

// Writes the bits of the series a row reads, in the order of kInputOrder, and answers how many. A
// row of close, high and low gives kHigh, kLow, kClose and 3, however its mask was written.
// Entries of bits from n on are left unset.
int ta_inputs(const ta::Function& row, unsigned bits[kTaMaxSources]) {
    int n = 0;
    for (const auto& input : kInputOrder) {
        if ((row.inputs & input.bit) && n < kTaMaxSources) bits[n++] = input.bit;
    }
    return n;
}

const char* ta_input_name(unsigned bit) {
    for (const auto& input : kInputOrder) {
        if (input.bit == bit) return input.name;
    }
    return "";
}

// Compares exactly, case included, group by group; the first match wins and null means no such
// function. The pointer is to the table's own row.
const ta::Function* find_ta_function(const char* name) {
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) {
            if (std::strcmp(row.name, name) == 0) return &row;
        }
    }
    return nullptr;
}

int ta_info(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        // objc counts the command's own word, so 1 means no name was given.
        if (objc == 1) {
            Tcl_SetObjResult(interp, function_names());
            return TCL_OK;
        }
        if (objc == 2) return info_of(interp, objv[1]);
        Tcl_WrongNumArgs(interp, 1, objv, "?name?");
        Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
        return TCL_ERROR;
    });
}

// The count comes from running fill_commands here. The two arrays it fills are defined above in
// the same file, so they are initialised before it writes to them.
const runtime::BindNamespace kTaNamespace = {"tickmetrics::ta", commands, fill_commands(), "info"};

}  // namespace wrappers
