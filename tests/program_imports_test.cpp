// The DLLs that the program's file names for the loader, read from its
// import table as the loader reads it: each one is loaded, and its start-up
// run, before the program's first line, on every start.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

// The file offset of `rva`, or 0 when no section holds it.
DWORD offsetOf(const IMAGE_SECTION_HEADER* sections, WORD count, DWORD rva)
{
    for (WORD i = 0; i < count; ++i) {
        const IMAGE_SECTION_HEADER& s = sections[i];
        if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
            return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
}

std::string lowered(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The imported DLLs' names in lower case; empty when the file is no PE image.
std::vector<std::string> importsOf(const std::string& exe)
{
    const std::string image = testing_support::readFile(exe);
    std::vector<std::string> names;
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) return names;
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, image.data(), sizeof dos);
    const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || nt + sizeof(IMAGE_NT_HEADERS64) > image.size()) return names;
    IMAGE_FILE_HEADER file;
    std::memcpy(&file, image.data() + nt + sizeof(DWORD), sizeof file);
    const std::size_t optional = nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    WORD magic = 0;
    std::memcpy(&magic, image.data() + optional, sizeof magic);
    IMAGE_DATA_DIRECTORY imports;
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        IMAGE_OPTIONAL_HEADER64 header;
        std::memcpy(&header, image.data() + optional, sizeof header);
        imports = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    } else {
        IMAGE_OPTIONAL_HEADER32 header;
        std::memcpy(&header, image.data() + optional, sizeof header);
        imports = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    }
    const std::size_t sectionsAt = optional + file.SizeOfOptionalHeader;
    if (sectionsAt + file.NumberOfSections * sizeof(IMAGE_SECTION_HEADER) > image.size()) return names;
    std::vector<IMAGE_SECTION_HEADER> sections(file.NumberOfSections);
    std::memcpy(sections.data(), image.data() + sectionsAt, sections.size() * sizeof(IMAGE_SECTION_HEADER));
    for (DWORD at = offsetOf(sections.data(), file.NumberOfSections, imports.VirtualAddress);
         at && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size(); at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR descriptor;
        std::memcpy(&descriptor, image.data() + at, sizeof descriptor);
        if (descriptor.Name == 0) break;
        const DWORD name = offsetOf(sections.data(), file.NumberOfSections, descriptor.Name);
        if (!name || name >= image.size()) break;
        names.push_back(lowered(image.c_str() + name));
    }
    return names;
}

bool holds(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// bcrypt.dll serves the install record's fingerprints alone. Under Wine,
// loading it starts the system's TLS library, which would hold back every
// start of the window: the fingerprint loads it when it first needs it.
TEST(ProgramImports, TheSystemCryptographyIsNotLoadedWithTheProgram)
{
    const std::vector<std::string> names = importsOf(testing_support::testProgramFolder() + "\\" QM_EXE_NAME);
    ASSERT_TRUE(holds(names, "gdiplus.dll")) << "the import table was not read: " << names.size() << " names";
    ASSERT_TRUE(holds(names, "user32.dll"));
    EXPECT_FALSE(holds(names, "bcrypt.dll"));
}
