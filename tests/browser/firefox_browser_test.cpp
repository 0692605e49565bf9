// Firefox ESR under the bundled plugin (browser_back.h).
#include <gtest/gtest.h>
namespace {
struct BrowserName {
    const char *program, *cls;
};
constexpr BrowserName kBrowser{"firefox-esr", "firefox-esr"};
}  // namespace
#include "browser_back.h"
