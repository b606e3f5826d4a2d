#!/usr/bin/python3
"""Makes the font the program embeds: a subset of Noto Sans Mono CJK SC (Debian's
fonts-noto-cjk), the face the form is laid out for, holding every character the program can
show, renamed so that it never stands in for the full face a system may have. Writes
resources/fonts/VantrelNotoSansMonoCJKsc-Regular.otf and its licence, resources/fonts/OFL.txt.
Commit both, with this script, after changing any text of the program.

The characters: printable ASCII, their full-width forms (what a Chinese input method types), the
CJK punctuation the texts use, and every character in the program's own texts (the form, the
key tables, the messages) and in the toolkit texts it takes from Qt's Chinese translation (the
message box's button, the text boxes' menus). Needs Debian's python3-fonttools and lconvert
(qt6-l10n-tools): tools/install-deps.sh font installs them.
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
SOURCE_FAMILY = "Noto Sans Mono CJK SC"
FAMILY = "Vantrel Noto Sans Mono CJK SC"
OUTPUT = ROOT / "resources" / "fonts" / "VantrelNotoSansMonoCJKsc-Regular.otf"
LICENCE = ROOT / "resources" / "fonts" / "OFL.txt"
TRANSLATION = pathlib.Path("/usr/share/qt6/translations/qtbase_zh_CN.qm")
# The contexts of Qt's translation whose texts the window shows: the message box's buttons and
# the text boxes' context menus with their shortcuts.
TOOLKIT_CONTEXTS = {"QPlatformTheme", "QMessageBox", "QDialogButtonBox", "QLineEdit",
                    "QWidgetTextControl", "QShortcut"}
# The program's own texts: the form, and string literals in the lookup and the window's code.
TEXT_SOURCES = ["ui/FormVantrel.ui", "lookup/*.h", "lookup/*.cpp", "ui/*.h", "ui/*.cpp",
                "linux/*.h", "linux/*.cpp"]


def program_texts():
    for pattern in TEXT_SOURCES:
        for path in sorted(ROOT.glob(pattern)):
            yield path.read_text(encoding="utf-8")


def toolkit_texts():
    with tempfile.TemporaryDirectory() as folder:
        ts = pathlib.Path(folder) / "qtbase_zh_CN.ts"
        subprocess.run(["/usr/lib/qt6/bin/lconvert", "-i", str(TRANSLATION), "-o", str(ts)],
                       check=True)
        for context in ElementTree.parse(ts).getroot().iter("context"):
            if context.findtext("name") in TOOLKIT_CONTEXTS:
                for translation in context.iter("translation"):
                    yield translation.text or ""


def characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}  # printable ASCII
    chars |= {chr(c) for c in range(0xFF01, 0xFF5F)}  # their full-width forms
    chars |= set("\u3000、。，：；（）「」《》“”‘’！？×～—…·")
    for text in list(program_texts()) + list(toolkit_texts()):
        chars |= {c for c in text if ord(c) > 0x7F}
    # Only what a text box or label draws: no control characters; the ideographic space is one a
    # Chinese input method types.
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def face_index():
    collection = TTCollection(str(SOURCE))
    for index, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == SOURCE_FAMILY:
            return index
    sys.exit(f"{SOURCE_FAMILY} is not in {SOURCE}")


def rename(font):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(f"{FAMILY} Regular; subset for Vantrel", 3, 3, 1, 0x409)
    names.setName(f"{FAMILY} Regular", 4, 3, 1, 0x409)
    names.setName(FAMILY.replace(" ", "") + "-Regular", 6, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [FAMILY.replace(" ", "") + "-Regular"]
        top = cff.topDictIndex[0]
        top.FamilyName = FAMILY
        top.FullName = f"{FAMILY} Regular"


def write_licence(font):
    copyright_notice = font["name"].getDebugName(0)
    debian = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright").read_text(encoding="utf-8")
    body = debian.split("License: SIL-1.1\n", 2)[-1].split("\nLicense: ", 1)[0]
    lines = [line[1:] if line.startswith(" ") else line for line in body.splitlines()]
    text = "\n".join("" if line == "." else line for line in lines).strip()
    LICENCE.write_text(
        f"{FAMILY}: a subset of Noto Sans Mono CJK SC, made for Vantrel.\n"
        f"{copyright_notice}\n\n{text}\n", encoding="utf-8")


def main():
    chars = characters()
    options = subset.Options()
    options.font_number = face_index()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    font = subset.load_font(str(SOURCE), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    rename(font)
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(OUTPUT), options)
    write_licence(font)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(chars)} characters, {OUTPUT.stat().st_size} bytes")


if __name__ == "__main__":
    main()
