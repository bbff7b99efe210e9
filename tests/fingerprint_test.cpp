// Prints against values from outside this program: SHA-256 against
// published vectors and a digest made by another implementation, the
// legacy print against values the older program wrote, through memory and
// through files read in chunks.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "record/file_compare.h"
#include "record/print.h"
#include "support/files.h"

using namespace testing_support;

namespace {

// Bytes that repeat over neither 256 nor a chunk: byte i is i * 7 + i / 251.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

record::Print fileRead(const std::string& path, record::PrintKind kind)
{
    record::ReadBuffers buffers;
    record::Print print;
    EXPECT_EQ(0u, record::printOfFile(path, kind, &print, buffers)) << path;
    return print;
}

// Larger than three read chunks, and not a whole number of them.
const std::size_t kLarge = 3 * record::kReadChunk + 12345;

}  // namespace

TEST(RecordFingerprint, Sha256GivesTheKnownDigestsFromMemoryAndFromFiles)
{
    struct Row {
        const char* what;
        std::string bytes;
        const char* digest;
    };
    const Row rows[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"the 448-bit message", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"three chunks and a part", pattern(kLarge),
         "e99c2b7e3874b9e7adab195eeb7e68118a3c3d8a63a606b3244b9092dbc9fd92"},
    };
    TempDir dir("qmprint");
    for (const Row& row : rows) {
        const record::Print memory = record::sha256PrintOf(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(record::PrintKind::Sha256, memory.kind) << row.what;
        EXPECT_EQ(row.digest, memory.text()) << row.what;
        const std::string file = dir / "bytes.bin";
        writeFile(file, row.bytes);
        EXPECT_EQ(row.digest, fileRead(file, record::PrintKind::Sha256).text()) << row.what;
    }
}

// The system's cryptography is not linked to the program (its start-up would
// cost every start): the first SHA-256 loads it, from the system folder and
// nowhere else.
TEST(RecordFingerprint, TheFirstSha256LoadsTheSystemCryptographyFromTheSystemFolder)
{
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
              record::sha256PrintOf("abc", 3).text());
    const HMODULE loaded = GetModuleHandleA("bcrypt.dll");
    ASSERT_NE(nullptr, loaded);
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameA(loaded, path, MAX_PATH));
    ASSERT_NE(0u, GetSystemDirectoryA(system, MAX_PATH));
    EXPECT_EQ(0, lstrcmpiA(path, (std::string(system) + "\\bcrypt.dll").c_str())) << path;
}

// Values the older program wrote for these bytes: a changed legacy hasher
// would judge every file of an older record as changed.
TEST(RecordFingerprint, TheLegacyPrintStaysWhatOlderRecordsCarry)
{
    struct Row {
        const char* what;
        std::string bytes;
        const char* print;
    };
    const Row rows[] = {
        {"empty", "", "0a069a954e3f2a2a98d828868389bef2"},
        {"abc", "abc", "698a84349811cb737d6fb6f69cb6b6b3"},
        {"100000 bytes", pattern(100000), "bc91e39b62d238b94a0fcf616b5575ce"},
    };
    TempDir dir("qmprint");
    for (const Row& row : rows) {
        const record::Print memory = record::legacyPrintOf(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(record::PrintKind::Legacy128, memory.kind) << row.what;
        EXPECT_EQ(row.print, memory.text()) << row.what;
        const std::string file = dir / "bytes.bin";
        writeFile(file, row.bytes);
        EXPECT_EQ(row.print, fileRead(file, record::PrintKind::Legacy128).text()) << row.what;
    }
}

TEST(RecordFingerprint, PrintsReadBackAsTheirKindAndOnlyOneKindCompares)
{
    struct Row {
        std::string text;
        bool parses;
        record::PrintKind kind;
    };
    const std::string sha(64, 'a'), legacy(32, '0');
    const Row rows[] = {
        {"-", true, record::PrintKind::None},
        {legacy, true, record::PrintKind::Legacy128},
        {"0123456789abcdef0123456789abcdef", true, record::PrintKind::Legacy128},
        {sha, true, record::PrintKind::Sha256},
        {"", false, record::PrintKind::None},
        {std::string(31, '0'), false, record::PrintKind::None},
        {std::string(33, '0'), false, record::PrintKind::None},
        {std::string(63, 'a'), false, record::PrintKind::None},
        {std::string(65, 'a'), false, record::PrintKind::None},
        {"0123456789ABCDEF0123456789abcdef", false, record::PrintKind::None},
        {"0123456789abcdeg0123456789abcdef", false, record::PrintKind::None},
        {sha.substr(0, 63) + "-", false, record::PrintKind::None},
    };
    for (const Row& row : rows) {
        record::Print print;
        print.kind = record::PrintKind::Sha256;  // parse must reset what it fails on
        EXPECT_EQ(row.parses, record::Print::parse(row.text, &print)) << row.text;
        EXPECT_EQ(row.kind, print.kind) << row.text;
        if (row.parses) {
            EXPECT_EQ(row.text, print.text()) << "round trip";
        }
    }

    const std::string bytes = "unit.ini";
    const record::Print sha256 = record::sha256PrintOf(bytes.data(), bytes.size());
    const record::Print old = record::legacyPrintOf(bytes.data(), bytes.size());
    record::Print none, oldFromText, shaFromText;
    ASSERT_TRUE(record::Print::parse(old.text(), &oldFromText));
    ASSERT_TRUE(record::Print::parse(sha256.text(), &shaFromText));
    EXPECT_EQ(old, oldFromText);
    EXPECT_EQ(sha256, shaFromText);
    // A legacy print whose 16 bytes begin the SHA-256 one is still another kind.
    record::Print prefix = sha256;
    prefix.kind = record::PrintKind::Legacy128;
    EXPECT_NE(sha256, prefix);
    EXPECT_NE(sha256, old);
    EXPECT_NE(none, none) << "an unknown print equals nothing, not even itself";
    EXPECT_NE(none, sha256);
}

// One byte changed near the end of a large file, the size and everything
// else the same: the prints differ, and read side by side the files do.
TEST(RecordFingerprint, OneByteChangedLateInALargeFileIsToldApart)
{
    TempDir dir("qmprint");
    const std::string bytes = pattern(kLarge);
    std::string changed = bytes;
    changed[changed.size() - 10] ^= 1;
    const std::string a = dir / "a.bin", b = dir / "b.bin", same = dir / "same.bin";
    writeFile(a, bytes);
    writeFile(b, changed);
    writeFile(same, bytes);

    for (record::PrintKind kind : {record::PrintKind::Sha256, record::PrintKind::Legacy128})
        EXPECT_NE(fileRead(a, kind), fileRead(b, kind)) << static_cast<int>(kind);

    record::ReadBuffers buffers;
    DWORD error = 0;
    record::Print print;
    EXPECT_EQ(record::Sameness::Different, record::compareFiles(a, b, &print, &error, buffers));
    EXPECT_FALSE(print.known()) << "no print for files that differ";
    EXPECT_EQ(record::Sameness::Same, record::compareFiles(a, same, &print, &error, buffers));
    EXPECT_EQ(record::sha256PrintOf(bytes.data(), bytes.size()), print) << "the print of the bytes read side by side";
    EXPECT_EQ(record::Sameness::Unknown, record::compareFiles(a, dir / "missing.bin", &print, &error, buffers));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
}
