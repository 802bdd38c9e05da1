#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace shared_rules_test {

// The service takes the fee rules and the amount helpers from the libraries
// the business library takes them from, so that a program loading both holds
// one copy of each.
TEST(SharedRulesTest, TheRulesAndHelpersComeFromTheLibrariesTheBusinessLibraryUses)
{
    const struct {
        const char* name;
        const void* function;
        const char* library;
    } cases[] = {
        {"MonthDueDate", reinterpret_cast<const void*>(&MonthDueDate), "libFeeRules.so"},
        {"LateFee", reinterpret_cast<const void*>(&LateFee), "libFeeRules.so"},
        {"CStringHelper::atold", reinterpret_cast<const void*>(&CStringHelper::atold), "libBaseKit.so"},
    };
    for (const auto& c : cases) {
        Dl_info info{};
        ASSERT_NE(dladdr(c.function, &info), 0) << c.name;
        EXPECT_EQ(std::filesystem::path(info.dli_fname).filename().string(), c.library) << c.name;
    }
}

}  // namespace shared_rules_test
