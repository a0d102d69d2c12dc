# Reads Config's main window through AT-SPI as a screen reader does and works
# it as switch access does: Game mode, the key page by its tab, the on-screen
# display toggle by Press; on the macro page G1's menu, the row that opens a
# submenu and the submenu's first row, each by Press; then Apply. Prints what
# was wrong and exits 1, or exits 0.
import sys
import time

import pyatspi

WINDOW = "ZR440 Gaming Keyboard"
TOGGLE = "Show profile and lighting changes on screen"
G1 = "Choose what G1 does"
# The function menu's row whose sub-items are the browser's commands.
SUBMENU_ROW = "Web Browser"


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


def menu(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Config":
            for window in app:
                if window is not None and window.getRoleName() == "popup menu" and window.name == name:
                    return window
    return None


def menu_items(window):
    return [node for node in controls(window) if node.getRoleName() == "menu item"]


def press(node):
    node.queryAction().doAction(0)


def enabled(node):
    return node if node is not None and node.getState().contains(pyatspi.STATE_ENABLED) else None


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
    press(control(window, "radio button", "Game"))
    if wait_for(lambda: True if checked(control(window, "radio button", "Game")) else None, 5) is None:
        print("Press did not choose Game mode")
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
    if not choose_g1_function_from_submenu(window):
        return 1
    press(control(window, "push button", "Apply"))
    print("toggle", "on" if not before else "off")
    return 0


# Press on a row with sub-items opens its submenu; Press on a row of the
# submenu chooses it, as a click does, and the menus close.
def choose_g1_function_from_submenu(window):
    press(control(window, "page tab", "Macro Keys"))
    # The G-keys take their functions in game mode, which the service confirms
    # once the keyboard has switched: until then the field is disabled.
    field = wait_for(lambda: enabled(control(window, "combo box", G1)))
    if field is None:
        print("the macro page did not show", G1, "enabled")
        return False
    press(field)
    functions = wait_for(lambda: menu(G1))
    if functions is None:
        print("Press on", G1, "opened no menu named for it")
        return False
    row = next((item for item in menu_items(functions) if item.name == SUBMENU_ROW), None)
    if row is None:
        print("no row", SUBMENU_ROW, "in", [item.name for item in menu_items(functions)])
        return False
    press(row)
    submenu = wait_for(lambda: menu(SUBMENU_ROW))
    if submenu is None or not menu_items(submenu):
        print("Press on", SUBMENU_ROW, "opened no submenu")
        return False
    chosen = menu_items(submenu)[0]
    print("chose", chosen.name)
    press(chosen)
    if wait_for(lambda: True if menu(G1) is None and menu(SUBMENU_ROW) is None else None, 5) is None:
        print("Press on the submenu row", chosen.name, "did not choose it")
        return False
    return True


sys.exit(main())
