#!/usr/bin/env python3
"""Drops files on an X window as a file manager does, through the XDND
protocol (version 5): enter, position, drop, with the file list offered as
text/uri-list from our own selection. Wine turns such a drop on a window
that accepts files into WM_DROPFILES.

    xdnd_drop.py WINDOW ROOT_X ROOT_Y PATH...

Exits 0 once the target reports the drop finished and accepted; 1 with a
reason otherwise.
"""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5
TIMEOUT = 15.0


def main():
    target_id, root_x, root_y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    paths = sys.argv[4:]
    uri_list = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    screen = d.screen()
    source = screen.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, X.InputOnly, X.CopyFromParent)
    target = d.create_resource_object("window", target_id)

    aware = target.get_full_property(atom("XdndAware"), Xatom.ATOM)
    if not aware or not aware.value:
        print("the target window is not XDND-aware", file=sys.stderr)
        return 1
    version = min(XDND_VERSION, aware.value[0])

    selection = atom("XdndSelection")
    uri_type = atom("text/uri-list")
    source.set_selection_owner(selection, X.CurrentTime)
    d.sync()

    def send(name, l1=0, l2=0, l3=0, l4=0):
        message = event.ClientMessage(window=target, client_type=atom(name),
                                      data=(32, [source.id, l1, l2, l3, l4]))
        target.send_event(message, event_mask=0)
        d.flush()

    def answer_selection_request(ev):
        reply_property = ev.property if ev.property != X.NONE else ev.target
        if ev.target == uri_type:
            ev.requestor.change_property(reply_property, uri_type, 8, uri_list)
        elif ev.target == atom("TARGETS"):
            ev.requestor.change_property(reply_property, Xatom.ATOM, 32, [uri_type])
        else:
            reply_property = X.NONE
        notify = event.SelectionNotify(time=ev.time, requestor=ev.requestor, selection=ev.selection,
                                       target=ev.target, property=reply_property)
        ev.requestor.send_event(notify, event_mask=0)
        d.flush()

    # Waits for a client message `name`, answering selection requests meanwhile.
    def wait_for(name):
        wanted = atom(name)
        end = time.time() + TIMEOUT
        while time.time() < end:
            while d.pending_events():
                ev = d.next_event()
                if ev.type == X.SelectionRequest:
                    answer_selection_request(ev)
                elif ev.type == X.ClientMessage and ev.client_type == wanted:
                    return ev
            time.sleep(0.01)
        return None

    send("XdndEnter", version << 24, uri_type, 0, 0)
    send("XdndPosition", 0, (root_x << 16) | root_y, X.CurrentTime, atom("XdndActionCopy"))
    status = wait_for("XdndStatus")
    if status is None:
        print("no XdndStatus from the target", file=sys.stderr)
        return 1
    if not status.data[1][1] & 1:
        print("the target refused the drop at that point", file=sys.stderr)
        send("XdndLeave")
        return 1
    send("XdndDrop", 0, X.CurrentTime)
    finished = wait_for("XdndFinished")
    if finished is None:
        print("no XdndFinished from the target", file=sys.stderr)
        return 1
    if version >= 5 and not finished.data[1][1] & 1:
        print("the target did not accept the drop", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
