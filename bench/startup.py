#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-process start-up benchmark.

Builds `brimlow` and `bare_window` (a Qt Widgets window with one label), then starts each of
them many times, interleaved, until its main window is painted on the screen: with
BRIMLOW_EXIT_AFTER_SHOW=1 both print "shown <CLOCK_MONOTONIC ns>" at that moment and end. For
every run it takes the wall time from the spawn to that moment (the start-up time), the time to
the exit as well (which adds the process's teardown), the CPU time and the peak resident memory
from the kernel (wait4). It prints the medians and the two ratios brimlow / bare window, and
exits 1 when a ratio is above its limit.

By default both run on a private Xvfb server through the xcb platform plugin, as on a desktop,
in a private HOME and XDG folders, so the user's settings play no part and are not touched.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIME_LIMIT = 1.2
MEMORY_LIMIT = 1.3


def build(build_dir, build_type):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                        f"-DCMAKE_BUILD_TYPE={build_type}"], check=True)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "brimlow", "bare_window"],
                   check=True)


def start_xvfb():
    """Starts Xvfb on a free display number; returns (process, display)."""
    if not shutil.which("Xvfb"):
        sys.exit("startup.py: Xvfb is not installed (package xvfb); use --platform offscreen")
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                proc.kill()
                sys.exit("startup.py: Xvfb did not start")
            number += chunk
    return proc, ":" + number.decode().strip()


def start_session_bus():
    """Starts a private D-Bus session bus, as a desktop has one; returns (process, address)."""
    if not shutil.which("dbus-daemon"):
        return None, None
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = proc.stdout.readline().decode().strip()
    if not address:
        proc.kill()
        proc.wait()
        return None, None
    return proc, address


def run_once(cmd, env):
    """One start; returns (seconds from spawn to the shown window, seconds from spawn to exit,
    peak RSS in KiB, CPU seconds)."""
    begin = time.monotonic_ns()  # CLOCK_MONOTONIC, the clock of the program's "shown" line
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # wait4 hands back the child's resource usage, its peak RSS among it.
    _, status, usage = os.wait4(proc.pid, 0)
    ended = time.monotonic_ns()
    proc.returncode = os.waitstatus_to_exitcode(status)
    out = proc.stdout.read().decode(errors="replace")
    err = proc.stderr.read().decode(errors="replace")
    proc.stdout.close()
    proc.stderr.close()
    if proc.returncode != 0:
        sys.exit(f"startup.py: {' '.join(cmd)} ended with {proc.returncode}\n{err}")
    shown = [line.split()[1] for line in out.splitlines() if line.startswith("shown ")]
    if len(shown) != 1:
        sys.exit(f"startup.py: {' '.join(cmd)} did not say when its window was shown\n{out}{err}")
    return ((int(shown[0]) - begin) / 1e9, (ended - begin) / 1e9, usage.ru_maxrss,
            usage.ru_utime + usage.ru_stime)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build-startup"))
    ap.add_argument("--build-type", default="RelWithDebInfo")
    ap.add_argument("--no-build", action="store_true", help="use the programs already built")
    ap.add_argument("--runs", type=int, default=40, help="measured starts of each program")
    ap.add_argument("--warmup", type=int, default=3, help="unmeasured starts first (caches)")
    ap.add_argument("--platform", choices=["xcb", "offscreen"], default="xcb")
    ap.add_argument("--pool", default=os.path.join(ROOT, "examples", "solar-system.bml"))
    ap.add_argument("--no-check", action="store_true", help="exit 0 even when over a limit")
    ap.add_argument("--bare-size", metavar="WxH",
                    help="give the bare window this size (732x594 is the main window's), to see "
                         "what the larger window alone costs")
    ap.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                    help="extra environment for brimlow only (to try out a change)")
    ap.add_argument("--compare", action="append", default=[], metavar="NAME=PROGRAM",
                    help="another build of brimlow (an installed one, say), started on the same "
                         "pool in the same interleaved runs")
    args = ap.parse_args()

    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        build(build_dir, args.build_type)
    bare = os.path.join(build_dir, "bench", "bare_window")
    brimlow = os.path.join(build_dir, "src", "app", "brimlow")
    commands = {"bare window": [bare], "brimlow": [brimlow, os.path.abspath(args.pool)]}
    others = dict(c.split("=", 1) for c in args.compare)
    for name, program in others.items():
        if name in commands:
            sys.exit(f"startup.py: --compare {name}: the name is taken")
        commands[name] = [os.path.abspath(program), os.path.abspath(args.pool)]

    xvfb = bus = None
    with tempfile.TemporaryDirectory(prefix="brimlow-startup-") as home:
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "LANG", "LC_ALL", "LANGUAGE", "TZ")}
        for sub in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, sub), mode=0o700)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
                   BRIMLOW_EXIT_AFTER_SHOW="1")
        try:
            # Without a session bus, Qt's D-Bus library forks an autolaunch helper on every start.
            bus, address = start_session_bus()
            if address:
                env.update(DBUS_SESSION_BUS_ADDRESS=address)
            if args.platform == "xcb":
                xvfb, display = start_xvfb()
                env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
            else:
                env.update(QT_QPA_PLATFORM="offscreen")

            envs = {name: env for name in commands}
            if args.bare_size:
                envs["bare window"] = dict(env, BRIMLOW_BARE_SIZE=args.bare_size)
            envs["brimlow"] = dict(env, **dict(e.split("=", 1) for e in args.env))
            for name in others:
                envs[name] = envs["brimlow"]
            for _ in range(args.warmup):
                for name, cmd in commands.items():
                    run_once(cmd, envs[name])
            times = {name: [] for name in commands}
            exits = {name: [] for name in commands}
            rss = {name: [] for name in commands}
            cpu = {name: [] for name in commands}
            names = list(commands)
            for i in range(args.runs):
                # Rotate which program goes first, so a drifting machine load hits all alike.
                k = i % len(names)
                for name in names[k:] + names[:k]:
                    t, e, m, c = run_once(commands[name], envs[name])
                    times[name].append(t)
                    exits[name].append(e)
                    rss[name].append(m)
                    cpu[name].append(c)
        finally:
            for server in (xvfb, bus):
                if server:
                    server.terminate()
                    server.wait()

    print(f"platform {args.platform}, {args.runs} runs each after {args.warmup} warm-up runs"
          + (f", bare window {args.bare_size}" if args.bare_size else ""))
    print("shown: spawn to the window on the screen (the start-up time); exit: to the end of the "
          "process")
    width = max(12, *(len(name) for name in commands))
    print(f"{'':{width}} {'shown ms':>9} {'min ms':>8} {'max ms':>8} {'exit ms':>8} {'CPU ms':>8} "
          f"{'peak RSS KiB':>13}")
    for name in commands:
        print(f"{name:{width}} {statistics.median(times[name]) * 1000:9.1f} "
              f"{min(times[name]) * 1000:8.1f} {max(times[name]) * 1000:8.1f} "
              f"{statistics.median(exits[name]) * 1000:8.1f} "
              f"{statistics.median(cpu[name]) * 1000:8.1f} {statistics.median(rss[name]):13.0f}")
    time_ratio = statistics.median(times["brimlow"]) / statistics.median(times["bare window"])
    memory_ratio = statistics.median(rss["brimlow"]) / statistics.median(rss["bare window"])
    print(f"time ratio   {time_ratio:.3f} (limit {TIME_LIMIT}); of the fastest runs "
          f"{min(times['brimlow']) / min(times['bare window']):.3f}; to the exit "
          f"{statistics.median(exits['brimlow']) / statistics.median(exits['bare window']):.3f}")
    print(f"memory ratio {memory_ratio:.3f} (limit {MEMORY_LIMIT})")
    for name in others:
        shown = statistics.median(times[name])
        print(f"{name}: time ratio {shown / statistics.median(times['bare window']):.3f}, "
              f"{(shown / statistics.median(times['brimlow']) - 1) * 100:+.1f} % against brimlow "
              f"(CPU {(statistics.median(cpu[name]) / statistics.median(cpu['brimlow']) - 1) * 100:+.1f} %), "
              f"memory ratio {statistics.median(rss[name]) / statistics.median(rss['bare window']):.3f}")
    over = time_ratio > TIME_LIMIT or memory_ratio > MEMORY_LIMIT
    if over:
        print("over the limit")
    return 1 if over and not args.no_check else 0


if __name__ == "__main__":
    sys.exit(main())
