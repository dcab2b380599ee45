// The ta namespace as data: one command per row of the function tables,
// named after it, and info, which answers from the same rows.
#include "wrappers/ta.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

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
};

constexpr char kPrefix[] = "tickmetrics::ta::";
constexpr std::size_t kMaxCommands = 512;
constexpr std::size_t kNameRoom = 64;

char command_names[kMaxCommands][kNameRoom];
BindCommand commands[kMaxCommands];

std::size_t Add(std::size_t n, const char* name, Tcl_ObjCmdProc* proc, const void* row) {
    if (n == kMaxCommands) return n;
    std::snprintf(command_names[n], kNameRoom, "%s%s", kPrefix, name);
    commands[n] = {command_names[n], proc, const_cast<void*>(row)};
    return n + 1;
}

// The command table, filled from the rows once as the library is loaded
// (the group tables are constinit: ready before any code runs).
std::size_t FillCommands() {
    std::size_t n = Add(0, "info", Ta_Info, nullptr);
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) n = Add(n, row.name, Ta_Command, &row);
    }
    return n;
}

Tcl_Obj* Text(const char* text) { return Tcl_NewStringObj(text, -1); }

Tcl_Obj* Inputs(const ta::Function& row) {
    unsigned bits[kTaMaxSources];
    const int n = Ta_Inputs(row, bits);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < n; ++k)
        Tcl_ListObjAppendElement(nullptr, list, Text(Ta_InputName(bits[k])));
    return list;
}

Tcl_Obj* Bound(const ta::Param& p, double value) {
    return p.type == ta::ParamType::real ? Tcl_NewDoubleObj(value)
                                         : Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(value));
}

Tcl_Obj* Parameter(const ta::Param& p) {
    static const char* const kTypes[] = {"integer", "real", "matype"};
    Tcl_Obj* fallback = p.type == ta::ParamType::matype
                            ? Text(kTaMaTypeNames[static_cast<int>(p.fallback)])
                            : Bound(p, p.fallback);
    Tcl_Obj* words[] = {
        Text("name"),    Text(p.name),   Text("type"),    Text(kTypes[static_cast<int>(p.type)]),
        Text("default"), fallback,       Text("minimum"), Bound(p, p.min),
        Text("maximum"), Bound(p, p.max)};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

Tcl_Obj* Output(const ta::Output& o) {
    static const char* const kKinds[] = {"price", "volume", "ratio", "integer", "other"};
    Tcl_Obj* words[] = {Text("name"), Text(o.name),
                        Text("type"), Text(o.type == ta::OutputType::real ? "real" : "integer"),
                        Text("kind"), Text(kKinds[static_cast<int>(o.kind)])};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

// A choice: its option's name, its values, the first the default.
Tcl_Obj* Choice(const ta::Choice& c) {
    Tcl_Obj* values = Tcl_NewListObj(0, nullptr);
    for (const char* const* v = c.values; *v; ++v) {
        Tcl_ListObjAppendElement(nullptr, values, Text(*v));
    }
    Tcl_Obj* words[] = {Text("name"),    Tcl_ObjPrintf("-%s", c.name),
                        Text("values"),  values,
                        Text("default"), Text(c.values[0])};
    return Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
}

Tcl_Obj* Describe(const ta::Function& row) {
    Tcl_Obj* parameters = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < row.param_count(); ++k) {
        Tcl_ListObjAppendElement(nullptr, parameters, Parameter(row.params[k]));
    }
    Tcl_Obj* outputs = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < row.output_count(); ++k) {
        Tcl_ListObjAppendElement(nullptr, outputs, Output(row.outputs[k]));
    }
    Tcl_Obj* words[] = {Text("group"),      Text(row.group), Text("inputs"),  Inputs(row),
                        Text("parameters"), parameters,      Text("outputs"), outputs};
    Tcl_Obj* info = Tcl_NewListObj(static_cast<Tcl_Size>(std::size(words)), words);
    if (row.choice.name) {
        Tcl_Obj* choice = Choice(row.choice);
        Tcl_ListObjAppendElement(nullptr, info, Text("options"));
        Tcl_ListObjAppendElement(nullptr, info, Tcl_NewListObj(1, &choice));
    }
    return info;
}

Tcl_Obj* Names() {
    std::vector<const char*> names;
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) names.push_back(row.name);
    }
    std::sort(names.begin(), names.end(),
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const char* name : names) Tcl_ListObjAppendElement(nullptr, list, Text(name));
    return list;
}

int InfoOf(Tcl_Interp* interp, Tcl_Obj* word) {
    const char* name = Tcl_GetString(word);
    if (std::strcmp(name, "candle") == 0) return Ta_CandleInfo(interp);
    const ta::Function* row = Ta_Find(name);
    if (!row) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("unknown function \"%s\": tickmetrics::ta::info "
                                               "lists them",
                                               name));
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Describe(*row));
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

int Ta_Inputs(const ta::Function& row, unsigned bits[kTaMaxSources]) {
    int n = 0;
    for (const auto& input : kInputOrder) {
        if ((row.inputs & input.bit) && n < kTaMaxSources) bits[n++] = input.bit;
    }
    return n;
}

const char* Ta_InputName(unsigned bit) {
    for (const auto& input : kInputOrder) {
        if (input.bit == bit) return input.name;
    }
    return "";
}

const ta::Function* Ta_Find(const char* name) {
    for (const auto* group : kGroups) {
        for (const ta::Function& row : *group) {
            if (std::strcmp(row.name, name) == 0) return &row;
        }
    }
    return nullptr;
}

int Ta_Info(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return Guarded(interp, [&] {
        if (objc == 1) {
            Tcl_SetObjResult(interp, Names());
            return TCL_OK;
        }
        if (objc == 2) return InfoOf(interp, objv[1]);
        Tcl_WrongNumArgs(interp, 1, objv, "?name?");
        Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
        return TCL_ERROR;
    });
}

const BindNamespace kTaNamespace = {"tickmetrics::ta", commands, FillCommands(), "info"};
