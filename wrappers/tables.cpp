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

namespace {

// The two variants of an overloaded operation behind one dispatcher.
template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message>
constexpr Tcl_ObjCmdProc* Overload =
    Overloaded<Command<Plain, PlainFormat>, Command<Typed, TypedFormat>, Message>;

// Rows 5 to 39 of the command table; the methods of the object commands are
// the same procedures under the names without the "tickmetrics::TSIC_" prefix.
constexpr BindCommand kOperations[] = {
    {"tickmetrics::TSIC_setlist", SetlistCommand, nullptr},
    {"tickmetrics::TSIC_clear", Command<&TSIC::clear, format::clear>, nullptr},
    {"tickmetrics::TSIC_push_front", ListCommand<&TSIC::push_front, format::push_front>, nullptr},
    {"tickmetrics::TSIC_push_back", ListCommand<&TSIC::push_back, format::push_back>, nullptr},
    {"tickmetrics::TSIC_pop_front", Command<&TSIC::pop_front, format::pop_front>, nullptr},
    {"tickmetrics::TSIC_pop_back", Command<&TSIC::pop_back, format::pop_back>, nullptr},
    {"tickmetrics::TSIC_size", Command<&TSIC::size, format::size>, nullptr},
    {"tickmetrics::TSIC_at", Command<&TSIC::at, format::at>, nullptr},
    {"tickmetrics::TSIC_ref", Command<&TSIC::ref, format::ref>, nullptr},
    {"tickmetrics::TSIC_value", Command<&TSIC::value, format::value>, nullptr},
    {"tickmetrics::TSIC_stdev", Command<&TSIC::stdev, format::stdev>, nullptr},
    {"tickmetrics::TSIC_ema", Command<&TSIC::ema, format::ema>, nullptr},
    {"tickmetrics::TSIC_sma", Command<&TSIC::sma, format::sma>, nullptr},
    {"tickmetrics::TSIC_conv_ema", Command<&TSIC::conv_ema, format::conv_ema>, nullptr},
    {"tickmetrics::TSIC_conv_sma", Command<&TSIC::conv_sma, format::conv_sma>, nullptr},
    {"tickmetrics::TSIC_bollingerband",
     Overload<Variant<int, std::vector<double>&>(&TSIC::bollingerband), format::bollingerband,
              Variant<char, int, std::vector<double>&>(&TSIC::bollingerband),
              format::bollingerband_typed, no_match::bollingerband>,
     nullptr},
    {"tickmetrics::TSIC_cci", Command<&TSIC::cci, format::cci>, nullptr},
    {"tickmetrics::TSIC_dmi", Command<&TSIC::dmi, format::dmi>, nullptr},
    {"tickmetrics::TSIC_hlband", Command<&TSIC::hlband, format::hlband>, nullptr},
    {"tickmetrics::TSIC_macd", Command<&TSIC::macd, format::macd>, nullptr},
    {"tickmetrics::TSIC_mfi", Command<&TSIC::mfi, format::mfi>, nullptr},
    {"tickmetrics::TSIC_momentum",
     Overload<Variant<int, double&>(&TSIC::momentum), format::momentum,
              Variant<char, int, double&>(&TSIC::momentum), format::momentum_typed,
              no_match::momentum>,
     nullptr},
    {"tickmetrics::TSIC_psychological",
     Overload<Variant<int, double&>(&TSIC::psychological), format::psychological,
              Variant<char, int, double&>(&TSIC::psychological), format::psychological_typed,
              no_match::psychological>,
     nullptr},
    {"tickmetrics::TSIC_rci",
     Overload<Variant<int, double&>(&TSIC::rci), format::rci,
              Variant<char, int, double&>(&TSIC::rci), format::rci_typed, no_match::rci>,
     nullptr},
    {"tickmetrics::TSIC_roc", Command<&TSIC::roc, format::roc>, nullptr},
    {"tickmetrics::TSIC_rsi", Command<&TSIC::rsi, format::rsi>, nullptr},
    {"tickmetrics::TSIC_stc_k", Command<&TSIC::stc_k, format::stc_k>, nullptr},
    {"tickmetrics::TSIC_stc_d", Command<&TSIC::stc_d, format::stc_d>, nullptr},
    {"tickmetrics::TSIC_stc_sd", Command<&TSIC::stc_sd, format::stc_sd>, nullptr},
    {"tickmetrics::TSIC_tr", Command<&TSIC::tr, format::tr>, nullptr},
    {"tickmetrics::TSIC_ultimate_osi", Command<&TSIC::ultimate_osi, format::ultimate_osi>, nullptr},
    {"tickmetrics::TSIC_williams_r", Command<&TSIC::williams_r, format::williams_r>, nullptr},
    {"tickmetrics::TSIC_vr1", Command<&TSIC::vr1, format::vr1>, nullptr},
    {"tickmetrics::TSIC_vr2", Command<&TSIC::vr2, format::vr2>, nullptr},
    {"tickmetrics::TSIC_wvr", Command<&TSIC::wvr, format::wvr>, nullptr},
};

constexpr std::size_t kMethodCount = std::size(kOperations);

constexpr std::array<BindMethod, kMethodCount> MethodTable() {
    constexpr std::size_t prefix = sizeof("tickmetrics::TSIC_") - 1;
    std::array<BindMethod, kMethodCount> methods{};
    for (std::size_t i = 0; i < kMethodCount; ++i) {
        methods[i] = {kOperations[i].name + prefix, kOperations[i].proc};
    }
    return methods;
}

constexpr std::array<BindMethod, kMethodCount> kMethods = MethodTable();

constexpr BindAttribute kAttributes[] = {
    {"-pos", PosGet, PosSet},
};

extern const BindClass kTSICClass;

}  // namespace

constexpr BindType kTSICType = {"_p_TSIC", "TSIC *", &kTSICClass};

namespace {

constexpr BindClass kTSICClass = {
    "TSIC",          &kTSICType,
    NewTSIC,         DestroyTSIC,
    kMethods.data(), kMethods.size(),
    kAttributes,     std::size(kAttributes),
    nullptr,         0,
};

constexpr BindType kDoubleVectorType = {"_p_std__vectorTdouble_t", "std::vector<double > *",
                                        nullptr};
constexpr BindType kIntVectorType = {"_p_std__vectorTint_t", "std::vector<int > *", nullptr};
constexpr BindType kDoubleType = {"_p_double", "double *", nullptr};
constexpr BindType kIntType = {"_p_int", "int *", nullptr};

constexpr const BindType* kTypes[] = {&kDoubleVectorType, &kIntVectorType, &kDoubleType, &kTSICType,
                                      &kIntType};

constexpr BindConstant kConstants[] = {
    {"TSIC_OK", TSIC_OK},
    {"TSIC_UNKNOWN_ERROR", TSIC_UNKNOWN_ERROR},
    {"TSIC_CALC_ERROR", TSIC_CALC_ERROR},
    {"TSIC_LISTLENGTH_ERROR", TSIC_LISTLENGTH_ERROR},
};

constexpr BindCommand kLifecycle[] = {
    {"tickmetrics::new_TSIC", NewTSIC, nullptr},
    {"tickmetrics::delete_TSIC", DeleteTSIC, nullptr},
    {"tickmetrics::TSIC_pos_set", PosSet, nullptr},
    {"tickmetrics::TSIC_pos_get", PosGet, nullptr},
};

constexpr BindCommand kClassCommand = {"tickmetrics::TSIC", Bind_ClassCommand,
                                       const_cast<BindClass*>(&kTSICClass)};

constexpr std::size_t kCommandCount = std::size(kLifecycle) + std::size(kOperations) + 1;

constexpr std::array<BindCommand, kCommandCount> CommandTable() {
    std::array<BindCommand, kCommandCount> table{};
    std::size_t n = 0;
    for (const BindCommand& row : kLifecycle) table[n++] = row;
    for (const BindCommand& row : kOperations) table[n++] = row;
    table[n] = kClassCommand;
    return table;
}

constexpr std::array<BindCommand, kCommandCount> kCommands = CommandTable();

constexpr BindNamespace kTickmetricsNamespace = {"tickmetrics", kCommands.data(), kCommands.size()};

constexpr const BindNamespace* kNamespaces[] = {&kTickmetricsNamespace, &kSeriesNamespace,
                                                &kTaNamespace, &kBarsNamespace};

}  // namespace

constinit const BindTables kTickmetricsTables = {
    kNamespaces, std::size(kNamespaces), kTypes, std::size(kTypes),
    kConstants,  std::size(kConstants),
};
