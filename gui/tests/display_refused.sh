#!/bin/sh
# `lumora gui` without a display it can reach: one clear message and status 1, never Qt's abort.
# Usage: display_refused.sh LUMORA DRAWING
lumora=$1
drawing=$2
failed=0

expect_refusal() {
    why=$1
    shift
    output=$("$@" "$lumora" gui "$drawing" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || ! printf '%s\n' "$output" | grep -q '^lumora gui: no display ('; then
        printf 'FAIL (%s): status %s, output:\n%s\n' "$why" "$status" "$output"
        failed=1
    elif [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ]; then
        printf 'FAIL (%s): more than the one message:\n%s\n' "$why" "$output"
        failed=1
    else
        printf 'ok (%s): %s\n' "$why" "$output"
    fi
}

expect_refusal "DISPLAY not set" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
# A display number no server listens on (xvfb-run -a counts up from 99).
expect_refusal "DISPLAY unreachable" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093
exit $failed
