# Listens on the accessibility bus as a screen reader does for notifications
# that appear, and prints the name of each one it hears. Exits 0 once it has
# heard the names given as arguments, in that order; exits 1 after 60 seconds.
import sys

import pyatspi
from gi.repository import GLib

expected = sys.argv[1:]
heard = []


def on_showing(event):
    if not event.detail1 or event.source is None or event.source.getRoleName() != "notification":
        return
    name = event.source.name
    print(name, flush=True)
    if name in expected and name not in heard:
        heard.append(name)
    if heard == expected:
        pyatspi.Registry.stop()


def give_up():
    pyatspi.Registry.stop()
    return False


def on_name_changed(event):
    pass


# A screen reader follows names as they change; without a listener for it the
# application never sends the change and the name read is the one first read.
pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
GLib.timeout_add_seconds(60, give_up)
print("listening", flush=True)
pyatspi.Registry.start()
sys.exit(0 if heard == expected else 1)
