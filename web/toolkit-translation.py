#!/usr/bin/python3
"""Makes the browser program's copy of Qt's Chinese translation: Qt's qtbase_zh_CN.qm with only
the contexts whose texts the window and its message show, as Qt's own lconvert writes it (a
quarter of the whole file, which the page downloads on every first visit). The texts are
Qt's, unchanged.

Usage: web/toolkit-translation.py LCONVERT QTBASE_ZH_CN_QM OUTPUT_QM
"""
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# The message box's button (QPlatformTheme, through QDialogButtonBox and QMessageBox), the text
# boxes' context menus with their shortcuts (QLineEdit, QShortcut, QUnicodeControlCharacterMenu),
# the message text's menu (QWidgetTextControl), the combo box's list and its scroll bar
# (QComboBox, QScrollBar), what accessibility names (QAccessibleActionInterface), the windows and
# dialogs (QWidget, QDialog), and the layout direction Qt reads from the translation
# (QGuiApplication, QApplication). tools/make-font-subset.py takes the font's characters from the
# first of these.
CONTEXTS = {"QPlatformTheme", "QMessageBox", "QDialogButtonBox", "QLineEdit", "QShortcut",
            "QUnicodeControlCharacterMenu", "QWidgetTextControl", "QComboBox", "QScrollBar",
            "QAccessibleActionInterface", "QWidget", "QDialog", "QGuiApplication", "QApplication"}


def main():
    lconvert, source, output = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        whole = pathlib.Path(folder) / "whole.ts"
        kept = pathlib.Path(folder) / "kept.ts"
        subprocess.run([lconvert, "-i", source, "-o", str(whole)], check=True)
        tree = ElementTree.parse(whole)
        root = tree.getroot()
        for context in list(root.iter("context")):
            if context.findtext("name") not in CONTEXTS:
                root.remove(context)
        if not root.findall("context"):
            sys.exit(f"{source}: none of the contexts {sorted(CONTEXTS)}")
        tree.write(kept, encoding="utf-8", xml_declaration=True)
        subprocess.run([lconvert, "-i", str(kept), "-o", output], check=True)


if __name__ == "__main__":
    main()
