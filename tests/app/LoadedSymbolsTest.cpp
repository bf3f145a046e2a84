// Symbols made while a document loads are known to the application.
#include <gtest/gtest.h>

#include "symbols/LoadedSymbols.h"
#include "symbols/baseSymbol.h"

namespace {
// Empties the list before and after.
struct LoadedSymbolsCleared {
    LoadedSymbolsCleared() { clearLoadedSymbols(); }
    ~LoadedSymbolsCleared() { clearLoadedSymbols(); }
};
} // namespace

TEST(LoadedSymbols, SymbolsRegisterAndAreForgottenWhenDestroyed)
{
    LoadedSymbolsCleared cleared;
    auto first = std::make_unique<baseSymbol>(nullptr);
    auto second = std::make_unique<baseSymbol>(nullptr);
    ASSERT_EQ(getLoadedSymbols().size(), 2u);
    EXPECT_EQ(getLoadedSymbols()[0], first.get());
    EXPECT_EQ(getLoadedSymbols()[1], second.get());
    first.reset();
    ASSERT_EQ(getLoadedSymbols().size(), 2u);
    EXPECT_EQ(getLoadedSymbols()[0], nullptr);
    EXPECT_EQ(getLoadedSymbols()[1], second.get());
}
