"""A stand-in for the desktop's notification service on a private session bus. It checks each
Notify call (application name, summary, the open action) and answers a correct one by invoking
its action, as a user clicking the notice does; then it runs the given test program against it.
Arguments: the test program and its arguments."""
import subprocess
import sys
import threading

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.next_id = 1

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, icon, summary, body, actions, hints, timeout):
        notice = self.next_id
        self.next_id += 1
        print(f"notice {notice}: {app_name!r} {summary!r} actions={list(actions)}", flush=True)
        if app_name == "Quorvane" and summary.startswith("Conversion finished:") and "open-destination" in actions:
            GLib.timeout_add(100, lambda: self.ActionInvoked(notice, "open-destination") or False)
        return notice

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notice, action):
        pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName(INTERFACE, bus)
service = Notifications(bus)
loop = GLib.MainLoop()
result = {}


def run_tests():
    result["status"] = subprocess.call(sys.argv[1:])
    GLib.idle_add(loop.quit)


threading.Thread(target=run_tests, daemon=True).start()
loop.run()
sys.exit(result["status"])
