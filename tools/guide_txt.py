#!/usr/bin/env python3
"""Turns the players' guide (docs/使用说明.md) into the 使用说明.txt of the
release package: GBK with CR LF, as Notepad on a Chinese Windows reads it
without asking, wrapped to a width Notepad shows without its word wrap.

    guide_txt.py GUIDE.md OUT.txt

Markdown marks go (heading signs, bold, code quotes, link targets); the
two top heading levels are underlined, lower ones put in 【】; lists keep their "- " and "1. " with their
continuation lines indented; code blocks are kept as they are, indented.
A line holding only a picture is dropped: the package has no pictures and
the text never needs them. A character GBK cannot hold stops the run.
"""
import re
import sys
import unicodedata

WIDTH = 76  # display columns; a Chinese character takes two

# Punctuation that never starts a line, and punctuation that never ends one.
CLOSING = set("，。、；：？！）》」』”’…—%,.;:?!)]")
OPENING = set("（《「『“‘([")

PICTURE = re.compile(r"^!\[[^\]]*\]\([^)]*\)$")
HEADING = re.compile(r"^(#{1,6})\s+(.*)$")
ITEM = re.compile(r"^(\s*)([-*]|\d+\.)\s+(.*)$")
CODE = "\x01"  # marks the two ends of a code span in inline text


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in text)


def plain_inline(text):
    """Drops inline marks; code spans are kept whole between CODE marks."""
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append(CODE + part[1:-1] + CODE)
            continue
        part = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", part)
        part = part.replace("**", "").replace("__", "")
        part = re.sub(r"\\([\\`*_{}\[\]()#+\-.!])", r"\1", part)
        out.append(part)
    return "".join(out)


def tokens(text):
    """Splits text into (word, space_before) pairs that a line may break
    between: a Chinese character alone, a run of other characters, or a
    code span whole. Opening punctuation is held to what follows it and
    closing punctuation to what comes before it, so neither starts or ends
    a line on its own; the characters keep their order."""
    result = []
    space = False
    opening = ""
    run = ""

    def add(word):
        nonlocal opening, space
        result.append([opening + word, space])
        opening, space = "", False

    for i, piece in enumerate(text.split(CODE)):
        if i % 2:  # a code span
            if run:
                add(run)
                run = ""
            add(piece)
            continue
        for c in piece:
            wide = unicodedata.east_asian_width(c) in "WFA"
            if c == " ":
                if run:
                    add(run)
                    run = ""
                space = True
            elif not wide:
                run += c
            else:
                if run:
                    add(run)
                    run = ""
                if c in OPENING or (c in CLOSING and opening):
                    opening += c
                elif c in CLOSING and result and not space:
                    result[-1][0] += c
                else:
                    add(c)
    if run:
        add(run)
    if opening:
        add("")
    return result


def wrap(text, first, rest):
    """Fills lines of WIDTH columns: the first starts with `first`, the
    others with `rest` (an indent as wide)."""
    lines = []
    line = first
    empty = True
    for word, space in tokens(text):
        gap = " " if space and not empty else ""
        if not empty and columns(line + gap + word) > WIDTH:
            lines.append(line)
            line, gap = rest, ""
        line += gap + word
        empty = False
    lines.append(line)
    return [l.rstrip() for l in lines]


def join_lines(lines):
    """Joins the source lines of one paragraph: a space between them unless
    both sides are Chinese."""
    text = ""
    for line in lines:
        line = line.strip()
        if text and line:
            both_wide = columns(text[-1]) == 2 and columns(line[0]) == 2
            text += "" if both_wide else " "
        text += line
    return text


def convert(markdown):
    out = []

    def blank():
        if out and out[-1] != "":
            out.append("")

    lines = markdown.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if stripped.startswith("```"):
            blank()
            i += 1
            while i < len(lines) and not lines[i].strip().startswith("```"):
                out.append(("    " + lines[i]).rstrip())
                i += 1
            i += 1
            blank()
            continue
        if not stripped or PICTURE.match(stripped):
            i += 1
            continue
        heading = HEADING.match(stripped)
        if heading:
            level = len(heading.group(1))
            text = plain_inline(heading.group(2)).replace(CODE, "")
            if level <= 2 and out:
                blank()
                out.append("")
            else:
                blank()
            out.append(text if level <= 2 else "【" + text + "】")
            if level <= 2:
                out.append(("=" if level == 1 else "-") * columns(text))
            out.append("")
            i += 1
            continue
        item = ITEM.match(line)
        if item:
            indent, marker = item.group(1), item.group(2)
            body = [item.group(3)]
            i += 1
            while (i < len(lines) and lines[i].strip() and not ITEM.match(lines[i])
                   and not HEADING.match(lines[i].strip())):
                body.append(lines[i])
                i += 1
            first = indent + marker + " "
            out.extend(wrap(plain_inline(join_lines(body)), first, " " * columns(first)))
            if i < len(lines) and not lines[i].strip():
                blank()
            continue
        body = []
        while (i < len(lines) and lines[i].strip() and not ITEM.match(lines[i])
               and not HEADING.match(lines[i].strip()) and not lines[i].strip().startswith("```")):
            body.append(lines[i])
            i += 1
        blank()
        out.extend(wrap(plain_inline(join_lines(body)), "", ""))
        blank()
    while out and out[-1] == "":
        out.pop()
    return "\r\n".join(out) + "\r\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: guide_txt.py GUIDE.md OUT.txt")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = convert(f.read())
    try:
        data = text.encode("gbk")
    except UnicodeEncodeError as e:
        sys.exit(f"guide_txt: {sys.argv[1]}: {text[e.start:e.end]!r} has no GBK form")
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
