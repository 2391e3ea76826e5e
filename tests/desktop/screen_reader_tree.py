"""Walks the window's accessibility tree as a screen reader sees it (AT-SPI) and checks that
the main window is a frame, that every control has a name or a label, and that the media list
tells its checked count; then opens Edit Time on the first file (a double click on its row)
and checks every control there the same way.
Arguments: the application's name, then the expected description of the media list."""
import subprocess
import sys
import time

import pyatspi

NAMED_ROLES = {"push button", "check box", "combo box", "table", "tree", "tree table", "progress bar"}


def find_application(name):
    for _ in range(80):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.25)
    sys.exit(f"no application named {name} on the accessibility bus")


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def controls(node):
    role = node.getRoleName()
    yield node, role
    if role in ("table", "tree", "tree table", "combo box"):
        return
    for child in node:
        if child is not None:
            yield from controls(child)


def read_window(window, problems):
    """The window's controls by role, each as (name, description, labels); a named role or a
    childless control the user reads (a field, a picture, a bar) without a name is a problem."""
    found = {}
    for node, role in controls(window):
        labels = labels_of(node)
        found.setdefault(role, []).append((node.name, node.description, labels))
        unnamed = not node.name and not [label for label in labels if label]
        leaf = node.childCount == 0 and role in ("text", "filler", "panel", "slider")
        if unnamed and (role in NAMED_ROLES or leaf):
            problems.append(f"{window.name}: a {role} with neither name nor label")
    return found


def window_named(application, title):
    for _ in range(80):
        for window in application:
            if window is not None and window.name == title:
                return window
        time.sleep(0.25)
    return None


def double_click(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"], check=True)


application = find_application(sys.argv[1])
problems = []
main_window = application.getChildAtIndex(0)
if main_window.getRoleName() != "frame":
    problems.append(f"the main window reads as a {main_window.getRoleName()}, not as a frame")
found = read_window(main_window, problems)

tables = {name: description for name, description, _ in found.get("table", [])}
if tables.get("Media File List") != sys.argv[2]:
    problems.append(f"media list: {tables}")
if "Select Directory" not in [name for name, _, _ in found.get("tree", []) + found.get("tree table", [])]:
    problems.append(f"folder tree: {found.get('tree')} {found.get('tree table')}")
combo_labels = [label for _, _, labels in found.get("combo box", []) for label in labels]
for label in ("Destination:", "Format:"):
    if label not in combo_labels:
        problems.append(f"no combo box labelled {label}: {found.get('combo box')}")
if "MP3 bitrate" not in [description for _, description, _ in found.get("combo box", [])]:
    problems.append(f"the bitrate box is not described: {found.get('combo box')}")
if "Start!" not in [name for name, _, _ in found.get("push button", [])]:
    problems.append("no Start! button")

for role in sorted(found):
    print(role, found[role])

table = next(node for node, role in controls(main_window) if role == "table" and node.name == "Media File List")
double_click(table.queryTable().getAccessibleAt(0, 0))
edit_time = window_named(application, "Edit Time")
if edit_time is None:
    problems.append("Edit Time did not open on a double click")
else:
    edit_found = read_window(edit_time, problems)
    field_labels = [label for _, _, labels in edit_found.get("text", []) for label in labels]
    for label in ("Start Time:", "Stop Time:"):
        if label not in field_labels:
            problems.append(f"Edit Time: no field labelled {label}: {edit_found.get('text')}")
    if "Range" not in [name for role in edit_found for name, _, _ in edit_found[role]]:
        problems.append(f"Edit Time: the range bar has no name: {edit_found}")
    for role in sorted(edit_found):
        print("Edit Time:", role, edit_found[role])
if problems:
    sys.exit("\n".join(problems))
