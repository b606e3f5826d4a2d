#!/usr/bin/env python3
"""Names the uninstaller an uninstaller in its own version resource.

makensis gives the uninstaller the installer's version resource, whose FileDescription ends in
安装程序 (installer). This puts 卸载程序 (uninstaller) in its place, the same number of UTF-16
code units, so nothing else in the file moves, then renews the checksum by which the uninstaller
checks itself at start: a CRC-32 of everything after the first 512 bytes, in the last 4 bytes.

Usage: windows/uninstaller-version.py UNINSTALL.EXE
"""
import sys
import zlib

KEY = "FileDescription\0".encode("utf-16-le")
INSTALLER = "安装程序\0".encode("utf-16-le")
UNINSTALLER = "卸载程序\0".encode("utf-16-le")


def stored_crc(data: bytes) -> int:
    return int.from_bytes(data[-4:], "little")


def computed_crc(data: bytes) -> int:
    return zlib.crc32(data[512:-4])


def main() -> int:
    path = sys.argv[1]
    data = bytearray(open(path, "rb").read())
    if computed_crc(data) != stored_crc(data):
        sys.exit(f"{path}: its checksum is not where this script expects it; not changed")
    if data.count(KEY) != 1:
        sys.exit(f"{path}: not one FileDescription in the version resource; not changed")
    key_end = data.index(KEY) + len(KEY)
    # The value follows the key after at most one code unit of padding, and ends with a NUL.
    value_end = data.index(b"\0\0", key_end + 4) + 2
    value_end += value_end % 2
    at = data.find(INSTALLER, key_end, value_end + 2)
    if at < 0:
        sys.exit(f"{path}: its FileDescription does not end in 安装程序; not changed")
    data[at : at + len(UNINSTALLER)] = UNINSTALLER
    data[-4:] = computed_crc(data).to_bytes(4, "little")
    open(path, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
