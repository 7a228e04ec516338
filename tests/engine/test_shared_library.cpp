/*
 * Checks with a table of cases that a library is not opened on construction, that bind yields a
 * working function, and that a failed bind leaves the pointer null and names what is missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/shared_library.h"

using yw::SharedLibrary;

TEST(SharedLibrary, ResolvesSymbolsOrNamesWhatIsMissing) {
  struct Case {
    const char* soname;
    const char* symbol;
    bool resolves;
    const char* errorStart;  // what error() begins with when it does not
  };
  const Case cases[] = {
      {"libm.so.6", "cos", true, ""},
      {"libm.so.6", "no_such_function", false, "libm.so.6 has no no_such_function"},
      {"libyw-missing.so.7", "cos", false, "cannot load libyw-missing.so.7: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.symbol);
    SharedLibrary library(c.soname);
    EXPECT_FALSE(library.loaded()) << "opened before first use";
    double (*fn)(double) = nullptr;
    EXPECT_EQ(library.bind(fn, c.symbol), c.resolves);
    if (c.resolves) {
      ASSERT_NE(fn, nullptr);
      // The cosine of 0 is 1, so the call proves that the right symbol was bound.
      EXPECT_DOUBLE_EQ(fn(0.0), 1.0);
      EXPECT_TRUE(library.error().empty());
    } else {
      EXPECT_EQ(fn, nullptr);
      // rfind from position 0 tests for a prefix only, as the loader's own text may follow it.
      EXPECT_EQ(library.error().rfind(c.errorStart, 0), 0u) << library.error();
    }
  }
}
