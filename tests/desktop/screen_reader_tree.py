"""Walks the window's accessibility tree as a screen reader sees it (AT-SPI) and checks that
every control has a name or a label, and that the media list tells its checked count.
Arguments: the application's name, then the expected description of the media list."""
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


application = find_application(sys.argv[1])
found = {}
problems = []
for node, role in controls(application):
    labels = labels_of(node)
    found.setdefault(role, []).append((node.name, node.description, labels))
    if role in NAMED_ROLES and not node.name and not [label for label in labels if label]:
        problems.append(f"a {role} with neither name nor label")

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
if problems:
    sys.exit("\n".join(problems))
