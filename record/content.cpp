/*
 * Fingerprints file bytes with a four-lane 64-bit hash (Hasher) fed in chunks of kChunk bytes, and
 * compares files by reading them side by side into reusable ReadBuffers. copyKeepingOpen copies a
 * file and hands back the target still open, which FlushedCopies queues to a pool of threads that
 * flush and close each copy while later copies are made; wait then reports the first flush error.
 * forEachInParallel hands indices to the caller and up to three helper threads, each with buffers
 * of its own. g_contentReads counts fingerprintFile and compareFiles calls across threads.
 */
#include "record/content.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/scoped_win.h"

namespace record {

namespace {

// Four lanes of 64 bits take a 32-byte stripe at a time, each word first
// spread by an odd multiplier (a bijection), then folded in with a rotation
// and another odd multiplier, so every input bit reaches every state bit
// within a few stripes. The lanes, the tail and the length are finally
// mixed into two independent 64-bit halves.
constexpr std::uint64_t kLane[4] = {0xdac3efe348a2bd73ull, 0xe0e5f6954939c2d3ull, 0xe1c96209866039c9ull,
                                    0x97a28bc3784fc64full};
constexpr std::uint64_t kFold = 0xf6895e9ac7e1c535ull;
constexpr std::uint64_t kFinalA = 0xe1215abadf4d8ce9ull;
constexpr std::uint64_t kFinalB = 0xdbfcf84c97ec3467ull;
constexpr std::uint64_t kSeed = 0x854635f01ea408b5ull;

// Only called with r from 1 to 63; a shift by 64 would be undefined.
std::uint64_t rotl(std::uint64_t x, unsigned r) { return (x << r) | (x >> (64 - r)); }

// Final mix of one half: xor-shifts carry high bits down and odd multiplications carry low bits
// up.
std::uint64_t avalanche(std::uint64_t x, std::uint64_t multiplier)
{
    x ^= x >> 31;
    x *= multiplier;
    x ^= x >> 29;
    x *= kFold;
    x ^= x >> 32;
    return x;
}

// memcpy reads eight bytes at any alignment without breaking aliasing rules; the word takes the
// machine's byte order.
std::uint64_t wordAt(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Streaming state: bytes short of a full 32-byte stripe wait in stripe_, so any split of the input
// over calls of add gives the same fingerprint as one call.
class Hasher {
public:
    Hasher()
    {
        for (unsigned i = 0; i < 4; ++i) lane_[i] = kSeed * (i + 1);
    }

    void add(const unsigned char* p, std::size_t n)
    {
        total_ += n;
        // Tops up a partial stripe first; with pending_ 20 and n 50, take is 12 and fills it, it
        // is mixed, one full stripe is mixed from p, and the last 6 bytes wait.
        if (pending_) {
            const std::size_t take = n < 32 - pending_ ? n : 32 - pending_;
            std::memcpy(stripe_ + pending_, p, take);
            pending_ += take;
            p += take;
            n -= take;
            // Still short of 32 bytes: nothing is mixed until a later add, and finish reads the
            // partial stripe.
            if (pending_ < 32) return;
            mixStripe(stripe_);
            pending_ = 0;
        }
        for (; n >= 32; p += 32, n -= 32) mixStripe(p);
        std::memcpy(stripe_, p, n);
        pending_ = n;
    }

    Fingerprint finish() const
    {
        // The unmixed tail is zero-padded into four words; total_ then tells apart inputs that
        // differ only by trailing zero bytes.
        std::uint64_t tail[4] = {};
        std::memcpy(tail, stripe_, pending_);
        std::uint64_t a = total_ * kFold, b = ~total_ * kFinalA;
        for (unsigned i = 0; i < 4; ++i) {
            const std::uint64_t v = rotl(lane_[i] ^ (tail[i] * kLane[(i + 1) & 3]), 17 + 8 * i) * kFold;
            a = rotl(a ^ v, 23) * kFinalA;
            b = rotl(b + v, 41) * kFinalB;
        }
        Fingerprint print;
        // Each half takes in a shifted copy of the other, so both depend on a and on b.
        print.high = avalanche(a ^ (b >> 7), kFinalB);
        print.low = avalanche(b ^ (a >> 11), kFinalA);
        print.known = true;
        return print;
    }

private:
    void mixStripe(const unsigned char* p)
    {
        for (unsigned i = 0; i < 4; ++i) lane_[i] = rotl(lane_[i] ^ (wordAt(p + 8 * i) * kLane[i]), 29) * kFold;
    }

    std::uint64_t lane_[4];
    unsigned char stripe_[32] = {};
    std::size_t pending_ = 0;
    std::uint64_t total_ = 0;
};

// Each ReadBuffers vector holds exactly this much, and every readChunk asks for this much.
constexpr DWORD kChunk = 1 << 20;

// One static set for calls given no buffers, meant for one thread; copyKeepingOpen always uses it.
ReadBuffers& ownBuffers()
{
    static ReadBuffers buffers;
    return buffers;
}

// Raised with an interlocked add, so threads of forEachInParallel may count at once.
volatile LONG64 g_contentReads = 0;

HANDLE openForReading(const std::string& path)
{
    // A read must not stand in the way of another program's move or
    // removal of the file; writers stay shut out, since bytes read while
    // they change prove nothing.
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Reads up to kChunk bytes; 0 or the Windows error.
DWORD readChunk(HANDLE file, unsigned char* into, DWORD* got)
{
    if (ReadFile(file, into, kChunk, got, nullptr)) return 0;
    const DWORD error = GetLastError();
    // A failure without an error code still reports one, so callers can take 0 as success.
    return error ? error : ERROR_READ_FAULT;
}

// v & 15 keeps the index inside the sixteen digits.
char hexDigit(unsigned v) { return "0123456789abcdef"[v & 15]; }

}  // namespace

std::string Fingerprint::text() const
{
    if (!known) return "-";
    std::string s(32, '0');
    for (unsigned i = 0; i < 16; ++i) {
        s[15 - i] = hexDigit(static_cast<unsigned>(high >> (4 * i)));
        s[31 - i] = hexDigit(static_cast<unsigned>(low >> (4 * i)));
    }
    return s;
}

bool Fingerprint::parse(const std::string& text, Fingerprint* out)
{
    *out = Fingerprint();
    // "-" reads back as an unknown print: known false, both halves 0.
    if (text == "-") return true;
    if (text.size() != 32) return false;
    // Only lower-case digits are taken, as text() writes them; digits shift in from the right, the
    // first 16 into high and the last 16 into low. On false, known stays false.
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = text[i];
        unsigned v;
        if (c >= '0' && c <= '9') v = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v = static_cast<unsigned>(c - 'a' + 10);
        else return false;
        std::uint64_t& half = i < 16 ? out->high : out->low;
        half = (half << 4) | v;
    }
    out->known = true;
    return true;
}

// The same Hasher as fingerprintFile, so bytes in memory and a file holding them give equal
// prints.
Fingerprint fingerprintOf(const void* bytes, std::size_t size)
{
    Hasher h;
    h.add(static_cast<const unsigned char*>(bytes), size);
    return h.finish();
}

// Both vectors are kChunk bytes, the size each readChunk asks for, so a read never runs past them.
ReadBuffers::ReadBuffers() : first(kChunk), second(kChunk) {}

DWORD fingerprintFile(const std::string& path, Fingerprint* out, ReadBuffers* buffers)
{
    // Counted before opening, so a file that cannot be opened still counts.
    InterlockedIncrement64(&g_contentReads);
    win::ScopedHandle file(openForReading(path));
    if (!file.valid()) return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    Hasher h;
    unsigned char* chunk = (buffers ? *buffers : ownBuffers()).first.data();
    // Up to the size the file had when opened; no read past it is needed.
    for (std::uint64_t left = static_cast<std::uint64_t>(size.QuadPart); left;) {
        DWORD got = 0;
        if (const DWORD error = readChunk(file.get(), chunk, &got)) return error;
        if (!got) return ERROR_HANDLE_EOF;  // shorter than it was: being written to
        h.add(chunk, got);
        // min keeps left from going below zero when a read returns more than was left.
        left -= std::min<std::uint64_t>(left, got);
    }
    *out = h.finish();
    return 0;
}

Sameness compareFiles(const std::string& first, const std::string& second, Fingerprint* firstPrint, DWORD* error,
                      ReadBuffers* buffers)
{
    InterlockedIncrement64(&g_contentReads);
    *error = 0;
    win::ScopedHandle a(openForReading(first));
    if (!a.valid()) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    win::ScopedHandle b(openForReading(second));
    if (!b.valid()) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    LARGE_INTEGER sizeA, sizeB;
    if (!GetFileSizeEx(a.get(), &sizeA) || !GetFileSizeEx(b.get(), &sizeB)) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    // Different sizes decide without reading a byte; firstPrint is then left untouched.
    if (sizeA.QuadPart != sizeB.QuadPart) return Sameness::Different;
    Hasher h;
    ReadBuffers& own = buffers ? *buffers : ownBuffers();
    unsigned char* chunkA = own.first.data();
    unsigned char* chunkB = own.second.data();
    for (std::uint64_t left = static_cast<std::uint64_t>(sizeA.QuadPart); left;) {
        DWORD gotA = 0, gotB = 0;
        // b is read only when a's read succeeded; error keeps the code of whichever failed.
        if ((*error = readChunk(a.get(), chunkA, &gotA)) || (*error = readChunk(b.get(), chunkB, &gotB)))
            return Sameness::Unknown;
        // A zero-byte read means a file shrank after its size was taken and counts as Different;
        // two 3 MiB files are compared as three pairs of 1 MiB chunks.
        if (!gotA || gotA != gotB || std::memcmp(chunkA, chunkB, gotA)) return Sameness::Different;
        // Only a's bytes are hashed; here they equal b's, so firstPrint is the print of both.
        h.add(chunkA, gotA);
        left -= std::min<std::uint64_t>(left, gotA);
    }
    if (firstPrint) *firstPrint = h.finish();
    return Sameness::Same;
}

// The source is shared as in openForReading; the target is opened with no sharing, so nothing else
// opens it before the caller flushes and closes it.
DWORD copyKeepingOpen(const std::string& from, const std::string& to, HANDLE* open)
{
    *open = INVALID_HANDLE_VALUE;
    win::ScopedHandle source(openForReading(from));
    if (!source.valid()) return GetLastError();
    FILE_BASIC_INFO info;
    // Taken before the copy so the source's last-write time is the one given to the copy.
    if (!GetFileInformationByHandleEx(source.get(), FileBasicInfo, &info, sizeof(info))) return GetLastError();
    // A read-only copy from an earlier attempt would refuse the new one.
    SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    win::ScopedHandle target(
        CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.valid()) return GetLastError();
    DWORD error = 0;
    unsigned char* chunk = ownBuffers().first.data();
    for (;;) {
        DWORD got = 0, written = 0;
        // Ends on a read error or at end of file; unlike fingerprintFile, it reads to the end
        // rather than to the size at open.
        if ((error = readChunk(source.get(), chunk, &got)) || !got) break;
        if (!WriteFile(target.get(), chunk, got, &written, nullptr) || written != got) {
            // A short write without an error code is reported as ERROR_WRITE_FAULT, so failure
            // always returns nonzero.
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            break;
        }
    }
    // The time and the attributes through the open handle: the copy stays
    // unshared until it is flushed.
    FILE_BASIC_INFO set = {};
    set.LastWriteTime = info.LastWriteTime;
    // Only these four attributes carry over; the other times in set stay 0, which leaves them as
    // the system set them.
    set.FileAttributes = info.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (!set.FileAttributes) set.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    // Attributes and time are set only after a copy without error.
    if (!error && !SetFileInformationByHandle(target.get(), FileBasicInfo, &set, sizeof(set))) error = GetLastError();
    if (error) {
        // The unshared target handle is closed before DeleteFileA removes the partial copy.
        target.reset();
        SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(to.c_str());
        return error;
    }
    *open = target.release();
    return 0;
}

// The queue between the copying thread and the flushing ones.
struct FlushedCopies::Shared {
    CRITICAL_SECTION lock;
    HANDLE queued;    // semaphore: one count per queued copy, and per thread to end
    HANDLE idle;      // manual-reset event: nothing queued or being flushed
    std::vector<std::pair<HANDLE, std::string>> queue;
    // Items popped and still being flushed, so idle is set only once both queue and busy are
    // empty.
    unsigned busy = 0;
    bool ending = false;
    // error and failedPath keep only the first flush failure.
    DWORD error = 0;
    std::string failedPath;
};

namespace {

// Enough flushes in flight for the disk to take them together.
constexpr unsigned kFlushThreads = 8;

}  // namespace

// Each semaphore count wakes one thread; finding the queue empty means either a count from the
// destructor, when ending is set, or a count whose item another thread already took.
DWORD WINAPI FlushedCopies::flushLoop(void* parameter)
{
    auto* shared = static_cast<FlushedCopies::Shared*>(parameter);
    for (;;) {
        WaitForSingleObject(shared->queued, INFINITE);
        EnterCriticalSection(&shared->lock);
        if (shared->queue.empty()) {
            const bool ending = shared->ending;
            LeaveCriticalSection(&shared->lock);
            if (ending) return 0;
            continue;
        }
        // The newest copy is taken first; wait covers them all whatever the order.
        std::pair<HANDLE, std::string> item = std::move(shared->queue.back());
        shared->queue.pop_back();
        ++shared->busy;
        // The lock is dropped while flushing, so other threads flush and copy() queues at the same
        // time.
        LeaveCriticalSection(&shared->lock);

        const DWORD error = FlushFileBuffers(item.first) ? 0 : GetLastError();
        CloseHandle(item.first);

        EnterCriticalSection(&shared->lock);
        if (error && !shared->error) {
            shared->error = error;
            shared->failedPath = item.second;
        }
        // Only the last thread to finish with nothing queued sets idle; copy() resets it under the
        // same lock, so wait cannot see it set while work is pending.
        if (--shared->busy == 0 && shared->queue.empty()) SetEvent(shared->idle);
        LeaveCriticalSection(&shared->lock);
    }
}

// idle starts set (manual reset, initially signalled), so a wait before any copy returns at once.
FlushedCopies::FlushedCopies() : shared_(new Shared)
{
    InitializeCriticalSection(&shared_->lock);
    shared_->queued = CreateSemaphoreA(nullptr, 0, 0x7fffffff, nullptr);
    shared_->idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
}

// Flushes are waited out before ending is set, so no queued copy is dropped; then one count per
// thread wakes each to find the queue empty and return.
FlushedCopies::~FlushedCopies()
{
    std::string ignored;
    wait(&ignored);
    EnterCriticalSection(&shared_->lock);
    shared_->ending = true;
    LeaveCriticalSection(&shared_->lock);
    ReleaseSemaphore(shared_->queued, static_cast<LONG>(threads_.size()), nullptr);
    for (void* thread : threads_) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    CloseHandle(shared_->queued);
    CloseHandle(shared_->idle);
    DeleteCriticalSection(&shared_->lock);
    delete shared_;
}

DWORD FlushedCopies::copy(const std::string& from, const std::string& to)
{
    HANDLE open;
    if (const DWORD error = copyKeepingOpen(from, to, &open)) return error;
    // Threads start with the first copy: a load that saves nothing starts none.
    if (threads_.empty()) {
        // Threads that fail to start are left out; those that start share one queue.
        for (unsigned i = 0; i < kFlushThreads; ++i)
            if (HANDLE thread = CreateThread(nullptr, 64 * 1024, flushLoop, shared_, 0, nullptr))
                threads_.push_back(thread);
    }
    if (threads_.empty()) {
        // No thread to hand it to: flush it here.
        const DWORD error = FlushFileBuffers(open) ? 0 : GetLastError();
        CloseHandle(open);
        return error;
    }
    EnterCriticalSection(&shared_->lock);
    shared_->queue.emplace_back(open, to);
    // Reset under the lock together with the push, so a flushing thread cannot set idle in between
    // and let wait return early.
    ResetEvent(shared_->idle);
    LeaveCriticalSection(&shared_->lock);
    // Counted only after the item is in the queue, so the woken thread finds it.
    ReleaseSemaphore(shared_->queued, 1, nullptr);
    return 0;
}

DWORD FlushedCopies::wait(std::string* failedPath)
{
    // Returns once idle is set; the first error is never cleared, so later waits report it again.
    WaitForSingleObject(shared_->idle, INFINITE);
    EnterCriticalSection(&shared_->lock);
    const DWORD error = shared_->error;
    *failedPath = shared_->failedPath;
    LeaveCriticalSection(&shared_->lock);
    return error;
}

namespace {

// Shared by the caller and the helpers: next hands out each index once.
struct ParallelRun {
    std::size_t count;
    const std::function<void(std::size_t, ReadBuffers&)>* work;
    volatile LONG next;
};

DWORD WINAPI parallelLoop(void* parameter)
{
    auto* run = static_cast<ParallelRun*>(parameter);
    // Each thread makes its own set, so no two threads read into the same buffer.
    ReadBuffers buffers;
    for (;;) {
        // InterlockedIncrement returns the new value, so subtracting 1 hands out 0, 1, 2 and so
        // on; past count each thread returns.
        const std::size_t i = static_cast<std::size_t>(InterlockedIncrement(&run->next) - 1);
        if (i >= run->count) return 0;
        (*run->work)(i, buffers);
    }
}

}  // namespace

void forEachInParallel(std::size_t count, const std::function<void(std::size_t, ReadBuffers&)>& work)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    // Under 64 items the caller works alone; otherwise up to three helpers join it, fewer on a
    // machine with fewer processors: 100 items on 2 processors get 2 helpers.
    const unsigned helpers = count < 64 ? 0 : std::min(3u, static_cast<unsigned>(system.dwNumberOfProcessors));
    ParallelRun run{count, &work, 0};
    std::vector<HANDLE> threads;
    for (unsigned i = 0; i < helpers; ++i)
        if (HANDLE thread = CreateThread(nullptr, 64 * 1024, parallelLoop, &run, 0, nullptr)) threads.push_back(thread);
    parallelLoop(&run);
    // run lives on this stack, so every helper must finish before returning.
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

// A plain read of the counter; it may move while other threads still read files.
std::uint64_t filesReadForContent() { return static_cast<std::uint64_t>(g_contentReads); }

}  // namespace record
