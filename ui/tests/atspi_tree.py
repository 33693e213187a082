"""What the tests that drive the real program through AT-SPI share: waiting
for a condition, finding a node by name and role, its states, and a pointer
click where AT-SPI says the node is on screen (XTest, through xdotool)."""

import subprocess
import time

import pyatspi


def wait_for(predicate, timeout=20.0, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def find(root, name, role=None):
    """The first node below root with this name (and role name)."""
    for child in root:
        if child is None:
            continue
        if child.name == name and (role is None or child.getRoleName() == role):
            return child
        found = find(child, name, role)
        if found is not None:
            return found
    return None


def click(node):
    """A left click at the middle of node, where it is on screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)
