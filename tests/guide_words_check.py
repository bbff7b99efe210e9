#!/usr/bin/env python3
"""Checks the words of the players' guide docs/使用说明.md:

  - every text it quotes in “ ” is the program's own (found in a string of
    the sources, "……" and a count N standing for what the program fills
    in) or one of the texts Windows shows, listed below;
  - no quote holds another one;
  - one word for each thing, no jargon, nothing about how the pictures were
    made;
  - each topic a player needs before a load, a take-out or a game update is
    there.

    guide_words_check.py MD SOURCE_ROOT           checks MD
    guide_words_check.py --faults MD SOURCE_ROOT  checks that each fault of a
                                                  table, made in a copy of MD,
                                                  is caught
"""
import os
import re
import sys

from fault_table import arguments, report, run_faults

# Texts of Windows itself that the guide quotes: buttons, the shell's
# replace question on Windows 10/11 and 7, Explorer's menu item.
WINDOWS_TEXTS = {
    "确定", "取消", "是", "否", "重试",
    "替换或跳过文件", "替换目标中的文件", "跳过这些文件", "让我决定每个文件", "复制和替换",
}

# Words the guide must not use: the other name of a folder it names one way,
# jargon, and the making of the pictures.
BANNED = ["地图库", "游戏目录", "Wine", "截取", "截图", "CRC", "Deflate", "条目", "压缩炸弹", "GBK", "(错误", "（错误"]

# What the guide must tell, each by a phrase of its section.
TOPICS = {
    "the shell's replace question": "替换或跳过文件",
    "why not keep both files": "两个文件都保留",
    "quit the game before a load": "载入之前请先退出游戏",
    "quit the game before a take-out": "卸载和还原之前也请先退出游戏",
    "what restoring does not undo": "还原全部原文件不会撤销的事",
    "before a game update": "游戏更新或重装之前",
    "after an update that was not prepared": "如果没来得及这样做就更新了游戏",
    ".rar and .7z downloads": "下载的是 .rar 或 .7z 压缩包",
    "moving the program with its settings": "请把 `DTconfig.ini` 和 `Quenmark.exe` 一起搬过去",
    "the space the saved files take": "占用流星目录所在磁盘的空间",
    "the leftover report": "下列文件这次没有还原。",
}

SOURCE_FOLDERS = ["app", "ui", "record", "archive", "common", "tools"]
SOURCE_ENDINGS = (".cpp", ".h", ".py")


def without_comments(source, mark):
    """The source without its line comments (`mark` outside a string to the
    line's end), so that a text named only in a comment does not count."""
    kept = []
    for line in source.split("\n"):
        quote, i = None, 0
        while i < len(line):
            c = line[i]
            if quote:
                if c == "\\":
                    i += 1
                elif c == quote:
                    quote = None
            elif c in "\"'" and not (c == "'" and mark == "//"):
                quote = c
            elif line.startswith(mark, i):
                line = line[:i]
                break
            i += 1
        kept.append(line)
    return "\n".join(kept)


def program_strings(root):
    """Every string literal of the sources, adjacent literals joined and
    escapes of line ends dropped."""
    strings = []
    for folder in SOURCE_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                    source = without_comments(f.read(), "#" if name.endswith(".py") else "//")
                source = re.sub(r'"\s*\n\s*L?"', "", source)
                source = re.sub(r'"[ \t]+"', "", source)
                literals = re.findall(r'"((?:[^"\\\n]|\\.)*)"', source)
                if name.endswith(".py"):
                    literals += re.findall(r"'((?:[^'\\\n]|\\.)*)'", source)
                for literal in literals:
                    strings.append(literal.replace("\\r", "").replace("\\n", "\n"))
    return strings


def quotes(markdown):
    """The quoted texts, but for the map's name in the menu item 卸载“名字”."""
    return re.findall(r"(?<!卸载)“([^”]*)”", markdown)


def problems(markdown, strings):
    found = []
    for quoted in quotes(markdown):
        if "“" in quoted:
            found.append(f"a quote inside a quote: “{quoted}”")
            continue
        if quoted in WINDOWS_TEXTS:
            continue
        parts = [p for p in re.split(r"……|(?<![A-Za-z])N(?![A-Za-z])", quoted) if len(p) >= 2]
        missing = [p for p in parts if not any(p in s for s in strings)]
        if missing or not parts:
            found.append(f"“{quoted}” is not a text of the program or of Windows")
    for word in BANNED:
        if word in markdown:
            found.append(f"the guide uses {word!r}")
    for topic, phrase in TOPICS.items():
        if phrase not in markdown:
            found.append(f"the guide lacks {topic} ({phrase!r})")
    return found


# Faults an edit of the guide could bring in; the check must name each one.
FAULTS = [
    ("a text the program does not say", lambda m: m.replace("“已载入地图！”", "“地图已载入！”", 1)),
    ("an old text of the program", lambda m: m + "\n“以下文件未能还原，原文件仍保存在备份中。”\n"),
    ("a quote inside a quote", lambda m: m + "\n程序问“地图目录中已有地图“冰雪王国”。”\n"),
    ("the other word for the game folder", lambda m: m.replace("流星目录", "游戏目录", 1)),
    ("the other word for the library", lambda m: m.replace("地图目录", "地图库", 1)),
    ("jargon", lambda m: m + "\n压缩包的 CRC 不对时会被拒绝。\n"),
    ("how the pictures were made", lambda m: m + "\n图是在 Wine 下截取的。\n"),
    ("a topic dropped", lambda m: m.replace("替换或跳过文件", "替换文件")),
    ("a section dropped", lambda m: re.sub(r"### 下载的是 \.rar.*?(?=\n## )", "", m, flags=re.S)),
]


def main():
    faults, args = arguments(__doc__)
    with open(args[0], encoding="utf-8") as f:
        markdown = f.read()
    strings = program_strings(args[1])

    if faults:
        run_faults(args[0], markdown, FAULTS, lambda text: problems(text, strings))
    report(args[0], problems(markdown, strings),
           f"{len(quotes(markdown))} quotes, all the program's or Windows' own; words and topics as they should be")


if __name__ == "__main__":
    main()
