// The program's command line: what is refused (with the message main prints above the usage,
// exiting with 2) and what the accepted values become.
#include "apps/wordrace/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs Options::Parse on `args` as if they were typed after the program name, and hands back its
// refusal message, or nullopt when the line is accepted. `args` is taken by value because argv
// needs writable characters that live until Parse returns.
std::optional<std::string> ParseArgs(std::vector<std::string> args, Options& out) {
    // Must come before any pointer is collected: inserting can move the strings, and with them the
    // characters argv would point at.
    args.insert(args.begin(), "wordrace");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(OptionsTest, BadValuesAreRefusedWithTheirOption) {
    struct Case {
        std::vector<std::string> args;
        // A fragment the refusal must contain, not its whole text, so the wording around it may
        // change.
        const char* message;
    } const cases[] = {
        {{"--headless", "--seconds", "inf"}, "--seconds"},
        {{"--headless", "--seconds", "1e30"}, "--seconds"},
        {{"--headless", "--seconds", "1000001"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--frames", "10", "--seconds", "2"}, "--frames and --seconds"},
        {{"--seconds", "2", "--frames", "10"}, "--frames and --seconds"},
        {{"--scene", ""}, "--scene"},
        {{"--assets", ""}, "--assets"},
        {{"--seed", " 5"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "5 "}, "--seed"},
        {{"--frames", " 3"}, "--frames"},
        {{"--width", "\t100"}, "--width"},
        {{"--fps", "-1"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--show", "credits"}, "--show"},
        {{"--daily", "2027-1-5"}, "YYYY-MM-DD"},
        {{"--daily", "2027-02-29"}, "not a day of the calendar"},
        {{"--daily", "2027-13-01"}, "not a day of the calendar"},
        {{"--daily", "1969-12-31"}, "before 1970"},
        {{"--daily", "tomorrow"}, "YYYY-MM-DD"},
        {{"--seed", "3", "--daily"}, "--seed and --daily"},
    };
    for (const Case& c : cases) {
        Options options;
        const auto error = ParseArgs(c.args, options);
        // Stops the whole table at the first accepted case, since the next line dereferences
        // `error`. The trace prints the last argument, so each row needs at least one.
        ASSERT_TRUE(error.has_value()) << c.args.back();
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

// Seeds are 32-bit values read as 64-bit numbers on every platform: the browser's long, 32 bits,
// refused everything from 2^31 up.
TEST(OptionsTest, EverySeedFrom0To2To32Minus1IsTakenAndNoOther) {
    const struct {
        const char* text;
        bool taken;
        // Compared only when `taken` is true.
        std::uint32_t seed;
    } cases[] = {{"0", true, 0u},
                 {"2147483647", true, 2147483647u},
                 {"2147483648", true, 2147483648u},
                 {"4294967295", true, 4294967295u},
                 {"4294967296", false, 0u},
                 {"9223372036854775808", false, 0u},
                 {"-1", false, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Options options;
        const auto error = ParseArgs({"--seed", c.text}, options);
        // An absent error means accepted. 4294967295 is 2^32 - 1 and must pass, 4294967296 is one
        // too many, and 9223372036854775808 is 2^63, just past a signed 64-bit number.
        EXPECT_EQ(!error.has_value(), c.taken);
        if (c.taken) {
            EXPECT_EQ(options.seed, c.seed);
        }
    }
}

TEST(OptionsTest, GoodValuesAreTaken) {
    Options options;
    ASSERT_EQ(
        ParseArgs({"--headless", "--seconds", "1000000", "--seed", "5", "--scene", "race", "--assets", "a"},
                  options),
        std::nullopt);
    // 1000000 is accepted while 1000001 is refused in the table above. A float holds 1e6 and 0.5
    // exactly, so plain equality is enough here and below.
    EXPECT_EQ(options.maxSeconds, 1e6f);
    EXPECT_EQ(options.seed, 5u);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.scene, "race");
    Options small;
    ASSERT_EQ(ParseArgs({"--seconds", ".5", "--width", "300"}, small), std::nullopt);
    EXPECT_EQ(small.maxSeconds, 0.5f);
    EXPECT_EQ(small.width, 300);
    EXPECT_EQ(small.fps, -1) << "the display's rate unless asked";
    EXPECT_FALSE(small.difficultyGiven);
    EXPECT_FALSE(small.largeText);
    Options paced;
    ASSERT_EQ(ParseArgs({"--fps", "0", "--difficulty", "hard", "--show", "pause", "--large-text"}, paced),
              std::nullopt);
    EXPECT_TRUE(paced.largeText);
    // An explicit 0 has to stay distinct from the -1 that means no rate was asked for.
    EXPECT_EQ(paced.fps, 0);
    EXPECT_TRUE(paced.difficultyGiven);
    EXPECT_EQ(paced.show, "pause");
    EXPECT_FALSE(paced.seedGiven) << "a fresh seed unless asked";
    Options daily;
    // The date is optional: the option that follows must not be swallowed as one, so `dailyDate`
    // stays empty and --headless still takes effect.
    ASSERT_EQ(ParseArgs({"--daily", "--headless"}, daily), std::nullopt);
    EXPECT_TRUE(daily.daily);
    EXPECT_EQ(daily.dailyDate, "") << "today";
    EXPECT_EQ(daily.display, Options::Display::Headless);
    Options dated;
    // 2028 is a leap year, so this day exists, unlike 2027-02-29 in the refused cases.
    ASSERT_EQ(ParseArgs({"--daily", "2028-02-29"}, dated), std::nullopt);
    EXPECT_EQ(dated.dailyDate, "2028-02-29");
}

} // namespace
