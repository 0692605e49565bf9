// Chromium under the bundled plugin (browser_back.h).
#include <gtest/gtest.h>
namespace {
struct BrowserName {
    const char *program, *cls;
};
constexpr BrowserName kBrowser{"chromium", "Chromium"};
}  // namespace
#include "browser_back.h"
