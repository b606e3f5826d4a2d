#!/usr/bin/env python3
"""Writes THIRD-PARTY.txt for the Windows or the browser build: the licence of each third-party
part that the static exe or the .wasm carries, with its full text. Parts of Qt's own sources
come from their qt_attribution.json files in the qtbase source it was built from: its bundled
libraries (src/3rdparty) and the foreign code and data inside Qt's own folders.

Usage: third-party-notices.py windows|web QTBASE_SOURCE PROGRAM_VERSION OUTPUT
"""
import json
import pathlib
import sys

# Qt's bundled libraries that neither build carries: other platforms (pixman's code is for
# ARM), or turned off (md4c reads Markdown); and the browser platform's fonts on Windows.
NOT_CARRIED = {"android", "gradle", "xcb", "libjpeg", "libpsl", "VulkanMemoryAllocator",
               "forkfd", "dbus-ifaces", "md4c", "pixman"}
NOT_CARRIED_ON = {"windows": {"wasm"}, "web": set()}


class Build:
    """What the notices say of the build they come with."""

    def __init__(self, platform: str):
        self.platform = platform
        self.binary = {"windows": "exe", "web": ".wasm"}[platform]
        self.script = {"windows": "tools/build-windows.sh", "web": "tools/build-web.sh"}[platform]
        self.options = {"windows": "windows/build-qt.sh", "web": "web/build-qt.sh"}[platform]
# Qt's own folders with foreign code or data that the exe links, where a version has them: the
# painting's rasteriser, image scaling and region code, the glyph list, the Unicode and locale
# data, SipHash (in its own folder from Qt 6.5), the Direct3D 12 mipmap shader (Qt 6.6 on).
OWN_FOLDERS_CARRIED = ["gui/painting", "gui/text", "gui/rhi", "corelib/text", "corelib/tools"]


def carried(source: pathlib.Path, folder: pathlib.Path, entry: dict) -> bool:
    """The browser platform's fonts are carried as far as its build still names them (the
    program's build of Qt leaves some out)."""
    if folder.name != "wasm":
        return True
    plugin = source / "src" / "plugins" / "platforms" / "wasm" / "CMakeLists.txt"
    if not plugin.exists():
        return True
    names = [name.strip() for name in entry.get("Files", "").split(",") if name.strip()]
    text = plugin.read_text(encoding="utf-8")
    return not names or any(name in text for name in names)


def attributions(source: pathlib.Path, build: Build):
    paths = sorted((source / "src" / "3rdparty").glob("*/qt_attribution.json"))
    paths += [path for path in (source / "src" / folder / "qt_attribution.json"
                                for folder in OWN_FOLDERS_CARRIED) if path.exists()]
    for path in paths:
        if path.parent.name in NOT_CARRIED | NOT_CARRIED_ON[build.platform]:
            continue
        entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            if carried(source, path.parent, entry):
                yield path.parent, entry


def section(title: str, body: str) -> str:
    return f"{'=' * 78}\n{title}\n{'=' * 78}\n\n{body.strip()}\n\n"


def debian_source_package(source: pathlib.Path) -> tuple[str, str]:
    """Name and version of the Debian source package, from the first line of its changelog:
    "qt6-base (6.4.2+dfsg-10) unstable; urgency=medium"."""
    first = (source / "debian" / "changelog").read_text(encoding="utf-8").split("\n", 1)[0]
    name, rest = first.split(" (", 1)
    return name, rest.split(")", 1)[0]


def main() -> None:
    build = Build(sys.argv[1])
    source, version, output = (pathlib.Path(sys.argv[2]), sys.argv[3], pathlib.Path(sys.argv[4]))
    package, package_version = debian_source_package(source)
    common = pathlib.Path("/usr/share/common-licenses")
    out = ["Vantrel 所含第三方组件的许可证 / Licences of the third-party parts of Vantrel\n\n"]
    out.append(section(
        "Qt 6 (qtbase), statically linked: GNU Lesser General Public License v3",
        "Copyright (C) The Qt Company Ltd. and other contributors.\n"
        f"Qt is used under the LGPL-3.0. The exact source of the Qt in this {build.binary} is\n"
        f"Debian's source package {package}, version {package_version}: `apt-get source\n"
        f"{package}={package_version}` on Debian,\n"
        + ("with the changes in web/qt-patches/ of the program's source.\n"
           if build.platform == "web" else "")
        + f"The {build.binary} is Vantrel {version}, whose source (MIT) is the project's\n"
        f"repository at that version; its {build.script} rebuilds Qt from that source\n"
        f"package, or from a modified one, with the options in {build.options}, and relinks\n"
        "the program against it.\n\n"
        + (common / "LGPL-3").read_text(encoding="utf-8")
        + "\n\n" + (common / "GPL-3").read_text(encoding="utf-8")))
    out.append(section(
        "Qt's Simplified Chinese translation (qtbase_zh_CN.qm), embedded",
        "Copyright (C) The Qt Company Ltd. and the Qt translators.\n"
        "GPL-3.0 with the Qt Company GPL Exception 1.0 (the full GPL-3.0 text is above)."))
    out.append(section(
        "fast_float, compiled in: MIT License",
        "Copyright (c) 2020-2023 Daniel Lemire and the fast_float contributors\n\n"
        + (pathlib.Path(__file__).parent.parent / "LICENSE").read_text(encoding="utf-8")
        .split("\n", 3)[3]))
    font_licence = pathlib.Path(__file__).parent.parent / "resources" / "fonts" / "OFL.txt"
    if font_licence.exists():
        out.append(section(
            "Noto Sans Mono CJK SC (a subset), embedded: SIL Open Font License 1.1",
            font_licence.read_text(encoding="utf-8")))
    emscripten = pathlib.Path("/usr/share/doc/emscripten/copyright")
    if build.platform == "web" and emscripten.exists():
        out.append(section(
            "Emscripten's runtime and system libraries (musl libc, LLVM's libc++, libc++abi and "
            "compiler-rt), compiled in: MIT and University of Illinois/NCSA licences, as Debian's "
            "emscripten package lists them",
            emscripten.read_text(encoding="utf-8")))
    for folder, entry in attributions(source, build):
        licence_file = entry.get("LicenseFile")
        text = (folder / licence_file).read_text(encoding="utf-8", errors="replace") \
            if licence_file and (folder / licence_file).exists() else ""
        out.append(section(
            f"{entry.get('Name', folder.name)}, in Qt: {entry.get('License', '')}",
            f"{entry.get('Copyright', '')}\n\n{text}"))
    text = "".join(out).replace("\r\n", "\n")
    if build.platform == "windows":
        # Windows' Notepad reads UTF-8 with CRLF line ends best.
        output.write_text(text.replace("\n", "\r\n"), encoding="utf-8-sig")
    else:
        output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
