#include "common/running_programs.h"

#include <tlhelp32.h>

#include <map>

#include "common/folder_identity.h"
#include "common/scoped_win.h"

namespace process {

namespace {

// The image path of a process that lets itself be asked (limited query
// rights are enough, and granted for most processes of the same user).
bool imageOf(DWORD id, std::wstring* path)
{
    const win::ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process.valid()) return false;
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process.get(), 0, &buffer[0], &length)) {
            buffer.resize(length);
            path->swap(buffer);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        buffer.assign(buffer.size() * 4, L'\0');
    }
    return false;
}

// Most programs run from a few folders (the system's, Program Files), so
// each folder is opened once per look however many programs it holds.
class FolderIdentities {
public:
    bool isFolder(const std::wstring& path, const files::Identity& wanted)
    {
        auto found = known_.find(path);
        if (found == known_.end()) found = known_.emplace(path, files::readIdentity(path)).first;
        return found->second.state == files::IdentityRead::State::Known && found->second.identity == wanted;
    }

private:
    std::map<std::wstring, files::IdentityRead> known_;
};

// Whether a folder above the image (a full path, as the system reports it)
// is `folder`. Opening a folder follows links, so an image reached through
// a link into the folder is found as well.
bool liesIn(const std::wstring& image, const files::Identity& folder, FolderIdentities& identities)
{
    for (const std::wstring& above : files::foldersAbove(image))
        if (identities.isFolder(above, folder)) return true;
    return false;
}

}  // namespace

bool listRunningImages(std::vector<RunningImage>* images)
{
    images->clear();
    const win::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self || entry.th32ProcessID == 0) continue;
        RunningImage image;
        image.id = entry.th32ProcessID;
        if (imageOf(image.id, &image.path)) images->push_back(std::move(image));
    }
    return true;
}

DWORD programRunningFrom(const std::string& folder)
{
    const files::IdentityRead wanted = files::readIdentity(folder);
    if (wanted.state != files::IdentityRead::State::Known) return 0;
    std::vector<RunningImage> images;
    if (!listRunningImages(&images)) return 0;
    FolderIdentities identities;
    for (const RunningImage& image : images)
        if (liesIn(image.path, wanted.identity, identities)) return image.id;
    return 0;
}

}  // namespace process
