#!/usr/bin/env python3
"""What a frame of the window costs on an X server whose OpenGL draws on the CPU (Xvfb: Mesa's llvmpipe).

Starts an Xvfb of its own and runs `sneakypuff play --scene N --frames F --window WxH` as the
game chooses its renderer, with OpenGL forced (SDL_RENDER_DRIVER=opengl) and with the software
renderer forced (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0), the three
interleaved round after round. A frame's cost is the whole process's CPU time (user + system,
every thread: llvmpipe rasterises on threads of its own) of a run of F + 600 frames less that of a
run of F frames, over 600: the start and the first frames cancel out.

    bench/xvfb_renderers.py [--binary build/release/sneakypuff]... [--scene 1] [--rounds 5]
"""
import argparse
import os
import statistics
import subprocess
import tempfile

VARIANTS = {
    "as chosen": {},
    "opengl forced": {"SDL_RENDER_DRIVER": "opengl"},
    "software forced": {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"},
}


def start_xvfb(size):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def cpu_of(binary, env, frames, args, prefs):
    child = subprocess.Popen([binary, "play", "--frames", str(frames), "--prefs", prefs] + args, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit(f"{binary} exited with {status}")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", action="append")
    parser.add_argument("--scene", type=int, default=1)
    parser.add_argument("--window", default="1920x1080")
    parser.add_argument("--frames", type=int, default=60)
    parser.add_argument("--rounds", type=int, default=5)
    a = parser.parse_args()
    binaries = a.binary or ["build/release/sneakypuff"]
    server, display = start_xvfb(a.window)
    try:
        figures = {}
        with tempfile.TemporaryDirectory() as prefs_dir:
            args = ["--scene", str(a.scene), "--window", a.window]
            for _ in range(a.rounds):
                for b, binary in enumerate(binaries):
                    for name, extra in VARIANTS.items():
                        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **extra)
                        env.pop("SDL_VIDEODRIVER", None)
                        if not extra:
                            env.pop("SDL_RENDER_DRIVER", None)
                            env.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
                        prefs = os.path.join(prefs_dir, f"{b}.db")
                        short = cpu_of(binary, env, a.frames, args, prefs)
                        long = cpu_of(binary, env, a.frames + 600, args, prefs)
                        figures.setdefault((binary, name), []).append((long - short) / 600 * 1000)
        for (binary, name), ms in figures.items():
            print(f"{binary:40s} {name:16s} median {statistics.median(ms):7.2f} ms CPU a frame  ({len(ms)} rounds)")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
