#!/usr/bin/env python3
"""Writes the release package: a zip of the given files and a SHA256SUMS of
them, the same bytes from the same files on any machine at any time.

    release_zip.py OUT.zip NAME=PATH...

- SHA256SUMS lists each given file's SHA-256 in the form `sha256sum -c`
  reads (UTF-8 names, LF line ends), in name order.
- The entries are in name order, each dated SOURCE_DATE_EPOCH (the commit's
  time, taken as UTC), with fixed Unix permissions (rwxr-xr-x for the .exe,
  rw-r--r-- for the rest) and deflated at level 9.
- A Chinese name is stored in GBK without the UTF-8 flag, as Chinese
  archivers write names and as Explorer on a Chinese Windows reads them,
  and also in an Info-ZIP Unicode Path field (0x7075) in UTF-8, which
  7-Zip, WinRAR and unzip prefer.
"""
import hashlib
import os
import struct
import sys
import time
import zipfile
import zlib


class CodePageName(zipfile.ZipInfo):
    # zipfile writes a non-ASCII name only as UTF-8 with the flag set; this
    # is its one place that turns the name into bytes.
    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits & ~0x800


def unicode_path_field(name):
    raw = name.encode("gbk")
    utf8 = name.encode("utf-8")
    body = struct.pack("<BI", 1, zlib.crc32(raw)) + utf8
    return struct.pack("<HH", 0x7075, len(body)) + body


def entry(name, data, when):
    info = CodePageName(name, date_time=time.gmtime(when)[:6])
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so the permissions below are read
    mode = 0o755 if name.lower().endswith(".exe") else 0o644
    info.external_attr = (0o100000 | mode) << 16
    if not name.isascii():
        info.extra = unicode_path_field(name)
    return info


def main():
    if len(sys.argv) < 3 or not all("=" in a for a in sys.argv[2:]):
        sys.exit(__doc__)
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch or not epoch.isdigit():
        sys.exit("release_zip: SOURCE_DATE_EPOCH must hold the commit's time in seconds")
    when = max(int(epoch), 315532800)  # a zip cannot date anything before 1980

    files = {}
    for arg in sys.argv[2:]:
        name, path = arg.split("=", 1)
        with open(path, "rb") as f:
            files[name] = f.read()
    sums = "".join(f"{hashlib.sha256(files[n]).hexdigest()}  {n}\n" for n in sorted(files))
    files["SHA256SUMS"] = sums.encode("utf-8")

    out = sys.argv[1]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(files):
            z.writestr(entry(name, files[name], when), files[name])

    with zipfile.ZipFile(out) as z:
        bad = z.testzip()
        if bad:
            sys.exit(f"release_zip: {out}: {bad} does not read back")
        for info in z.infolist():
            name = info.filename.encode("cp437").decode("gbk")  # read back as DOS names are
            print(f"  {info.file_size:>9}  {'%04d-%02d-%02d %02d:%02d:%02d' % info.date_time}  {name}")


if __name__ == "__main__":
    main()
