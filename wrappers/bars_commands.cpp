// The bars commands of files: price files read into objects and answers
// written to files; and an object's summary.
#include "bars/load.h"
#include "bars/write.h"
#include "runtime/series_value.h"
#include "wrappers/bars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace wrappers {

namespace {

// A text from a file as a Tcl string, whatever its bytes.
Tcl_Obj* file_text(std::string_view text) {
    // Tcl keeps strings in its own form of UTF-8, so bytes from a file pass through the converter
    // before they become an object.
    Tcl_Encoding utf8 = Tcl_GetEncoding(nullptr, "utf-8");
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(utf8, text.data(), static_cast<Tcl_Size>(text.size()), &converted);
    Tcl_FreeEncoding(utf8);
    // The object copies the bytes, so the buffer can be freed right after.
    Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return obj;
}

int get_separator(Tcl_Interp* interp, Tcl_Obj* word, char& out) {
    // An option that was not given leaves the caller's default in out.
    if (!word) return TCL_OK;
    Tcl_Size length = 0;
    const char* text = Tcl_GetStringFromObj(word, &length);
    // The length is in bytes, as out is a single char, so a character that takes two bytes in
    // UTF-8 is refused just as an empty word is.
    if (length != 1 || text[0] == '"' || text[0] == '\n' || text[0] == '\r') {
        return bars_fail(
            interp,
            Tcl_ObjPrintf("bad -separator \"%s\": must be one character, not a quote or "
                          "a line end",
                          Tcl_GetString(word)),
            "PARAM");
    }
    out = text[0];
    return TCL_OK;
}

int get_columns(Tcl_Interp* interp, Tcl_Obj* word, std::vector<std::string>& out) {
    if (!word) return TCL_OK;
    Tcl_Size count = 0;
    Tcl_Obj** names = nullptr;
    if (Tcl_ListObjGetElements(interp, word, &count, &names) != TCL_OK) {
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    for (Tcl_Size i = 0; i < count; ++i) out.emplace_back(Tcl_GetString(names[i]));
    // A list that was given but is empty is an error, while a missing option returned above and
    // leaves out empty.
    if (out.empty())
        return bars_fail(interp, Tcl_NewStringObj("bad -columns \"\": names no column", -1),
                         "PARAM");
    return TCL_OK;
}

int get_load_options(Tcl_Interp* interp, const BarsCall& call, bars::LoadOptions& options) {
    // The places 0 to 3 are those of bars_options::kLoad, so the two must change together. An
    // option not given keeps the default in LoadOptions.
    if (bars_get_scale(interp, call.options[0], "-scale", options.scale) != TCL_OK ||
        bars_get_scale(interp, call.options[1], "-volumescale", options.volume_scale) != TCL_OK ||
        get_columns(interp, call.options[2], options.columns) != TCL_OK ||
        get_separator(interp, call.options[3], options.separator) != TCL_OK) {
        return TCL_ERROR;
    }
    return TCL_OK;
}

int no_files(Tcl_Interp* interp) {
    return bars_fail(interp, Tcl_NewStringObj("a safe interpreter reads and writes no files", -1),
                     "ARGS");
}

// The whole file in one buffer, read in binary.
int read_file(Tcl_Interp* interp, Tcl_Obj* path, std::string& text) {
    // text must come in empty, because the loop below recognises the end of the first chunk by the
    // length of text.
    if (Tcl_IsSafe(interp)) return no_files(interp);
    Tcl_Channel channel = Tcl_FSOpenFileChannel(interp, path, "r", 0);
    if (!channel) return TCL_ERROR;
    // Binary keeps Tcl from converting line ends and encodings, so the loader sees the bytes as
    // they are stored.
    Tcl_SetChannelOption(nullptr, channel, "-translation", "binary");
    constexpr std::size_t kChunk = 1 << 20;
    // A file of known size is read into a buffer of its size, a pipe in
    // chunks.  The size is trusted once a first chunk has been read: a
    // directory too has one, and then fails to be read.
    const Tcl_WideInt size = Tcl_Seek(channel, 0, SEEK_END);
    // A pipe cannot seek and gives a negative size. The second seek goes back to the start,
    // without which a file would be read from its end.
    const bool sized = size > 0 && Tcl_Seek(channel, 0, SEEK_SET) == 0;
    while (true) {
        const std::size_t have = text.size();
        // This happens once, when exactly one chunk is in. For a file of 10 MiB it reserves 11,
        // since each pass grows text by a whole chunk before reading, even when little or nothing
        // is left.
        if (sized && have == kChunk) text.reserve(static_cast<std::size_t>(size) + kChunk);
        text.resize(have + kChunk);
        const Tcl_Size got = Tcl_Read(channel, text.data() + have, kChunk);
        if (got < 0) {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("error reading \"%s\": %s", Tcl_GetString(path),
                                                   Tcl_PosixError(interp)));
            // Closing without the interpreter keeps the read error above as the result.
            Tcl_Close(nullptr, channel);
            return TCL_ERROR;
        }
        // Cuts off the part of the chunk that was not filled, so the size of text is the number of
        // bytes read so far.
        text.resize(have + static_cast<std::size_t>(got));
        if (got == 0 || Tcl_Eof(channel)) break;
    }
    // A failure to close becomes the command's failure, with its message left in the interpreter.
    return Tcl_Close(interp, channel);
}

int fail_load(Tcl_Interp* interp, Tcl_Obj* path, const bars::LoadError& error) {
    Tcl_Obj* message =
        Tcl_ObjPrintf("%s line %d", Tcl_GetString(path), static_cast<int>(error.line));
    if (!error.column.empty()) {
        Tcl_AppendToObj(message, ", column ", -1);
        Tcl_AppendObjToObj(message, file_text(error.column));
    }
    Tcl_AppendToObj(message, ": ", -1);
    Tcl_AppendObjToObj(message, file_text(error.message));
    return bars_fail(interp, message, "FORMAT");
}

}  // namespace

int bars_fail(Tcl_Interp* interp, Tcl_Obj* message, const char* kind) {
    // The interpreter's result takes hold of the message, so callers pass a new object, do not
    // release it, and return what this function returns.
    Tcl_SetObjResult(interp, message);
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

int bars_get_scale(Tcl_Interp* interp, Tcl_Obj* word, const char* name, std::int64_t& out) {
    // Without a word out keeps the caller's default and the call succeeds.
    if (!word) return TCL_OK;
    Tcl_WideInt value = 0;
    // Words such as 0, -5 and 1.5 all end in the one message below; the null interpreter
    // suppresses Tcl's own.
    if (Tcl_GetWideIntFromObj(nullptr, word, &value) != TCL_OK || value < 1 || value > 1000000000) {
        return bars_fail(interp,
                         Tcl_ObjPrintf("bad %s \"%s\": must be a whole number from 1 to 1000000000",
                                       name, Tcl_GetString(word)),
                         "PARAM");
    }
    out = value;
    return TCL_OK;
}

namespace {

int time_fault(Tcl_Interp* interp, Tcl_Obj* message, TimeOrder order) {
    return bars_fail(interp, message, order == TimeOrder::kBars ? "FORMAT" : "PARAM");
}

// Whether the time at index i may follow the one before, which it does
// unless it is earlier (or, for bars, the same), or of another form than the
// first.
int check_order(Tcl_Interp* interp, Tcl_Obj* const* elements, Tcl_Size i, const char* name,
                TimeOrder order, std::int64_t previous, const bars::Time& time, bool dates) {
    const char* text = Tcl_GetString(elements[i]);
    const int index = static_cast<int>(i);
    // previous is the time at index i - 1, so i must be at least 1. Equal times fail here, as two
    // bars cannot share one.
    if (order == TimeOrder::kBars && time.seconds <= previous) {
        return time_fault(interp,
                          Tcl_ObjPrintf("time \"%s\" at index %d does not follow \"%s\": "
                                        "times must ascend",
                                        text, index, Tcl_GetString(elements[i - 1])),
                          order);
    }
    // Bars skip the check of form below, so their list may mix dates alone with times of day as
    // long as it ascends.
    if (order == TimeOrder::kBars) return TCL_OK;
    // Form is checked before order: a date alone after 09:00 of the same day stands for midnight
    // and would otherwise be reported as descending.
    if ((time.clock == bars::Clock::kNone) != dates) {
        return time_fault(interp,
                          Tcl_ObjPrintf("time \"%s\" at index %d of %s is not of the form of "
                                        "\"%s\" at index 0: a list holds dates alone or dates "
                                        "with times of day, not both",
                                        text, index, name, Tcl_GetString(elements[0])),
                          order);
    }
    if (time.seconds < previous) {
        return time_fault(interp,
                          Tcl_ObjPrintf("time \"%s\" at index %d of %s comes before \"%s\": "
                                        "times must not descend",
                                        text, index, name, Tcl_GetString(elements[i - 1])),
                          order);
    }
    return TCL_OK;
}

}  // namespace

int bars_read_times(Tcl_Interp* interp, Tcl_Obj* list, const char* name, TimeOrder order,
                    std::vector<std::int64_t>& out) {
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    // The elements belong to the list, which has to stay as it is while the loop reads them.
    if (Tcl_ListObjGetElements(interp, list, &count, &elements) != TCL_OK) {
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    out.reserve(static_cast<std::size_t>(count));
    bars::TimeReader reader;
    bool dates = false;
    for (Tcl_Size i = 0; i < count; ++i) {
        Tcl_Size length = 0;
        const char* text = Tcl_GetStringFromObj(elements[i], &length);
        bars::Time time;
        if (!reader.time(std::string_view(text, static_cast<std::size_t>(length)), time)) {
            return time_fault(
                interp,
                Tcl_ObjPrintf("bad time \"%s\" at index %d of %s", text, static_cast<int>(i), name),
                order);
        }
        // The first time sets the form for the whole list and has none before it to follow. Each
        // later one is checked against out.back(), so out must hold nothing but this list's times.
        if (i == 0) {
            dates = time.clock == bars::Clock::kNone;
        } else if (check_order(interp, elements, i, name, order, out.back(), time, dates) !=
                   TCL_OK) {
            return TCL_ERROR;
        }
        out.push_back(time.seconds);
    }
    return TCL_OK;
}

Tcl_Obj* bars_time_list(const std::vector<std::int64_t>& times, bars::Clock clock) {
    std::vector<Tcl_Obj*> elements(times.size());
    char text[bars::kTimeTextSize];
    bars::TimeWriter writer(clock);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // write() runs while the arguments are evaluated, so text is filled and its length known
        // before Tcl_NewStringObj copies it. That copy lets one buffer serve every time.
        elements[i] = Tcl_NewStringObj(text, static_cast<Tcl_Size>(writer.write(times[i], text)));
    }
    return Tcl_NewListObj(static_cast<Tcl_Size>(elements.size()), elements.data());
}

int bars_load(Tcl_Interp* interp, const BarsCall& call) {
    bars::LoadOptions options;
    store::TSIC* self = nullptr;
    // The options and the object are checked before the file is opened, so a wrong word costs no
    // reading.
    if (get_load_options(interp, call, options) != TCL_OK ||
        parse_self(interp, call.words[0], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    bars::LoadedBars loaded;
    {
        // The buffer with the file's text lives in this block alone and is freed before the list
        // of times is built.
        std::string text;
        if (read_file(interp, call.words[1], text) != TCL_OK) return TCL_ERROR;
        bars::LoadError error;
        if (!bars::load_bars(text, options, loaded, error)) {
            return fail_load(interp, call.words[1], error);
        }
    }
    // Reading the file may have run scripts: the object is found again.
    if (parse_self(interp, call.words[0], &self) != TCL_OK) return TCL_ERROR;
    // Sizes are handed around as int, as in TSIC::size, so more bars than that are refused.
    if (loaded.times.size() > static_cast<std::size_t>(INT32_MAX)) {
        return status_error(interp, store::TSIC_LISTLENGTH_ERROR);
    }
    Tcl_SetObjResult(interp, bars_time_list(loaded.times, loaded.clock));
    // The object changes from here on, after the last check that can fail, so a failed load leaves
    // its bars and scale as they were.
    self->replace(loaded.fields);
    // The ticks were made with this scale, so the object has to carry it for bars_column to give
    // back the same prices.
    self->set_scale(options.scale);
    return TCL_OK;
}

namespace {

// The elements of a list word, with the error code of a bad one.
int elements(Tcl_Interp* interp, Tcl_Obj* list, Tcl_Size& count, Tcl_Obj**& elements) {
    if (Tcl_ListObjGetElements(interp, list, &count, &elements) == TCL_OK) return TCL_OK;
    // Replaces the error code and keeps the message Tcl left.
    Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
    return TCL_ERROR;
}

// Appends one field.
void append_text(std::string& text, Tcl_Obj* field, char separator) {
    Tcl_Size length = 0;
    const char* chars = Tcl_GetStringFromObj(field, &length);
    bars::append_field(text, std::string_view(chars, static_cast<std::size_t>(length)), separator);
}

// How the values of a column are written: the whole numbers of a price
// column as ticks divided by the scale, of a volume column multiplied by the
// volume scale, as load would read them back; the other numbers as the
// column's format writes doubles, when it has one; everything else as it is.
struct Units {
    std::int64_t divide = 1;
    std::int64_t multiply = 1;
    std::string format;
    // Says that whole numbers are not scaled. The column may still have a format, so callers check
    // that as well.
    bool plain() const { return divide == 1 && multiply == 1; }
};

// The units of each column from the names of the header (the time's first).
void set_units(Tcl_Obj** names, std::int64_t scale, std::int64_t volume_scale,
               std::vector<Units>& units) {
    // Without a header names is null and every column keeps divide and multiply at 1. With the
    // header time, open, volume, units[0] gets the scale and units[1] the volume scale.
    for (std::size_t k = 0; names && k < units.size(); ++k) {
        const int field = bars::field_of_name(Tcl_GetString(names[k + 1]));
        if (field == bars::kVolume) units[k].multiply = volume_scale;
        // A name that is no field gives a negative number and leaves its column unscaled, as for a
        // column of indicator values.
        if (field >= 0 && field != bars::kVolume) units[k].divide = scale;
    }
}

// The -format word: a list of one format per column (an empty one for a
// column written as it is), or one format for every column, or none.
int set_formats(Tcl_Interp* interp, Tcl_Obj* word, std::vector<Units>& units) {
    if (!word || !*Tcl_GetString(word)) return TCL_OK;
    Tcl_Size count = 0;
    Tcl_Obj** formats = nullptr;
    // The word is read as a list first. For three columns "%.2f {} %.4f" gives one format each,
    // while "%.2f" has one element instead of three and is taken as the format of them all.
    bool each = Tcl_ListObjGetElements(nullptr, word, &count, &formats) == TCL_OK &&
                static_cast<std::size_t>(count) == units.size();
    for (Tcl_Size k = 0; each && k < count; ++k) {
        const char* format = Tcl_GetString(formats[k]);
        // One element that is neither empty nor a format of a double ends the reading as a list;
        // the word as a whole then gets its chance below.
        each = !*format || bars::is_double_format(format);
    }
    const char* whole = Tcl_GetString(word);
    if (!each && !bars::is_double_format(whole)) {
        return bars_fail(interp,
                         Tcl_ObjPrintf("bad -format \"%s\": must be a format of a double such "
                                       "as %%.2f, or a list of %d such formats (or empty ones), "
                                       "one per column",
                                       whole, static_cast<int>(units.size())),
                         "PARAM");
    }
    for (std::size_t k = 0; k < units.size(); ++k) {
        units[k].format = each ? Tcl_GetString(formats[k]) : whole;
    }
    return TCL_OK;
}

// Appends a number that is no 64-bit integer as the format writes it; false
// for any other value, or when there is no format.
bool append_formatted(std::string& text, Tcl_Obj* value, const std::string& format,
                      char separator) {
    double real = 0.0;
    // Infinities are turned down here as well, so the caller writes them as the text they have.
    if (format.empty() || Tcl_GetDoubleFromObj(nullptr, value, &real) != TCL_OK ||
        !std::isfinite(real)) {
        return false;
    }
    // A whole number beyond 64 bits is still an integer.
    if (std::fabs(real) >= 0x1p63) {
        const char* chars = Tcl_GetString(value);
        chars += *chars == '-' || *chars == '+';
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (std::all_of(chars, chars + std::strlen(chars), digit)) return false;
    }
    bars::append_formatted(text, format, real, separator);
    return true;
}

int append_value(Tcl_Interp* interp, std::string& text, Tcl_Obj* value, const Units& units,
                 char separator) {
    Tcl_WideInt whole = 0;
    // The usual column without units or a format: the text goes out as it stands and no number is
    // read from it.
    if (units.plain() && units.format.empty()) {
        append_text(text, value, separator);
        return TCL_OK;
    }
    // Empty values, words and numbers such as 12.5 come this way and are not scaled. A format
    // applies to the numbers among them; a whole number such as 12 passes by it.
    if (Tcl_GetWideIntFromObj(nullptr, value, &whole) != TCL_OK) {
        if (!append_formatted(text, value, units.format, separator)) {
            append_text(text, value, separator);
        }
        return TCL_OK;
    }
    // Checked before multiplying, since the product could overflow. With a multiplier of 1000 the
    // largest whole number allowed is 9223372036854775.
    const bool fits = whole <= INT64_MAX / units.multiply && whole >= INT64_MIN / units.multiply;
    // Ticks of 1234500 at a scale of 10000 stand for 123.45. A quotient without an exact decimal
    // form, such as 1 divided by 3, ends in the error below.
    if (fits && bars::append_scaled(text, whole * units.multiply, units.divide)) return TCL_OK;
    return bars_fail(interp,
                     Tcl_ObjPrintf("\"%s\" has no exact decimal form at -scale %lld "
                                   "-volumescale %lld",
                                   Tcl_GetString(value), static_cast<long long>(units.divide),
                                   static_cast<long long>(units.multiply)),
                     "PARAM");
}

// A value of a series value, written as append_value writes its element, from
// its number: only an element that shows a text, or fails, is made.
int append_series_value(Tcl_Interp* interp, std::string& text, const runtime::SeriesReader& series,
                        std::size_t i, const Units& units, char separator) {
    double real = 0.0;
    std::int64_t whole = 0;
    // Tells whether the element would show as an integer, a real or a text, and gives the number,
    // so that for most values no object is made.
    const runtime::SeriesShown shown = series.shown(i, &real, &whole);
    const bool plain = units.plain() && units.format.empty();
    if (shown == runtime::SeriesShown::kInteger && !plain) {
        const bool fits =
            whole <= INT64_MAX / units.multiply && whole >= INT64_MIN / units.multiply;
        // A product that does not fit or a quotient without a decimal form falls through to the
        // end, where append_value meets the same value and gives the error.
        if (fits && bars::append_scaled(text, whole * units.multiply, units.divide)) return TCL_OK;
    } else if (shown == runtime::SeriesShown::kReal && !plain && !units.format.empty() &&
               std::isfinite(real)) {
        bars::append_formatted(text, units.format, real, separator);
        return TCL_OK;
    } else if (shown != runtime::SeriesShown::kText) {
        char buffer[TCL_DOUBLE_SPACE + 2];
        bars::append_field(text, runtime::SeriesReader::number_text(shown, real, whole, buffer),
                           separator);
        return TCL_OK;
    }
    Tcl_Obj* element = series.element(i);
    // The element may be new, with no owner yet. Holding it for the call keeps it alive for
    // append_value, and the release then frees it unless the series holds it too.
    Tcl_IncrRefCount(element);
    const int status = append_value(interp, text, element, units, separator);
    Tcl_DecrRefCount(element);
    return status;
}

int write_file(Tcl_Interp* interp, Tcl_Obj* path, const std::string& text) {
    if (Tcl_IsSafe(interp)) return no_files(interp);
    // Opening for writing empties a file that exists, which is why bars_write calls this after the
    // whole text has been built.
    Tcl_Channel channel = Tcl_FSOpenFileChannel(interp, path, "w", 0666);
    if (!channel) return TCL_ERROR;
    Tcl_SetChannelOption(nullptr, channel, "-translation", "binary");
    // Tcl may keep written bytes in a buffer, so some errors, such as a full disk, can first show
    // up when the channel is closed; the status of Tcl_Close is therefore the answer below.
    if (Tcl_Write(channel, text.data(), static_cast<Tcl_Size>(text.size())) < 0) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("error writing \"%s\": %s", Tcl_GetString(path),
                                               Tcl_PosixError(interp)));
        Tcl_Close(nullptr, channel);
        return TCL_ERROR;
    }
    return Tcl_Close(interp, channel);
}

}  // namespace

namespace {

// The words of write, checked: the times, the values of each column, and
// the header's names when there is one.
struct Table {
    // names counts the time's name too, so it is width + 1 with a header and 0 without one.
    Tcl_Size rows = 0, width = 0, names = 0;
    // This and the other element pointers are borrowed from the lists in the command's words and
    // are valid as long as those lists keep their form.
    Tcl_Obj** times = nullptr;
    Tcl_Obj** header = nullptr;
    // One entry per column. For a series value the entry here stays null and the reader at the
    // same place in series is used.
    std::vector<Tcl_Obj**> columns;
    std::vector<runtime::SeriesReader> series;  // a column that is a series value
    std::vector<char> is_series;
};

int get_table(Tcl_Interp* interp, const BarsCall& call, Table& table) {
    Tcl_Obj** columns = nullptr;
    if (elements(interp, call.words[1], table.rows, table.times) != TCL_OK ||
        elements(interp, call.words[2], table.width, columns) != TCL_OK ||
        (call.options[0] &&
         elements(interp, call.options[0], table.names, table.header) != TCL_OK)) {
        return TCL_ERROR;
    }
    // The times have a name as well: three columns need four names.
    if (call.options[0] && table.names != table.width + 1) {
        return bars_fail(
            interp,
            Tcl_ObjPrintf("-header names %d columns where the file has %d: the "
                          "times and %d columns",
                          static_cast<int>(table.names), static_cast<int>(table.width + 1),
                          static_cast<int>(table.width)),
            "PARAM");
    }
    // Sized before the loop, which fills the entries in place by index.
    table.columns.resize(static_cast<std::size_t>(table.width));
    table.series.resize(static_cast<std::size_t>(table.width));
    table.is_series.resize(static_cast<std::size_t>(table.width));
    for (Tcl_Size k = 0; k < table.width; ++k) {
        Tcl_Size count = 0;
        if (runtime::SeriesReader::of(columns[k], &table.series[k])) {
            table.is_series[k] = 1;
            count = static_cast<Tcl_Size>(table.series[k].size());
        } else if (elements(interp, columns[k], count, table.columns[k]) != TCL_OK) {
            return TCL_ERROR;
        }
        // Checked for every column, so bars_write can index each of them by row without a further
        // test.
        if (count != table.rows) {
            return bars_fail(interp,
                             Tcl_ObjPrintf("column %d holds %d values where there are %d times",
                                           static_cast<int>(k + 1), static_cast<int>(count),
                                           static_cast<int>(table.rows)),
                             "LISTLENGTH");
        }
    }
    return TCL_OK;
}

}  // namespace

namespace {

// The scale of the price columns: -scale, or that of the store -store names,
// or 10000.
int get_write_scale(Tcl_Interp* interp, const BarsCall& call, std::int64_t& scale) {
    Tcl_Obj* store = call.options[5];
    // Places 5 and 2 are those of -store and -scale in bars_options::kWrite. Both would set the
    // same scale, so giving the two is an error even when they agree.
    if (store && call.options[2]) {
        return bars_fail(interp, Tcl_NewStringObj("-store cannot be combined with -scale", -1),
                         "ARGS");
    }
    // With neither option the scale keeps the default that bars_write set.
    if (!store) return bars_get_scale(interp, call.options[2], "-scale", scale);
    store::TSIC* self = nullptr;
    if (parse_self(interp, store, &self) != TCL_OK) return TCL_ERROR;
    scale = self->scale();
    return TCL_OK;
}

}  // namespace

int bars_write(Tcl_Interp* interp, const BarsCall& call) {
    char separator = ',';
    std::int64_t scale = 10000, volume_scale = 1;
    Table table;
    if (get_separator(interp, call.options[1], separator) != TCL_OK ||
        get_write_scale(interp, call, scale) != TCL_OK ||
        bars_get_scale(interp, call.options[3], "-volumescale", volume_scale) != TCL_OK ||
        get_table(interp, call, table) != TCL_OK) {
        return TCL_ERROR;
    }
    std::vector<Units> units(static_cast<std::size_t>(table.width));
    // The scales take effect through the header's names alone, so without -header whole numbers
    // are written unscaled, whatever the options say.
    set_units(table.header, scale, volume_scale, units);
    if (set_formats(interp, call.options[4], units) != TCL_OK) return TCL_ERROR;
    std::string text;
    for (Tcl_Size k = 0; k < table.names; ++k) {
        if (k) text += separator;
        append_text(text, table.header[k], separator);
    }
    // The test is on the header, not on the number of rows, so a table without rows still gets its
    // header line.
    if (table.header) text += '\n';
    for (Tcl_Size i = 0; i < table.rows; ++i) {
        append_text(text, table.times[i], separator);
        for (Tcl_Size k = 0; k < table.width; ++k) {
            text += separator;
            const int status =
                table.is_series[k]
                    ? append_series_value(interp, text, table.series[k],
                                          static_cast<std::size_t>(i), units[k], separator)
                    : append_value(interp, text, table.columns[k][i], units[k], separator);
            // Nothing has been opened yet, so a value that cannot be written leaves an existing
            // file as it was.
            if (status != TCL_OK) return TCL_ERROR;
        }
        text += '\n';
    }
    return write_file(interp, call.words[0], text);
}

int bars_info(Tcl_Interp* interp, const BarsCall& call) {
    store::TSIC* self = nullptr;
    if (parse_self(interp, call.words[0], &self) != TCL_OK) return TCL_ERROR;
    int size = 0;
    self->size(size);
    Tcl_Obj* dict = Tcl_NewDictObj();
    // The dictionary keeps the order in which keys are first put, so the calls below fix the order
    // a script sees.
    auto put = [&](const char* key, Tcl_Obj* value) {
        Tcl_DictObjPut(nullptr, dict, Tcl_NewStringObj(key, -1), value);
    };
    put("size", Tcl_NewIntObj(size));
    put("pos", Tcl_NewIntObj(self->pos));
    put("scale", Tcl_NewWideIntObj(self->scale()));
    static const struct {
        const char* name;
        char type;
    } kSeries[] = {{"open", 'o'}, {"high", 'h'}, {"low", 'l'}, {"close", 'c'}, {"volume", 'v'}};
    // The letters are the types that TSIC::series takes; the names become the keys of the answer.
    for (const auto& row : kSeries) {
        const indicators::Series& series = self->series(row.type);
        Tcl_Obj* ends = Tcl_NewListObj(0, nullptr);
        // An empty series gives an empty list, and a single bar gives its value twice. The values
        // are the stored ticks, not prices, which is why the scale is in the answer too.
        if (!series.empty()) {
            Tcl_ListObjAppendElement(nullptr, ends, Tcl_NewIntObj(series.front()));
            Tcl_ListObjAppendElement(nullptr, ends, Tcl_NewIntObj(series.back()));
        }
        put(row.name, ends);
    }
    Tcl_SetObjResult(interp, dict);
    return TCL_OK;
}

}  // namespace wrappers
