#!/usr/bin/env python3
"""Listens on the accessibility bus, as a screen reader does, and prints each control that gains
the keyboard focus in the program whose process id is given: one JSON line per event, with the
control's role and name and, when it lies inside an alert or a dialog, that one's role and every
text a screen reader can read out of it; and, as {"mark": TEXT}, each accessible description
the program sets (the test's marks). Prints "ready" once it listens; ends when its input closes.

Usage: focus_listener.py PID
"""

import json
import sys

import pyatspi
from gi.repository import GLib

program = int(sys.argv[1])
ALERTS = {pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG}


def texts_below(accessible, depth=0):
    """The names, descriptions and texts of an accessible and its descendants."""
    found = [accessible.name or "", accessible.description or ""]
    try:
        text = accessible.queryText()
        found.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    if depth < 6:
        for child in accessible:
            if child is not None:
                found += texts_below(child, depth + 1)
    return [t for t in found if t]


def on_focus(event):
    if not event.detail1:
        return  # focus lost; the control that gains it is reported on its own
    source = event.source
    try:
        if source.get_process_id() != program:
            return
        record = {"role": source.getRoleName(), "name": source.name}
        ancestor = source.parent
        while ancestor is not None:
            if ancestor.getRole() in ALERTS:
                record["container"] = ancestor.getRoleName()
                record["texts"] = texts_below(ancestor)
                break
            ancestor = ancestor.parent
    except Exception as error:  # a control gone before it could be read
        record = {"role": "?", "name": "?", "error": str(error)}
    print(json.dumps(record, ensure_ascii=False), flush=True)


def on_mark(event):
    """A mark the test sets on the program (its window's accessible description): every event
    the program sent before it has been heard."""
    try:
        if event.source.get_process_id() == program:
            print(json.dumps({"mark": event.source.description}, ensure_ascii=False), flush=True)
    except Exception:  # not the program's, or gone
        pass


def on_input(channel, condition):
    if condition & (GLib.IO_HUP | GLib.IO_ERR) or not sys.stdin.readline():
        pyatspi.Registry.stop()
        return False
    return True


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(on_mark, "object:property-change:accessible-description")
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_input)
print("ready", flush=True)
pyatspi.Registry.start()
