// The package's tables as data: every command with its procedure, the TSIC
// class record with its methods and attribute, the pointer types and the
// status constants.
#include "wrappers/tables.h"

#include "wrappers/bars.h"
#include "wrappers/formats.h"
#include "wrappers/series.h"
#include "wrappers/store_commands.h"
#include "wrappers/ta.h"

#include <array>
#include <cstring>

namespace wrappers {

namespace {

// The two variants of an overloaded operation behind one dispatcher.
template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message>
constexpr Tcl_ObjCmdProc* kOverload =
    overloaded<command_proc<Plain, PlainFormat>, command_proc<Typed, TypedFormat>, Message>;

// Rows 5 to 39 of the command table; the methods of the object commands are
// the same procedures under the names without the "tickmetrics::TSIC_" prefix.
constexpr runtime::BindCommand kOperations[] = {
    {"tickmetrics::TSIC_setlist", setlist_command, nullptr},
    {"tickmetrics::TSIC_clear", command_proc<&store::TSIC::clear, format::kClear>, nullptr},
    {"tickmetrics::TSIC_push_front", list_command<&store::TSIC::push_front, format::kPushFront>,
     nullptr},
    {"tickmetrics::TSIC_push_back", list_command<&store::TSIC::push_back, format::kPushBack>,
     nullptr},
    {"tickmetrics::TSIC_pop_front", command_proc<&store::TSIC::pop_front, format::kPopFront>,
     nullptr},
    {"tickmetrics::TSIC_pop_back", command_proc<&store::TSIC::pop_back, format::kPopBack>, nullptr},
    {"tickmetrics::TSIC_size", command_proc<&store::TSIC::size, format::kSize>, nullptr},
    {"tickmetrics::TSIC_at", command_proc<&store::TSIC::at, format::kAt>, nullptr},
    {"tickmetrics::TSIC_ref", command_proc<&store::TSIC::ref, format::kRef>, nullptr},
    {"tickmetrics::TSIC_value", command_proc<&store::TSIC::value, format::kValue>, nullptr},
    {"tickmetrics::TSIC_stdev", command_proc<&store::TSIC::stdev, format::kStdev>, nullptr},
    {"tickmetrics::TSIC_ema", command_proc<&store::TSIC::ema, format::kEma>, nullptr},
    {"tickmetrics::TSIC_sma", command_proc<&store::TSIC::sma, format::kSma>, nullptr},
    {"tickmetrics::TSIC_conv_ema", command_proc<&store::TSIC::conv_ema, format::kConvEma>, nullptr},
    {"tickmetrics::TSIC_conv_sma", command_proc<&store::TSIC::conv_sma, format::kConvSma>, nullptr},
    {"tickmetrics::TSIC_bollingerband",
     kOverload<variant<int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::kBollingerband,
               variant<char, int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::kBollingerbandTyped, no_match::kBollingerband>,
     nullptr},
    {"tickmetrics::TSIC_cci", command_proc<&store::TSIC::cci, format::kCci>, nullptr},
    {"tickmetrics::TSIC_dmi", command_proc<&store::TSIC::dmi, format::kDmi>, nullptr},
    {"tickmetrics::TSIC_hlband", command_proc<&store::TSIC::hlband, format::kHlband>, nullptr},
    {"tickmetrics::TSIC_macd", command_proc<&store::TSIC::macd, format::kMacd>, nullptr},
    {"tickmetrics::TSIC_mfi", command_proc<&store::TSIC::mfi, format::kMfi>, nullptr},
    {"tickmetrics::TSIC_momentum",
     kOverload<variant<int, double&>(&store::TSIC::momentum), format::kMomentum,
               variant<char, int, double&>(&store::TSIC::momentum), format::kMomentumTyped,
               no_match::kMomentum>,
     nullptr},
    {"tickmetrics::TSIC_psychological",
     kOverload<variant<int, double&>(&store::TSIC::psychological), format::kPsychological,
               variant<char, int, double&>(&store::TSIC::psychological),
               format::kPsychologicalTyped, no_match::kPsychological>,
     nullptr},
    {"tickmetrics::TSIC_rci",
     kOverload<variant<int, double&>(&store::TSIC::rci), format::kRci,
               variant<char, int, double&>(&store::TSIC::rci), format::kRciTyped, no_match::kRci>,
     nullptr},
    {"tickmetrics::TSIC_roc", command_proc<&store::TSIC::roc, format::kRoc>, nullptr},
    {"tickmetrics::TSIC_rsi", command_proc<&store::TSIC::rsi, format::kRsi>, nullptr},
    {"tickmetrics::TSIC_stc_k", command_proc<&store::TSIC::stc_k, format::kStcK>, nullptr},
    {"tickmetrics::TSIC_stc_d", command_proc<&store::TSIC::stc_d, format::kStcD>, nullptr},
    {"tickmetrics::TSIC_stc_sd", command_proc<&store::TSIC::stc_sd, format::kStcSd>, nullptr},
    {"tickmetrics::TSIC_tr", command_proc<&store::TSIC::tr, format::kTr>, nullptr},
    {"tickmetrics::TSIC_ultimate_osi",
     command_proc<&store::TSIC::ultimate_osi, format::kUltimateOsi>, nullptr},
    {"tickmetrics::TSIC_williams_r", command_proc<&store::TSIC::williams_r, format::kWilliamsR>,
     nullptr},
    {"tickmetrics::TSIC_vr1", command_proc<&store::TSIC::vr1, format::kVr1>, nullptr},
    {"tickmetrics::TSIC_vr2", command_proc<&store::TSIC::vr2, format::kVr2>, nullptr},
    {"tickmetrics::TSIC_wvr", command_proc<&store::TSIC::wvr, format::kWvr>, nullptr},
};

// Taken from kOperations itself, so a row added there becomes both a namespace command and an
// object method without a second edit. At present it is 35.
constexpr std::size_t kMethodCount = std::size(kOperations);

// Builds the method list at compile time by reusing each operation's procedure and pointing into
// its existing name, so no string is copied. Every row of kOperations must carry the full prefix:
// a name shorter than it would stop the build, but a longer one with a different start would
// silently lose its first 18 characters.
constexpr std::array<runtime::BindMethod, kMethodCount> method_table() {
    // sizeof counts the terminating zero, hence the minus one: 19 - 1 = 18 characters to skip.
    constexpr std::size_t prefix = sizeof("tickmetrics::TSIC_") - 1;
    std::array<runtime::BindMethod, kMethodCount> methods{};
    for (std::size_t i = 0; i < kMethodCount; ++i) {
        // "tickmetrics::TSIC_push_back" + 18 points at "push_back". The pointer stays valid
        // because string literals live for the whole run.
        methods[i] = {kOperations[i].name + prefix, kOperations[i].proc};
    }
    return methods;
}

// A named object with static storage is needed here, because kTSICClass keeps a raw pointer into
// this array.
constexpr std::array<runtime::BindMethod, kMethodCount> kMethods = method_table();

// The option shares its getter and setter with the commands TSIC_pos_get and TSIC_pos_set in
// kLifecycle, so a change to either procedure shows through both routes.
constexpr runtime::BindAttribute kAttributes[] = {
    {"-pos", pos_get, pos_set},
};

// Declared ahead of its definition because the type record and the class record point at each
// other. Taking the address of a static object is a constant expression even before the object is
// defined, which lets kTSICType stay constexpr.
extern const runtime::BindClass kTSICClass;

}  // namespace

// The one pointer type here that carries a class record; the vector and scalar types below hold
// nullptr in that place.
constexpr runtime::BindType kTSICType = {"_p_TSIC", "TSIC *", &kTSICClass};

namespace {

// Closes the cycle with kTSICType and gathers the constructor, destructor, methods and attribute.
// Each array is followed by its element count, so pointer and count must be changed together; the
// last such pair is empty.
constexpr runtime::BindClass kTSICClass = {
    "TSIC",          &kTSICType,
    new_tsic,        destroy_tsic,
    kMethods.data(), kMethods.size(),
    kAttributes,     std::size(kAttributes),
    nullptr,         0,
};

// The vector and scalar pointer types have no class record, so they bring no methods or attributes
// with them.
constexpr runtime::BindType kDoubleVectorType = {"_p_std__vectorTdouble_t",
                                                 "std::vector<double > *", nullptr};
constexpr runtime::BindType kIntVectorType = {"_p_std__vectorTint_t", "std::vector<int > *",
                                              nullptr};
constexpr runtime::BindType kDoubleType = {"_p_double", "double *", nullptr};
constexpr runtime::BindType kIntType = {"_p_int", "int *", nullptr};

// Holds addresses rather than copies, so an entry here and the type pointer inside kTSICClass
// refer to the same kTSICType object.
constexpr const runtime::BindType* kTypes[] = {&kDoubleVectorType, &kIntVectorType, &kDoubleType,
                                               &kTSICType, &kIntType};

// The values come from the store's own enumerators, so scripts compare against the same numbers
// the C++ code returns even if those are renumbered.
constexpr runtime::BindConstant kConstants[] = {
    {"TSIC_OK", store::TSIC_OK},
    {"TSIC_UNKNOWN_ERROR", store::TSIC_UNKNOWN_ERROR},
    {"TSIC_CALC_ERROR", store::TSIC_CALC_ERROR},
    {"TSIC_LISTLENGTH_ERROR", store::TSIC_LISTLENGTH_ERROR},
};

// These four rows stay apart from kOperations because method_table() turns every row there into a
// method. Placed here, they become commands only.
constexpr runtime::BindCommand kLifecycle[] = {
    {"tickmetrics::new_TSIC", new_tsic, nullptr},
    {"tickmetrics::delete_TSIC", delete_tsic, nullptr},
    {"tickmetrics::TSIC_pos_set", pos_set, nullptr},
    {"tickmetrics::TSIC_pos_get", pos_get, nullptr},
};

// The only row with client data: it hands the class record to the generic Bind_ClassCommand. The
// cast just drops const to fit the field's type; kTSICClass is a constexpr object, so writing
// through this pointer would be undefined behaviour.
constexpr runtime::BindCommand kClassCommand = {"tickmetrics::TSIC", runtime::Bind_ClassCommand,
                                                const_cast<runtime::BindClass*>(&kTSICClass)};

// The extra 1 is the row for kClassCommand: 4 + 35 + 1 = 40.
constexpr std::size_t kCommandCount = std::size(kLifecycle) + std::size(kOperations) + 1;

// Joins the three sources into one contiguous array at compile time. Since it runs in a constant
// expression, writing past the end of the table would fail the build, whereas a count that is too
// large would go unnoticed and leave empty rows at the end.
constexpr std::array<runtime::BindCommand, kCommandCount> command_table() {
    std::array<runtime::BindCommand, kCommandCount> table{};
    std::size_t n = 0;
    for (const runtime::BindCommand& row : kLifecycle) table[n++] = row;
    for (const runtime::BindCommand& row : kOperations) table[n++] = row;
    // After both loops n is 4 + 35 = 39, the last index of the 40-element table.
    table[n] = kClassCommand;
    return table;
}

// Static storage again matters, as kTickmetricsNamespace stores only the data pointer and the
// size.
constexpr std::array<runtime::BindCommand, kCommandCount> kCommands = command_table();

constexpr runtime::BindNamespace kTickmetricsNamespace = {"tickmetrics", kCommands.data(),
                                                          kCommands.size()};

// Only the first namespace is assembled here; the other three records are referred to by address,
// and their own tables are not copied.
constexpr const runtime::BindNamespace* kNamespaces[] = {&kTickmetricsNamespace, &kSeriesNamespace,
                                                         &kTaNamespace, &kBarsNamespace};

}  // namespace

// constinit makes the build fail if this ever needed run-time initialisation, so the tables can be
// read at any point during start-up, whatever the order in which other static objects are
// constructed.
constinit const runtime::BindTables kTickmetricsTables = {
    kNamespaces, std::size(kNamespaces), kTypes, std::size(kTypes),
    kConstants,  std::size(kConstants),
};

}  // namespace wrappers
