#!/usr/bin/env python3
"""Checks the 使用说明.txt that the build makes from docs/使用说明.md, the
file the release package carries for Notepad on a Chinese Windows:

  - it is GBK: it decodes strictly and encodes back to the very same bytes;
  - every line ends in CR LF, the last one too, and no CR or LF stands alone;
  - it says what the guide says: every character of it but spaces and line
    ends, in the same order (pictures, Markdown marks and the text file's
    heading underlines aside), found here by another way than the
    converter's;
  - no Markdown mark is left over to show in Notepad.

    guide_txt_check.py TXT MD           checks TXT against MD
    guide_txt_check.py --faults TXT MD  checks that each fault of a table,
                                        made in a copy of TXT, is caught
"""
import re
import sys

from fault_table import arguments, report, run_faults


def marks_dropped(markdown):
    """The guide's text as the text file must hold it: without its pictures,
    code fences, heading signs, code quotes and link targets."""
    kept = []
    for line in markdown.splitlines():
        if re.fullmatch(r"\s*!\[[^\]]*\]\([^)]*\)\s*", line) or line.strip().startswith("```"):
            continue
        line = re.sub(r"^#+\s+", "", line)
        line = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", line)
        kept.append(line.replace("**", "").replace("`", ""))
    return "\n".join(kept)


def underlines_dropped(text):
    """The text file without what it adds: heading underlines and 【】."""
    lines = [l for l in text.split("\r\n") if not re.fullmatch(r"(=+|-+)", l)]
    return "\n".join(lines).replace("【", "").replace("】", "")


def visible(text):
    """Every character but spaces and line ends, in order: line breaks and
    indents may differ, nothing else."""
    return "".join(text.split())


def problems(data, markdown):
    """What is wrong with the bytes `data` of the text file, as sentences."""
    found = []
    try:
        text = data.decode("gbk")
    except UnicodeDecodeError as e:
        return [f"not GBK at byte {e.start}: {data[e.start:e.start + 4]!r}"]
    if text.encode("gbk") != data:
        found.append("GBK does not give back the same bytes")
    if not data.endswith(b"\r\n"):
        found.append("the last line does not end in CR LF")
    lone_lf = data.replace(b"\r\n", b"").count(b"\n")
    lone_cr = data.replace(b"\r\n", b"").count(b"\r")
    if lone_lf or lone_cr:
        found.append(f"{lone_lf} LF and {lone_cr} CR outside CR LF pairs")

    have, want = visible(underlines_dropped(text)), visible(marks_dropped(markdown))
    if have != want:
        at = next((i for i, (a, b) in enumerate(zip(have, want)) if a != b), min(len(have), len(want)))
        found.append(f"the text differs from the guide at character {at}: "
                     f"guide {want[max(0, at - 12):at + 12]!r}, text {have[max(0, at - 12):at + 12]!r}")

    for number, line in enumerate(text.split("\r\n"), 1):
        marks = [m for m in ("**", "`", "](", "![") if m in line]
        if line.lstrip().startswith("#"):
            marks.append("#")
        if marks:
            found.append(f"line {number} keeps Markdown {' '.join(marks)}: {line!r}")
    return found


# Faults a converter or an editor could bring in, each made in a copy of the
# good file; the check must name each one.
FAULTS = [
    ("UTF-8 instead of GBK", lambda d: d.decode("gbk").encode("utf-8")),
    ("LF line ends", lambda d: d.replace(b"\r\n", b"\n")),
    ("one lone LF", lambda d: d.replace(b"\r\n", b"\n", 1)),
    ("one lone CR", lambda d: d.replace(b"\r\n", b"\r", 1)),
    ("no line end at the end", lambda d: d[:-2]),
    ("a line dropped", lambda d: b"\r\n".join(l for i, l in enumerate(d.split(b"\r\n")) if i != 3)),
    ("the last third cut off", lambda d: d[:len(d) * 2 // 3].rsplit(b"\r\n", 1)[0] + b"\r\n"),
    ("two characters swapped", lambda d: d.replace("载入".encode("gbk"), "入载".encode("gbk"), 1)),
    ("a quote moved past a word", lambda d: d.replace("“载入".encode("gbk"), "载入“".encode("gbk"), 1)),
    ("a comma lost", lambda d: d.replace("，".encode("gbk"), b"", 1)),
    ("a bold mark left", lambda d: d.replace("载入".encode("gbk"), "**载入**".encode("gbk"), 1)),
    ("a heading sign left", lambda d: b"# " + d),
    ("a byte GBK lacks", lambda d: d + b"\x80\r\n"),
    ("a UTF-8 byte order mark", lambda d: b"\xef\xbb\xbf" + d),
]


def main():
    faults, args = arguments(__doc__)
    with open(args[0], "rb") as f:
        data = f.read()
    with open(args[1], encoding="utf-8") as f:
        markdown = f.read()

    if faults:
        run_faults(args[0], data, FAULTS, lambda bytes_: problems(bytes_, markdown))
    lines = data.count(b"\r\n")
    report(args[0], problems(data, markdown), f"GBK, CR LF, the guide's text: {len(data)} bytes, {lines} lines")


if __name__ == "__main__":
    main()
