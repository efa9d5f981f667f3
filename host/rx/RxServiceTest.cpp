/*
 * Tests the dependency count of a service and the rule that the first service entered under a name
 * keeps it.
 */
#include <gtest/gtest.h>

#include "host/rx/AcRxDynamicLinker.h"

namespace
{
TEST(RxService, CountsDependencies)
{
    AcRxService service;
    EXPECT_TRUE(service.unloadable());
    service.addDependency();
    service.addDependency();
    service.removeDependency();
    EXPECT_FALSE(service.unloadable());
    service.removeDependency();
    // Three removals against two additions: the count stays at 0.
    service.removeDependency();
    EXPECT_TRUE(service.unloadable());
    EXPECT_EQ(service.dependencyCount(), 0);
}

TEST(RxDynamicLinker, EntersServicesOnce)
{
    AcRxService first;
    AcRxService second;
    ASSERT_NE(acrxDynamicLinker, nullptr);
    EXPECT_EQ(acrxDynamicLinker->registerService(L"TestService", &first), &first);
    EXPECT_EQ(acrxDynamicLinker->registerService(L"TestService", &second), &first);
    EXPECT_EQ(acrxServiceDictionary()->at(L"TestService"), &first);
    EXPECT_TRUE(first.isKindOf(AcRxService::desc()));
    // `first` lives on the stack while the dictionary outlives the test, so the entry must go
    // before the function returns.
    acrxServiceDictionary()->remove(L"TestService");
}
} // namespace
