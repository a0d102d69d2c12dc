# Reads Config's main window through AT-SPI as a screen reader does and works
# it as switch access does: the key page by its tab, the on-screen display
# toggle by Press, then Apply. Prints what was wrong and exits 1, or exits 0.
import sys
import time

import pyatspi

WINDOW = "ZR440 Gaming Keyboard"
TOGGLE = "Show profile and lighting changes on screen"


def controls(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from controls(child)


def wait_for(find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def main_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Config":
            for window in app:
                if window.name == WINDOW:
                    return window
    return None


def control(window, role, name):
    for node in controls(window):
        if node.getRoleName() == role and node.name == name and node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def main():
    window = wait_for(main_window)
    if window is None:
        print("no main window named", WINDOW)
        return 1
    for role, name in [("radio button", "Profile 2"), ("radio button", "Game"), ("page tab", "Key Assignment"),
                       ("push button", "Apply")]:
        if control(window, role, name) is None:
            print("missing:", role, name)
            return 1
    if not any(node.getRoleName() == "combo box" for node in controls(window)):
        print("no combo box")
        return 1
    press(control(window, "page tab", "Key Assignment"))
    toggle = wait_for(lambda: control(window, "check box", TOGGLE))
    if toggle is None:
        print("the key page did not show its toggle")
        return 1
    before = checked(toggle)
    press(toggle)
    if wait_for(lambda: True if checked(toggle) != before else None, 5) is None:
        print("Press did not flip the toggle")
        return 1
    press(control(window, "push button", "Apply"))
    print("toggle", "on" if not before else "off")
    return 0


sys.exit(main())
