// Type to find over a large library: every keystroke sent to the real
// list as the system sends it, timed until the new selection and the tip
// are drawn, against a plain strstr loop over the same names for the same
// query (the least a find that counts its matches must do).
#include "benches.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "live_window.h"
#include "stopwatch.h"
#include "support/pump.h"
#include "ui/list/list_find.h"
#include "ui/list/map_list.h"
#include "ui/window/main_window.h"

namespace bench {

namespace {

// A fixed pseudo-random sequence, so every run times the same library.
class Sequence {
public:
    unsigned next(unsigned below)
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % below;
    }

private:
    unsigned state_ = 20261214u;
};

// Names as players' downloads are named: Chinese words from GB2312's
// first level, Latin words, versions, brackets.
std::vector<std::string> makeNames(int count)
{
    static const char* const kLatin[] = {"DOTA", "RPG", "TD", "War", "v1.2", "2.0", "final", "AI", "ORPG", "3C"};
    Sequence random;
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (random.next(4) == 0) name += "[";
        const unsigned words = 1 + random.next(3);
        for (unsigned w = 0; w < words; ++w) {
            if (random.next(3) == 0) {
                name += kLatin[random.next(10)];
                continue;
            }
            const unsigned characters = 2 + random.next(4);
            for (unsigned c = 0; c < characters; ++c) {
                name += static_cast<char>(0xB0 + random.next(0xD7 - 0xB0));
                name += static_cast<char>(0xA1 + random.next(94));
            }
        }
        name += " " + std::to_string(i);
        names.push_back(name);
    }
    return names;
}

// One keystroke as the player makes it.
struct Key {
    UINT message;
    WPARAM value;
};

struct Session {
    std::vector<Key> keys;
};

Key letter(char c) { return {WM_CHAR, static_cast<unsigned char>(c)}; }

std::vector<Session> sessions()
{
    auto typed = [](const char* text) {
        Session s;
        for (const char* p = text; *p; ++p) s.keys.push_back(letter(*p));
        return s;
    };
    std::vector<Session> all = {typed("bxwg"), typed("dota"), typed("2"), typed("zzqx"), typed("v1.2"),
                                typed("sjs"), typed("12")};
    Session chinese;  // 冰雪 through the input method
    chinese.keys = {{WM_IME_CHAR, 0xB1F9}, {WM_IME_CHAR, 0xD1A9}};
    all.push_back(chinese);
    Session again = typed("jj");
    for (int i = 0; i < 5; ++i) again.keys.push_back({WM_KEYDOWN, VK_F3});
    all.push_back(again);
    return all;
}

// What the baseline searches for after each keystroke of a session.
std::vector<std::string> queriesOf(const Session& session)
{
    std::vector<std::string> queries;
    std::string query;
    for (const Key& key : session.keys) {
        if (key.message == WM_CHAR) query += static_cast<char>(key.value);
        if (key.message == WM_IME_CHAR) {
            query += static_cast<char>(key.value >> 8);
            query += static_cast<char>(key.value & 0xFF);
        }
        queries.push_back(query);
    }
    return queries;
}

// The floor: every name looked at once with strstr, the matches counted
// and the first one from the selection on remembered.
int strstrSearch(const std::vector<std::string>& names, const std::string& query, int from)
{
    int first = -1, count = 0;
    const int n = static_cast<int>(names.size());
    for (int seen = 0, i = from; seen < n; ++seen, i = (i + 1) % n) {
        if (!std::strstr(names[i].c_str(), query.c_str())) continue;
        if (count++ == 0) first = i;
    }
    return first + count;
}

}  // namespace

int findBench(int count, int rounds)
{
    if (!openLiveWindow()) return 1;
    const HWND list = ui::control(ui::Role::mapList);
    const std::vector<std::string> names = makeNames(count);
    ui::maplist::clear();
    for (const std::string& name : names) ui::maplist::add(name);
    ui::maplist::select(0);
    SetFocus(list);
    testing_support::pumpThroughFilterFor(20);
    if (ui::maplist::count() != count) {
        std::fprintf(stderr, "qmbench: the list holds %d names, not %d\n", ui::maplist::count(), count);
        closeLiveWindow();
        return 1;
    }

    std::vector<double> finds, baselines;
    // Keystrokes that left the selection where it was: the find's own
    // work and the tip, without the list box drawing a new selection.
    std::vector<double> stills;
    // Each move of the selection a keystroke made, to be made again by the
    // list box alone.
    std::vector<std::pair<int, int>> moves;
    double first = 0;
    int sink = 0;
    const std::vector<Session> all = sessions();
    for (int round = 0; round < rounds; ++round) {
        for (const Session& session : all) {
            const std::vector<std::string> queries = queriesOf(session);
            for (size_t k = 0; k < session.keys.size(); ++k) {
                const Key& key = session.keys[k];
                const int from = ui::maplist::selection();
                {
                    const Stopwatch clock;
                    SendMessageA(list, key.message, key.value, 1);
                    UpdateWindow(list);  // the new selection drawn; the tip draws itself
                    const double ms = clock.elapsedMs();
                    if (finds.empty() && first == 0) first = ms;
                    finds.push_back(ms);
                }
                if (ui::maplist::selection() != from) moves.emplace_back(from, ui::maplist::selection());
                else stills.push_back(finds.back());
                {
                    const Stopwatch clock;
                    sink += strstrSearch(names, queries[k], from < 0 ? 0 : from);
                    baselines.push_back(clock.elapsedMs());
                }
                testing_support::pumpThroughFilterFor(0);
            }
            SendMessageA(list, WM_KEYDOWN, VK_ESCAPE, 1);
            // The next session starts somewhere else in the list.
            ui::maplist::select((ui::maplist::selection() + count / 7) % count);
            testing_support::pumpThroughFilterFor(0);
        }
    }
    // The list box's own share: the same moves by LB_SETCURSEL alone, each
    // drawn, from the same place.
    std::vector<double> listMoves;
    for (const auto& move : moves) {
        SendMessageA(list, LB_SETCURSEL, move.first, 0);
        UpdateWindow(list);
        testing_support::pumpThroughFilterFor(0);
        const Stopwatch clock;
        SendMessageA(list, LB_SETCURSEL, move.second, 0);
        UpdateWindow(list);
        listMoves.push_back(clock.elapsedMs());
    }
    const bool tipMade = ui::listfind::tipWindow() != nullptr;
    closeLiveWindow();
    if (!tipMade) {
        std::fprintf(stderr, "qmbench: no tip was shown\n");
        return 1;
    }
    std::vector<double> later(finds.begin() + 1, finds.end());
    double worst = 0, worstLater = 0, worstBaseline = 0;
    for (double ms : finds) worst = ms > worst ? ms : worst;
    for (double ms : later) worstLater = ms > worstLater ? ms : worstLater;
    for (double ms : baselines) worstBaseline = ms > worstBaseline ? ms : worstBaseline;
    std::printf("find=%.3f worst=%.3f first=%.3f worst-after-first=%.3f strstr=%.3f strstr-worst=%.3f"
                " ratio=%.2f keys=%zu moves=%zu list-move=%.3f still=%.3f sink=%d\n",
                median(finds), worst, first, worstLater, median(baselines), worstBaseline,
                median(finds) / median(baselines), finds.size(), moves.size(), median(listMoves), median(stills), sink % 10);
    return 0;
}

}  // namespace bench

