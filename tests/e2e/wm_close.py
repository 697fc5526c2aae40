"""Asks a window to close as a window manager does when its close button is
clicked: a WM_DELETE_WINDOW message, which only a window that lists that
protocol in WM_PROTOCOLS may be sent.

usage: python3 wm_close.py WINDOW_ID
"""
import sys

from Xlib import X, display
from Xlib.protocol import event

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
wm_protocols = screen.intern_atom("WM_PROTOCOLS")
wm_delete_window = screen.intern_atom("WM_DELETE_WINDOW")
if wm_delete_window not in (window.get_wm_protocols() or []):
    sys.exit("the window does not take WM_DELETE_WINDOW")
message = event.ClientMessage(
    window=window, client_type=wm_protocols, data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0])
)
window.send_event(message, event_mask=X.NoEventMask)
screen.flush()
