#!/usr/bin/env python3
"""What a screen reader should find in the window, read from the Designer form: one line per
control, tab-separated, parents before their children:

    AUTOMATION_ID  CONTROL_TYPE  NAME  X  Y  WIDTH  HEIGHT  READ_ONLY

AUTOMATION_ID is the chain of object names from the window down ("FormVantrel.Frame轴.T轴s"),
as Qt's UI Automation names its elements; X and Y are relative to the parent's rectangle, in
pixels at 96 dpi; READ_ONLY is 1, 0, or - where the control has no value.
The name a screen reader speaks is the accessible name where the form sets one, else the text
or title that the control shows.

Usage: windows/uia-expected.py ui/FormVantrel.ui > expected.tsv
"""
import sys
import xml.etree.ElementTree as ElementTree

CONTROL_TYPES = {
    "QWidget": "Window",
    "QLabel": "Text",
    "QLineEdit": "Edit",
    "QComboBox": "ComboBox",
    "QGroupBox": "Group",
    "QPushButton": "Button",
}


def prop(widget, name):
    found = widget.find(f"property[@name='{name}']")
    return found[0] if found is not None and len(found) else None


def text_of(widget, name):
    value = prop(widget, name)
    return value.text or "" if value is not None else None


def spoken_name(widget):
    for name in ("accessibleName", "text", "title", "windowTitle"):
        value = text_of(widget, name)
        if value is not None:
            return value
    return ""


def control_type(widget):
    # A picture box (a label that the program gives the drawing) is a graphic to a screen reader.
    if widget.get("name").startswith("Picture"):
        return "Image"
    return CONTROL_TYPES[widget.get("class")]


def rows(widget, parent_id, top_level):
    automation_id = widget.get("name") if top_level else f"{parent_id}.{widget.get('name')}"
    rect = prop(widget, "geometry")
    x, y, width, height = (int(rect.find(tag).text) for tag in ("x", "y", "width", "height"))
    if top_level:
        x = y = 0  # the window is placed by the desktop
    kind = control_type(widget)
    read_only = "-"
    if kind == "Edit":
        read_only = "1" if text_of(widget, "readOnly") == "true" else "0"
    yield (automation_id, kind, spoken_name(widget), x, y, width, height, read_only)
    for child in widget.findall("widget"):
        yield from rows(child, automation_id, False)


def main():
    form = ElementTree.parse(sys.argv[1]).getroot().find("widget")
    for row in rows(form, "", True):
        print("\t".join(str(field) for field in row))


if __name__ == "__main__":
    main()
