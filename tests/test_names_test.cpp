// Every parameterised test is named for its case ("Level1", the case's own name), never by a
// bare index: the names are what ctest and a failure report show, and they must say which case
// it was the same way in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

TEST(TestNames, EveryParameterisedTestIsNamedForItsCase) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    std::vector<std::string> bare;
    int parameterised = 0;
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.value_param()) continue;
            ++parameterised;
            const std::string name = test.name();
            const std::string suffix = name.substr(name.rfind('/') + 1);
            if (std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isdigit(c); }))
                bare.push_back(std::string(suite.name()) + "." + name);
        }
    }
    EXPECT_GT(parameterised, 0);
    EXPECT_EQ(bare, std::vector<std::string>{});
}

} // namespace
