#!/usr/bin/python3
"""Ctrl-C and Escape in `lumora shell`.

A script loads the test module and runs its slow functions; SIGINT is sent as the module's log
shows each one at work. The first interrupt is a break request that "slowwork" sees and stops at;
under "slowblind", which never asks, a second one ends the program at once with status 130.

On a terminal (a pty), a lone Escape cancels a prompt as Ctrl-C does, while keys that send
sequences beginning with Escape (the up arrow recalls the last line) still work; Ctrl-D at
"Command: " with unsaved changes asks the save question as QUIT does.

One Ctrl-C during an export of a large drawing stops it: the former file stays as it was, no work
file is left beside it, and the shell goes on with the script.

usage: interrupt.py LUMORA TEST_MODULE WORK_FOLDER
"""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import time


def wait_for(log, text, process, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if os.path.exists(log) and text in open(log).read():
            return
        if process.poll() is not None:
            sys.exit(f"the shell ended ({process.returncode}) before the log said {text!r}")
        time.sleep(0.02)
    process.kill()
    sys.exit(f"the log never said {text!r}:\n" + (open(log).read() if os.path.exists(log) else ""))


def read_until(fd, seen, text, seconds):
    """`seen` and what the pty `fd` shows after it, until `text` stands in it, the pty closes or
    `seconds` have passed."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and text.encode() not in seen:
        if select.select([fd], [], [], 0.05)[0]:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
    return seen


def terminal_session(lumora, work):
    """Escape, the up arrow, Ctrl-C and Ctrl-D typed on a pty; returns what the shell showed."""
    env = dict(os.environ, LUMORA_REGISTRY=os.path.join(work, "registry.reg"),
               XDG_STATE_HOME=os.path.join(work, "state"))
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(lumora, [lumora, "shell", "--no-module"], env)

    def shown_until(text, seconds=10):
        return read_until(fd, b"", text, seconds).decode(errors="replace")

    def typed(keys):
        # The prompt is on the screen before the line editor reads: under a loaded machine a key
        # typed at once can meet the editor still setting up its terminal.
        time.sleep(0.2)
        os.write(fd, keys)

    screen = shown_until("Command: ")
    typed(b"SETVAR\r")
    screen += shown_until("Enter variable name: ")
    typed(b"abc\x1b")
    screen += shown_until("Command: ")
    typed(b"\x1b[A")
    screen += shown_until("SETVAR")
    typed(b"\x03")
    screen += shown_until("Command: ")
    typed(b"\x04")
    screen += shown_until("never shown", 1)
    _, status = os.waitpid(pid, 0)
    return screen, os.waitstatus_to_exitcode(status)


def typed_session(lumora, work, drawing, keys):
    """Types `keys` (pairs of what to wait for and what to type) into the shell with the module
    loaded and `drawing` open, on a pty without a display; returns the screen and the status."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(LUMORA_REGISTRY=os.path.join(work, "registry.reg"),
               XDG_STATE_HOME=os.path.join(work, "state"), LUMORA_LINK_OPENER="/bin/true")
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(lumora, [lumora, "shell", drawing], env)
    screen = b""
    for wanted, typed in keys:
        screen = read_until(fd, screen, wanted, 20)
        if wanted.encode() not in screen:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            sys.exit(f"the shell never showed {wanted!r}:\n{screen.decode(errors='replace')}")
        screen = screen.replace(wanted.encode(), b"<seen>", 1)
        time.sleep(0.2)  # as in terminal_session: let the line editor take the terminal first
        os.write(fd, typed)
    end = time.monotonic() + 10
    ended = 0
    while time.monotonic() < end and not ended:
        if select.select([fd], [], [], 0.05)[0]:
            try:
                screen += os.read(fd, 4096)
            except OSError:
                pass
        ended, status = os.waitpid(pid, os.WNOHANG)
    if not ended:
        os.kill(pid, signal.SIGKILL)
        _, status = os.waitpid(pid, 0)
    return screen.decode(errors="replace"), os.waitstatus_to_exitcode(status)


def check_end_of_input_asks(lumora, work):
    """Ctrl-D with a material changed asks to save; No ends the session, Yes saves first."""
    house = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "export", "house.dxf")
    for answer, saved in ((b"N\r", False), (b"Yes\r", True)):
        drawing = os.path.join(work, "ended.dxf")
        shutil.copy(house, drawing)
        keys = [("Command: ", b"vrmlprops\r"), ("entity", b"20\r"),
                ("dialog> ", b"19014 = 0.5\r"), ("dialog> ", b"ok\r"), ("Command: ", b"\x04"),
                ("Save changes to", answer)]
        screen, status = typed_session(lumora, work, drawing, keys)
        changed = open(drawing, "rb").read() != open(house, "rb").read()
        if status != 0 or changed != saved:
            sys.exit(f"Ctrl-D, answer {answer!r}: status {status}, drawing "
                     f"{'saved' if changed else 'unchanged'}:\n{screen}")


def check_terminal(lumora, work):
    screen, status = terminal_session(lumora, work)
    expected = ["Enter variable name: abc*Cancel*", "Command: SETVAR*Cancel*"]
    flat = screen.replace("\r", "").replace("\n", "")
    flat = "".join(part.split("G", 1)[-1] if part[:1].isdigit() else part
                   for part in flat.split("\x1b["))
    missing = [text for text in expected if text not in flat]
    if missing or status != 0:
        sys.exit(f"terminal: status {status}, missing {missing}:\n{screen!r}")


def write_faces(path, count):
    """A drawing of `count` 3D faces in rows of 1000: a few seconds of export."""
    lines = ["0", "SECTION", "2", "ENTITIES"]
    for i in range(count):
        x, y = i % 1000, i // 1000
        lines += ["0", "3DFACE", "8", "0", "10", str(x), "20", str(y), "30", "0",
                  "11", str(x + 1), "21", str(y), "31", "0", "12", str(x + 1), "22", str(y + 1),
                  "32", "0.5", "13", str(x), "23", str(y + 1), "33", "0"]
    lines += ["0", "ENDSEC", "0", "EOF"]
    with open(path, "w") as file:
        file.write("\n".join(lines) + "\n")


def check_export_break(lumora, work):
    folder = os.path.join(work, "export")
    os.makedirs(folder)
    drawing = os.path.join(folder, "faces.dxf")
    write_faces(drawing, 200000)
    target = os.path.join(folder, "faces.wrl")
    with open(target, "w") as file:
        file.write("former\n")
    script_path = os.path.join(work, "export.scr")
    with open(script_path, "w") as file:
        file.write("lumora\nfaces.wrl\nALL\n\nSETVAR\ncmdecho\n\nQUIT\n")
    env = dict(os.environ, LUMORA_REGISTRY=os.path.join(work, "registry.reg"))
    with open(script_path) as script_file:
        process = subprocess.Popen([lumora, "shell", drawing], stdin=script_file,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                   cwd=folder)
    shown = b""
    # Reading the drawing takes a while under the sanitizers.
    end = time.monotonic() + 600
    while b"found" not in shown and time.monotonic() < end and process.poll() is None:
        if select.select([process.stdout], [], [], 0.05)[0]:
            shown += os.read(process.stdout.fileno(), 4096)
    # Past the selection's last answer, into the conversion (which takes about a second).
    time.sleep(0.1)
    process.send_signal(signal.SIGINT)
    try:
        out, err = process.communicate(timeout=600)
    except subprocess.TimeoutExpired:
        process.kill()
        sys.exit("the export went on after one interrupt")
    out = (shown + out).decode(errors="replace")
    failures = []
    if process.returncode != 0:
        failures.append(f"exit status {process.returncode}, expected 0")
    if open(target).read() != "former\n":
        failures.append("the former file was replaced")
    if sorted(os.listdir(folder)) != ["faces.dxf", "faces.wrl"]:
        failures.append(f"files left beside the target: {sorted(os.listdir(folder))}")
    if out.count("*Cancel*") != 1 or "The export was broken off" not in out:
        failures.append("the break is not said once")
    if "Enter variable name: cmdecho" not in out:
        failures.append("the script did not go on after the break")
    if failures:
        sys.exit("export break: " + "\n".join(failures) + f"\n--- stdout\n{out}\n--- stderr\n"
                 f"{err.decode(errors='replace')}")


def main():
    lumora, module, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        check_terminal(lumora, work)
        check_end_of_input_asks(lumora, work)
    except OSError as error:
        # A machine without pseudo-terminals (a chroot without /dev/pts) cannot type on one; the
        # interrupts below need none.
        print(f"terminal part left out: {error}")
    check_export_break(lumora, work)
    log = os.path.join(work, "module.log")
    env = dict(os.environ, TEST_MODULE_LOG=log, LUMORA_REGISTRY=os.path.join(work, "registry.reg"))
    script = f"APPLOAD {module}\nslowwork\nslowblind\nQUIT\n"
    script_path = os.path.join(work, "slow.scr")
    with open(script_path, "w") as file:
        file.write(script)
    with open(script_path) as script_file:
        process = subprocess.Popen([lumora, "shell", "--no-module"], stdin=script_file,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                   cwd=work)

    wait_for(log, "good slowwork started", process)
    process.send_signal(signal.SIGINT)
    wait_for(log, "good slowwork stopped at a break", process)

    wait_for(log, "good slowblind started", process)
    started = time.monotonic()
    process.send_signal(signal.SIGINT)
    time.sleep(0.3)
    if process.poll() is not None:
        sys.exit(f"one interrupt under slowblind ended the shell ({process.returncode})")
    process.send_signal(signal.SIGINT)
    try:
        out, err = process.communicate(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        sys.exit("a second interrupt did not end the shell")
    out, err = out.decode(), err.decode()
    failures = []
    if process.returncode != 130:
        failures.append(f"exit status {process.returncode}, expected 130")
    if time.monotonic() - started > 5:
        failures.append("the shell waited for the command to end")
    if out.count("*Cancel*") != 3:
        failures.append("expected '*Cancel*' for each of the three interrupts")
    if "settings changed in this session are not saved" not in err:
        failures.append("the reason for ending is not printed")
    if "slowblind done" in open(log).read():
        failures.append("slowblind ran to its end")
    if failures:
        sys.exit("\n".join(failures) + f"\n--- stdout\n{out}\n--- stderr\n{err}")


if __name__ == "__main__":
    main()
