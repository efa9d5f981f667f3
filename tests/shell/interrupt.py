#!/usr/bin/python3
"""Ctrl-C and Escape in `lumora shell`.

A script loads the test module and runs its slow functions; SIGINT is sent as the module's log
shows each one at work. The first interrupt is a break request that "slowwork" sees and stops at;
under "slowblind", which never asks, a second one ends the program at once with status 130.

On a terminal (a pty), a lone Escape cancels a prompt as Ctrl-C does, while keys that send
sequences beginning with Escape (the up arrow recalls the last line) still work.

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


def terminal_session(lumora, work):
    """Escape, the up arrow, Ctrl-C and Ctrl-D typed on a pty; returns what the shell showed."""
    env = dict(os.environ, LUMORA_REGISTRY=os.path.join(work, "registry.reg"),
               XDG_STATE_HOME=os.path.join(work, "state"))
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(lumora, [lumora, "shell", "--no-module"], env)

    def shown_until(text, seconds=10):
        seen = b""
        end = time.monotonic() + seconds
        while time.monotonic() < end and text.encode() not in seen:
            if select.select([fd], [], [], 0.05)[0]:
                try:
                    seen += os.read(fd, 4096)
                except OSError:
                    break
        return seen.decode(errors="replace")

    screen = shown_until("Command: ")
    os.write(fd, b"SETVAR\r")
    screen += shown_until("Enter variable name: ")
    os.write(fd, b"abc\x1b")
    screen += shown_until("Command: ")
    os.write(fd, b"\x1b[A")
    screen += shown_until("SETVAR")
    os.write(fd, b"\x03")
    screen += shown_until("Command: ")
    os.write(fd, b"\x04")
    screen += shown_until("never shown", 1)
    _, status = os.waitpid(pid, 0)
    return screen, os.waitstatus_to_exitcode(status)


def check_terminal(lumora, work):
    screen, status = terminal_session(lumora, work)
    expected = ["Enter variable name: abc*Cancel*", "Command: SETVAR*Cancel*"]
    flat = screen.replace("\r", "").replace("\n", "")
    flat = "".join(part.split("G", 1)[-1] if part[:1].isdigit() else part
                   for part in flat.split("\x1b["))
    missing = [text for text in expected if text not in flat]
    if missing or status != 0:
        sys.exit(f"terminal: status {status}, missing {missing}:\n{screen!r}")


def main():
    lumora, module, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        check_terminal(lumora, work)
    except OSError as error:
        # A machine without pseudo-terminals (a chroot without /dev/pts) cannot type on one; the
        # interrupts below need none.
        print(f"terminal part left out: {error}")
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
