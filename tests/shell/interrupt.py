#!/usr/bin/python3
"""Ctrl-C in `lumora shell` while a command works without a prompt.

A script loads the test module and runs its slow functions; SIGINT is sent as the module's log
shows each one at work. The first interrupt is a break request that "slowwork" sees and stops at;
under "slowblind", which never asks, a second one ends the program at once with status 130.

usage: interrupt.py LUMORA TEST_MODULE WORK_FOLDER
"""
import os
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


def main():
    lumora, module, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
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
