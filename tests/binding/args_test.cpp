// The argument parser's letters and markers, including those that no command
// of the package uses, and the handle text.
#include "runtime/bind.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

// Pins the exact behaviour of runtime::Bind_ParseArgs and Bind_FormatHandle: the static_asserts
// settle at compile time which formats fit which target types, and the tests check the values
// stored and the message left in the interpreter. The ParseArgs fixture gives a test its own
// interpreter with the package initialised and owns the words it builds. A test gets objv from
// words_of, passes the parser a count that includes the command name, and then compares its
// targets or result().
extern "C" int Tickmetrics_Init(Tcl_Interp* interp);

namespace {

// A format fits the targets' types letter for letter, optional and
// capitalized letters as their plain ones, whatever its usage text says.
static_assert(runtime::Bind_FormatFits<Tcl_Obj*, char, int>("oci:cmd self type t "));
static_assert(runtime::Bind_FormatFits<Tcl_Obj*, int, double>("oI|d;cmd self n ?x? ..."));
static_assert(runtime::Bind_FormatFits<>(":cmd "));
// The rejected formats are, in turn, a char letter for an int target, fewer letters than targets,
// more letters than targets, and l for a long long, which does not pass for a long even where both
// have the same width.
static_assert(!runtime::Bind_FormatFits<Tcl_Obj*, int>("oc:cmd self i "));
static_assert(!runtime::Bind_FormatFits<Tcl_Obj*, int>("o:cmd self i "));
static_assert(!runtime::Bind_FormatFits<Tcl_Obj*>("oi:cmd self "));
static_assert(!runtime::Bind_FormatFits<Tcl_Obj*, long long>("ol:cmd self n "));

class ParseArgs : public ::testing::Test {
protected:
    void SetUp() override {
        interp_ = Tcl_CreateInterp();
        ASSERT_EQ(Tickmetrics_Init(interp_), TCL_OK);
    }
    void TearDown() override {
        for (Tcl_Obj* word : words_) Tcl_DecrRefCount(word);
        Tcl_DeleteInterp(interp_);
    }
    // objv for a command named "cmd" with the given arguments.
    Tcl_Obj* const* words_of(std::vector<std::string> args) {
        args.insert(args.begin(), "cmd");
        for (const std::string& text : args) {
            words_.push_back(Tcl_NewStringObj(text.c_str(), -1));
            Tcl_IncrRefCount(words_.back());
        }
        // Points at the words just added: with three words held before and two new ones, the
        // command name included, it is data() + 5 - 2. The next call may move the vector's
        // storage, so an earlier objv must not be read after it.
        return words_.data() + words_.size() - args.size();
    }
    std::string result() { return Tcl_GetStringResult(interp_); }

    Tcl_Interp* interp_ = nullptr;
    std::vector<Tcl_Obj*> words_;
};

TEST_F(ParseArgs, ConvertsEveryLetter) {
    int i = 0;
    long l = 0;
    short h = 0;
    unsigned char b = 0;
    double d = 0;
    float f = 0;
    char c = 0;
    const char* s = nullptr;
    Tcl_Size length = 0;
    Tcl_Obj* o = nullptr;
    auto objv =
        words_of({"-7", "123456789012", "65537", "258", "2.5", "1e300", "high", "text", "x"});
    // Nine words fill ten targets, because s# stores a pointer and a length for one word.
    ASSERT_EQ(runtime::Bind_ParseArgs(interp_, 10, objv, "ilhbdfcs#o:cmd usage", &i, &l, &h, &b, &d,
                                      &f, &c, &s, &length, &o),
              TCL_OK);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(l, 123456789012L);
    // 65537 is 0x10001 and keeps its low 16 bits, 1; 258 is 0x102 and keeps its low byte, 2.
    EXPECT_EQ(h, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(c, 'h');
    EXPECT_STREQ(s, "text");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(o, objv[9]);
}

TEST_F(ParseArgs, NullTargetsAndOtherLettersOnlyCount) {
    auto objv = words_of({"x", "y"});
    // x is no integer, yet this succeeds: with a null target the word is counted but not
    // converted.
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 3, objv, "iz:cmd ", nullptr, nullptr), TCL_OK);
}

TEST_F(ParseArgs, OptionalArgumentsStopQuietly) {
    int a = 0, b = 99;
    auto objv = words_of({"1"});
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 2, objv, "i|i:cmd a ?b? ", &a, &b), TCL_OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 99);
    objv = words_of({"1", "2", "3"});
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 4, objv, "i|i:cmd a ?b? ", &a, &b), TCL_ERROR);
    // The usage text brings its own trailing space, hence two spaces before argument 3, the first
    // word without a letter.
    EXPECT_EQ(result(), "Wrong # args.:cmd a ?b?  argument 3");
}

TEST_F(ParseArgs, SemicolonAcceptsAnyFurtherArguments) {
    int a = 0;
    auto objv = words_of({"5", "extra", "more"});
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 4, objv, "i;cmd a", &a), TCL_OK);
    EXPECT_EQ(a, 5);
    objv = words_of({});
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 1, objv, "i;cmd a", &a), TCL_ERROR);
    EXPECT_EQ(result(), "Wrong # args. ;cmd a argument 1");
}

TEST_F(ParseArgs, NoUsageText) {
    auto objv = words_of({"1", "2"});
    int a = 0;
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 3, objv, "i", &a), TCL_ERROR);
    EXPECT_EQ(result(), "Wrong # args. argument 2");
}

TEST_F(ParseArgs, UpperCaseLettersLookUpConstants) {
    int a = 0;
    Tcl_Obj* o = nullptr;
    auto objv = words_of({"TSIC_CALC_ERROR", "TSIC_OK"});
    ASSERT_EQ(runtime::Bind_ParseArgs(interp_, 3, objv, "IO:cmd ", &a, &o), TCL_OK);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(o, objv[2]);

    testing::internal::CaptureStdout();
    objv = words_of({"17"});
    // 17 names no constant, so the parser prints the lookup it tried and then reads the word as a
    // number.
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 2, objv, "I:cmd ", &a), TCL_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Searching 17\n");
    EXPECT_EQ(a, 17);
}

TEST_F(ParseArgs, ConversionFailureKeepsTheInterpretersMessage) {
    double d = 0;
    auto objv = words_of({"abc"});
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 2, objv, "d:cmd x ", &d), TCL_ERROR);
    EXPECT_EQ(result(), "expected floating-point number but got \"abc\":cmd x  argument 1");
}

TEST_F(ParseArgs, PointerLetterParsesHandlesOfTheGivenType) {
    runtime::BindType type = {"_p_thing", "thing *", nullptr};
    auto objv = words_of({"NULL", "_78563412_p_int"});
    void* a = &type;
    void* b = nullptr;
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 2, objv, "p:cmd x ", &a, &type), TCL_OK);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(runtime::Bind_ParseArgs(interp_, 3, objv, "pp:cmd x y ", &a, &type, &b, &type),
              TCL_ERROR);
    EXPECT_EQ(result(), "Type error. Expected _p_thing:cmd x y  argument 2");
}

TEST(Handles, FormatsTheAddressBytesInMemoryOrder) {
    runtime::BindType type = {"_p_TSIC", "TSIC *", nullptr};
    char text[runtime::kHandleSize];
    // On a little-endian machine 0x12345678 lies in memory as 78 56 34 12, followed by four zero
    // bytes when pointers have eight.
    runtime::Bind_FormatHandle(text, sizeof text, reinterpret_cast<void*>(0x12345678), &type);
    EXPECT_STREQ(text, sizeof(void*) == 8 ? "_7856341200000000_p_TSIC" : "_78563412_p_TSIC");
    runtime::Bind_FormatHandle(text, sizeof text, nullptr, &type);
    EXPECT_STREQ(text, "NULL");
}

}  // namespace
