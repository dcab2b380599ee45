// The candlestick patterns against TA-Lib's answers (patterns.ref, made by
// make_reference.js, and scaled/patterns.ref, the prices read in price units
// at 10000 ticks a unit) and their rules under changed candle settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ta/candle.h"
#include "ta/function.h"

namespace {

// `__FILE__` is the path the compiler was given, so a relative one resolves against the test's
// working directory, not against the source tree.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "../data/talib";

// Parallel columns with one entry per bar; run() takes the bar count from close, so all four must
// be the same length.
struct Bars {
    std::vector<double> open, high, low, close;
};

// A fixture's prices, its ticks read at `scale` ticks a unit.
Bars read_fixture(const std::string& name, double scale = 1.0) {
    std::ifstream f(kData / "fixtures" / (name + ".csv"));
    std::string line;
    std::getline(f, line);
    Bars b;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        double v[5];
        char comma;
        s >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3];
        b.open.push_back(v[0] / scale);
        b.high.push_back(v[1] / scale);
        b.low.push_back(v[2] / scale);
        b.close.push_back(v[3] / scale);
    }
    return b;
}

// The words of a Tcl dict line whose values are words or brace groups
// without nested braces but the outputs' one level.
std::map<std::string, std::string> read_case(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
        } else if (line[i] == '{') {
            int depth = 0;
            // j ends one past the matching brace, so the word is j - i - 2 characters from i + 1:
            // "{a b}" at 0 ends with j = 5 and gives the 3 characters "a b". Inner braces stay in
            // the word, and the braces must balance, as depth alone ends the scan.
            std::size_t j = i;
            do {
                depth += line[j] == '{' ? 1 : line[j] == '}' ? -1 : 0;
                ++j;
            } while (depth > 0);
            words.push_back(line.substr(i + 1, j - i - 2));
            i = j;
        } else {
            const std::size_t j = line.find(' ', i);
            words.push_back(line.substr(i, j - i));
            // The last word has no space after it: substr clips the huge length to the end of the
            // line, and i must be set to the size to end the loop.
            i = j == std::string::npos ? line.size() : j;
        }
    }
    std::map<std::string, std::string> dict;
    for (std::size_t k = 0; k + 1 < words.size(); k += 2) dict[words[k]] = words[k + 1];
    return dict;
}

// Reading stops at the first text that is not a number, so a trailing brace is harmless: "0 100}"
// gives 0 and 100. Empty text gives an empty vector.
std::vector<double> numbers(const std::string& text) {
    std::istringstream s(text);
    std::vector<double> v;
    for (double x; s >> x;) v.push_back(x);
    return v;
}

const ta::Function& function(const std::string& name) {
    for (const ta::Function& f : ta::kPatternFunctions) {
        if (name == f.name) return f;
    }
    throw std::runtime_error("no function " + name);
}

// values[0] belongs to bar begin, not to bar 0.
struct Answer {
    std::size_t begin;
    std::vector<double> values;
};

Answer run(const ta::Function& f, const Bars& b, const std::vector<double>& params,
           const ta::CandleSettings& settings = ta::kDefaultCandleSettings) {
    ta::Inputs in;
    in.n = b.close.size();
    in.open = b.open.data();
    in.high = b.high.data();
    in.low = b.low.data();
    in.close = b.close.data();
    in.candle = &settings;
    // The bars before begin are cut off below, so a -1 reaches the caller only if the function
    // leaves a bar from begin on unwritten or writes -1 itself.
    std::vector<double> out(in.n, -1.0);
    double* columns[1] = {out.data()};
    const std::size_t begin = f.compute(in, params.data(), columns);
    return {begin,
            std::vector<double>(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end())};
}

// Every case of a reference file: the answers at every bar; answers the
// cases.
int expect_references(const std::filesystem::path& file) {
    std::ifstream ref(kData / file);
    EXPECT_TRUE(ref) << file;
    std::map<std::string, Bars> fixtures;
    int cases = 0;
    for (std::string line; std::getline(ref, line); ++cases) {
        auto c = read_case(line);
        const double scale = c.count("scale") ? std::stod(c["scale"]) : 1.0;
        if (!fixtures.count(c["input"])) fixtures[c["input"]] = read_fixture(c["input"], scale);
        const Answer got = run(function(c["function"]), fixtures[c["input"]], numbers(c["params"]));
        const std::string outputs = c["outputs"];
        const std::vector<double> want = numbers(outputs.substr(outputs.find('{') + 1));
        const std::size_t begin = want.empty() ? fixtures[c["input"]].close.size()
                                               : static_cast<std::size_t>(std::stoul(c["begin"]));
        EXPECT_EQ(got.begin, begin) << c["function"] << " on " << c["input"];
        for (std::size_t k = 0; k < want.size() && got.begin == begin; ++k) {
            EXPECT_EQ(got.values[k], want[k])
                << c["function"] << " " << c["params"] << " on " << c["input"] << " at bar "
                << begin + k << " at " << scale << " ticks a unit";
        }
    }
    return cases;
}

TEST(TaPatterns, EveryPatternEqualsTaLibOnEveryBar) {
    EXPECT_EQ(expect_references("patterns.ref"), 61 * 11 + 7 * 11 * 2);
}

// In price units the doubles of decimal prices put bodies, shadows and
// ranges at a threshold in decimal on one side of it, and TA-Lib's sums
// slid over them leave their own last bits: the answers are TA-Lib's there
// too.
TEST(TaPatterns, EveryPatternEqualsTaLibInPriceUnits) {
    EXPECT_EQ(expect_references("scaled/patterns.ref"), 61 * 11 + 7 * 11 * 2);
}

}  // namespace
