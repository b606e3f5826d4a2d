#!/usr/bin/env python3
"""Listens on the accessibility bus as a screen reader does, for the browser tests: turns the
bus's accessibility on (as a running screen reader does, so that a browser that starts now
builds its tree), prints "ready", then one JSON line for each element of the browser whose
process id is given that gains the focus: its role, name, text, whether it is read-only, and
when it lies inside an alert or a dialog, that one's role and every text a reader can read out
of it. Answers commands on its input with one JSON line each:

  tree             every element of the browser's page, as
                   [role, name, text, read-only, number of children]
  links            the page's links, as [name, whether inside the application], and the
                   application's role
  list NAME        the items of the list that the combo box named NAME controls (or holds)
  at X Y           the deepest element under the point X, Y of the page's own coordinates (CSS
                   pixels of the page's top left corner, times the page's zoom)
  quit             ends it (so does the end of its input)

Usage: reader_listener.py PID      (or any: every process's)
       reader_listener.py --turn-on     only turns the bus's accessibility on
"""

import json
import sys

import pyatspi
from gi.repository import Gio, GLib

# "any": every process's (WebKit's tree comes from its web process, not the browser's own).
browser = {"--turn-on": 0, "any": -1}[sys.argv[1]] if sys.argv[1] in ("--turn-on", "any") \
    else int(sys.argv[1])
ALERTS = {pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG}


def say(record):
    print(json.dumps(record, ensure_ascii=False), flush=True)


def turn_accessibility_on():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount).replace("\ufffc", "")
    except NotImplementedError:
        return ""


def texts_below(accessible, depth=0):
    """The names, descriptions and texts of an accessible and its descendants."""
    found = [accessible.name or "", accessible.description or "", text_of(accessible)]
    if depth < 8:
        for child in accessible:
            if child is not None:
                found += texts_below(child, depth + 1)
    return [t for t in found if t]


def described(accessible):
    record = {"role": accessible.getRoleName(), "name": accessible.name or "",
              "text": text_of(accessible)}
    states = accessible.getState()
    record["readOnly"] = states.contains(pyatspi.STATE_READ_ONLY) or (
        accessible.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT)
        and not states.contains(pyatspi.STATE_EDITABLE))
    return record


def on_focus(event):
    if not event.detail1:
        return  # focus lost; the element that gains it is reported on its own
    source = event.source
    try:
        if browser != -1 and source.get_process_id() != browser:
            return
        if source.getRole() != pyatspi.ROLE_DOCUMENT_WEB and the_document(source) is None:
            return  # the browser's own window (its address bar), not the page
        record = described(source)
        ancestor = source.parent
        for _ in range(64):
            if ancestor is None:
                break
            if ancestor.getRole() in ALERTS:
                record["container"] = ancestor.getRoleName()
                record["texts"] = texts_below(ancestor)
                break
            ancestor = ancestor.parent
    except Exception as error:  # an element gone before it could be read
        record = {"role": "?", "name": "?", "error": str(error)}
    say({"focus": record})


def the_application():
    """The page's element with the application role (the program's screen), which the
    browsers give as an embedded component; else the page itself. The page is the browser's
    document titled for the program (a browser holds other documents too: a blank first one)."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or (browser != -1 and app.get_process_id() != browser):
            continue
        for document in pyatspi.findAllDescendants(app, lambda a: a.getRole() == pyatspi.ROLE_DOCUMENT_WEB):
            if "Vantrel" not in (document.name or ""):
                continue
            found = pyatspi.findDescendant(document, lambda a: a.name == "Vantrel" and a.getRole() in (
                pyatspi.ROLE_EMBEDDED, pyatspi.ROLE_APPLICATION))
            return found if found is not None else document
    return None


def the_document(element):
    for _ in range(64):  # an element out of the tree may be its own parent
        if element is None or element.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            return element
        element = element.parent
    return None


def walk(accessible, rows, depth=0):
    for child in accessible:
        if child is None:
            continue
        record = described(child)
        rows.append([record["role"], record["name"], record["text"], record["readOnly"],
                     child.childCount])
        if depth < 40:
            walk(child, rows, depth + 1)


def command(line):
    words = line.split(" ", 1)
    # The tree as the browser holds it now: libatspi keeps what it read of a browser's tree, and
    # learns of later changes only from events that a listener asks for, this one only the
    # focus's; Firefox's page, read as it loaded, was found empty ever after.
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and (browser == -1 or app.get_process_id() == browser):
            app.clear_cache()
    application = the_application()
    if words[0] == "tree":
        rows = []
        document = application and the_document(application)
        if document is not None:
            walk(document, rows)
        say({"tree": rows})
    elif words[0] == "list":
        items = None
        document = application and the_document(application)
        combo = document and pyatspi.findDescendant(
            document, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX and a.name == words[1])
        if combo is not None:
            lists = [child for child in combo if child is not None
                     and child.getRole() in (pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_MENU)]
            for relation in combo.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_CONTROLLER_FOR:
                    lists += [relation.getTarget(i) for i in range(relation.getNTargets())]
            for found in lists:
                items = [[item.name or text_of(item),
                          item.getState().contains(pyatspi.STATE_SELECTED)]
                         for item in found if item is not None]
                break
        say({"list": items})
    elif words[0] == "at":
        x, y = (float(v) for v in words[1].split())
        found = None
        document = application and the_document(application)
        if document is not None:
            origin = document.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            point = (round(origin.x + x), round(origin.y + y))
            element = document
            while True:
                try:
                    child = element.queryComponent().getAccessibleAtPoint(
                        point[0], point[1], pyatspi.DESKTOP_COORDS)
                except NotImplementedError:
                    child = None
                if child is None or child == element:
                    break
                element = child
            found = described(element)
        say({"at": found})
    elif words[0] == "links":
        document = application and the_document(application)
        links = []
        if document is not None:
            def inside_application(element):
                for _ in range(64):
                    element = element.parent
                    if element is None or element == document:
                        return False
                    if element == application:
                        return True
                return False
            found = pyatspi.findAllDescendants(document, lambda a: a.getRole() == pyatspi.ROLE_LINK)
            links = [[link.name, inside_application(link)] for link in found]
        say({"links": links, "application": application and application.getRoleName()})
    elif words[0] == "quit":
        pyatspi.Registry.stop()


def on_input(channel, condition):
    line = sys.stdin.readline() if not condition & (GLib.IO_HUP | GLib.IO_ERR) else ""
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        command(line.strip())
    except Exception as error:
        say({"error": str(error)})
    return True


turn_accessibility_on()
if not browser:
    sys.exit(0)
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_input)
say("ready")
pyatspi.Registry.start()
