// The program's own file carries its application manifest, read back the
// way the system's loader finds it: resource type RT_MANIFEST, identifier 1.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/files.h"

namespace {

// Loading as a data file maps the resources without running any of the program's code; a failure
// to load, or a missing resource 1, gives an empty string.
std::string manifestOf(const std::string& exe)
{
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return std::string();
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        const DWORD size = SizeofResource(module, found);
        if (HGLOBAL loaded = LoadResource(module, found)) {
            // The bytes are copied into text before FreeLibrary unmaps the module.
            if (const void* bytes = LockResource(loaded)) text.assign(static_cast<const char*>(bytes), size);
        }
    }
    FreeLibrary(module);
    return text;
}

// The value of `attribute` in the first element named `element`, or empty.
std::string attributeOf(const std::string& xml, const std::string& element, const std::string& attribute)
{
    // The element is matched with a trailing space, so "<requestedExecutionLevel " does not also
    // match a longer element name that only begins the same way.
    const std::size_t start = xml.find("<" + element + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = xml.find('>', start);
    const std::string tag = xml.substr(start, end - start);
    const std::size_t at = tag.find(" " + attribute + "=\"");
    if (at == std::string::npos) return std::string();
    // The +3 skips the space, the equals sign and the opening quote; for level, at points at the
    // space of the eight-character ` level="` and the value begins at at + 5 + 3.
    const std::size_t value = at + attribute.size() + 3;
    // Without a closing quote, find returns npos and substr clamps to the rest of the tag.
    return tag.substr(value, tag.find('"', value) - value);
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes one past each hit, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Manifest, RunsAsInvokerWithoutVirtualisationOnVistaTo11)
{
    const std::string manifest = manifestOf(testing_support::testProgramFolder() + "\\" QM_EXE_NAME);
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1 in " QM_EXE_NAME;

    // Exactly one requestedExecutionLevel element, so a second one cannot contradict the first.
    EXPECT_EQ(1u, count(manifest, "<requestedExecutionLevel "));
    EXPECT_EQ("asInvoker", attributeOf(manifest, "requestedExecutionLevel", "level"));
    EXPECT_EQ("false", attributeOf(manifest, "requestedExecutionLevel", "uiAccess"));

    const struct {
        const char* system;
        const char* id;
    } supported[] = {
        {"Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
        {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
    };
    for (const auto& os : supported)
        EXPECT_EQ(1u, count(manifest, std::string("<supportedOS Id=\"") + os.id + "\"/>")) << "Windows " << os.system;
    // Five supportedOS elements in all, so there are none besides the listed ones.
    EXPECT_EQ(5u, count(manifest, "<supportedOS "));

    // Each of these would change how the window looks or how its texts are
    // read, which the program is not made for.
    const char* const absent[] = {"Microsoft.Windows.Common-Controls", "dependentAssembly", "activeCodePage",
                                  "dpiAware", "dpiAwareness", "gdiScaling", "longPathAware", "requireAdministrator",
                                  "highestAvailable"};
    // Each word must not appear anywhere in the text, whether in an element, an attribute or a
    // value.
    for (const char* word : absent) EXPECT_EQ(std::string::npos, manifest.find(word)) << word;
}
