"""The benchmark driver behind bench/run.sh: runs each measurement RUNS times and prints the table."""
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

BIN, RUNS = sys.argv[1], int(sys.argv[2])
CLIENT_ONLY = len(sys.argv) > 3 and sys.argv[3] == "client"
TICK = os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 10.0
TOAST_LIFE = 0.2 + 3.5 + 0.4 + 0.5  # fade in, stay, fade out, and a margin: a toast burst's window
MIB = 1024.0 * 1024.0


def cpu_of(pid):
    """User plus system CPU seconds of a running process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_of(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def timed(cmd, env):
    """Wall seconds, CPU seconds, peak RSS (MiB) and stdout of a program that quits by itself."""
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, out


class Server:
    def __init__(self, env):
        self.proc = subprocess.Popen([f"{BIN}/orbanel-server", "--port=0", "--dev-routes"], env=env,
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        self.host = re.search(r"listening on (\S+)", line).group(1)
        name = f"bench{os.getpid()}"
        self.call("POST", "/api/register", {"username": name, "password": "Bench-Passwort-1"})
        self.token = self.call("POST", "/api/login", {"username": name, "password": "Bench-Passwort-1"})["token"]
        self.name = name

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.host + path, data=data, method=method)
        req.add_header("Content-Type", "application/json")
        if getattr(self, "token", None):
            req.add_header("Authorization", "Bearer " + self.token)
        with urllib.request.urlopen(req, timeout=120) as r:
            return json.loads(r.read() or b"null")

    def push(self, events, repeat=1):
        self.call("POST", "/api/dev/push", {"events": events, "repeat": repeat})

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def client_env(base, platform, server, session):
    data = tempfile.mkdtemp(prefix="orbanel-bench-")
    os.makedirs(f"{data}/orbanel")
    with open(f"{data}/orbanel/session.cfg", "w") as f:
        f.write(f'[server]\nhost="{server.host}"\n\n[session]\nusername="{server.name}"\n')
        if session:
            f.write(f'token="{server.token}"\n')
    env = dict(base, XDG_DATA_HOME=data, QT_QPA_PLATFORM=platform)
    if platform == "offscreen":
        env.pop("DISPLAY", None)  # as without an X server: no OpenGL at all
    return env


class Running:
    """A client left on the game screen; its CPU and memory are read from /proc."""

    def __init__(self, cmd, env):
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        deadline = time.monotonic() + 60
        for line in self.proc.stdout:
            if "BOOT erster Spielstand" in line or time.monotonic() > deadline:
                break
        os.set_blocking(self.proc.stdout.fileno(), False)
        time.sleep(2.0)  # the game screen settles (overlay fade, first refreshes)

    def cpu_over(self, seconds):
        c0 = cpu_of(self.proc.pid)
        time.sleep(seconds)
        return cpu_of(self.proc.pid) - c0

    def cost_of(self, action, idle_rate, at_least=0.0, limit=120.0):
        """CPU seconds above the idle rate that `action` costs once the client has settled (and at
        least `at_least` seconds have passed), and the idle CPU of that window (its anchor)."""
        c0, t0 = cpu_of(self.proc.pid), time.monotonic()
        action()
        last = c0
        quiet = 0
        while time.monotonic() - t0 < limit:
            time.sleep(0.5)
            now = cpu_of(self.proc.pid)
            quiet = quiet + 1 if now - last <= idle_rate * 0.5 + 0.02 else 0
            last = now
            if quiet >= 3 and time.monotonic() - t0 >= at_least:
                break
        elapsed = time.monotonic() - t0
        return max(0.0, last - c0 - idle_rate * elapsed), idle_rate * elapsed

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def free_display():
    n = 90 + os.getpid() % 100
    while os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


def main():
    base = dict(os.environ, QT_MEDIA_BACKEND="gstreamer")
    base["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="orbanel-bench-run-")
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    base["DISPLAY"] = f":{display}"
    server = Server(base)
    rows = {}

    def put(name, value, anchor, unit):
        rows.setdefault(name, ([], [], unit))
        rows[name][0].append(value)
        rows[name][1].append(anchor)

    client = [f"{BIN}/orbanel"]
    anchor = [f"{BIN}/orbanel-bench-anchor", "--stay=1"]
    shot = ["--shot=" + tempfile.mktemp(suffix=".png"), "--shot-nach=0"]
    queue_event = {"type": "queue_updated", "payload": {}}
    message_event = {"type": "message", "payload": {"kind": "system", "subject": "Bericht"}}
    try:
        for run in range(RUNS):
            print(f"run {run + 1}/{RUNS} (load {os.getloadavg()[0]:.1f})", file=sys.stderr, flush=True)
            for platform, label in (("xcb", "Xvfb"), ("offscreen", "offscreen")):
                anchor_env = dict(base, QT_QPA_PLATFORM=platform)
                if platform == "offscreen":
                    anchor_env.pop("DISPLAY", None)
                aw, ac, ar, _ = timed(anchor, anchor_env)
                for screen, session in (("login", False), ("game", True)):
                    w, c, r, _ = timed(client + shot, client_env(base, platform, server, session))
                    if platform == "xcb":
                        put(f"start to {screen} screen, wall s", w, aw, "s")
                        put(f"start to {screen} screen, CPU s", c, ac, "s")
                    put(f"{screen} screen peak RSS {label}, MiB", r, ar, "MiB")

            idle_anchor = subprocess.Popen([f"{BIN}/orbanel-bench-anchor", "--stay=30"],
                                           env=dict(base, QT_QPA_PLATFORM="xcb"))
            time.sleep(1.0)
            c0 = cpu_of(idle_anchor.pid)
            game = Running(client, client_env(base, "xcb", server, True))
            idle = game.cpu_over(IDLE_SECONDS)
            anchor_idle = cpu_of(idle_anchor.pid) - c0
            idle_anchor.kill()
            idle_anchor.wait()
            put("idle CPU on the game screen, s per 10 s", idle, anchor_idle, "s")
            rate = idle / IDLE_SECONDS
            for name, events, repeat, at_least in (("1k queue_updated", [queue_event], 1000, 0.0),
                                                   ("100k queue_updated", [queue_event], 100000, 0.0),
                                                   ("1k message", [message_event], 1000, TOAST_LIFE)):
                cost, idle_window = game.cost_of(lambda: server.push(events, repeat), rate, at_least)
                put(f"burst {name}, CPU s above idle", cost, idle_window, "s")
            for mb in (1, 3, 10):
                server.call("POST", "/api/dev/pad_overview", {"bytes": mb * 1000 * 1000})
                cost, idle_window = game.cost_of(lambda: server.push([queue_event]), rate)
                put(f"overview of {mb} MB, CPU s above idle", cost, idle_window, "s")
            server.call("POST", "/api/dev/pad_overview", {"bytes": 0})
            put("game screen peak RSS after bursts, MiB", peak_of(game.proc.pid), 0.0, "MiB")
            game.stop()
            if CLIENT_ONLY:
                continue

            _, _, _, out = timed([f"{BIN}/orbanel-render-demo", "--bench=30"], dict(base, QT_QPA_PLATFORM="xcb"))
            median = re.search(r"median_ms=([\d.]+)", out)
            anchor_ms = re.search(r"anchor_ms=([\d.]+)", out)
            if median:
                put("render demo median frame, ms", float(median.group(1)),
                    float(anchor_ms.group(1)) if anchor_ms else 0.0, "ms")
            for mode, extra in (("merge mode", []), ("single surfaces", ["--einzelflaechen"])):
                _, _, _, out_kit = timed([f"{BIN}/orbanel-bench-kit", "--bench=30"] + extra,
                                         dict(base, QT_QPA_PLATFORM="xcb"))
                kit_ms = re.search(r"median_ms=([\d.]+)", out_kit)
                kit_anchor = re.search(r"anchor_ms=([\d.]+)", out_kit)
                kit_draws = re.search(r" draw_calls=(\d+)", out_kit)
                if kit_ms:
                    put(f"kit grid, {mode}, median frame ms", float(kit_ms.group(1)),
                        float(kit_anchor.group(1)) if kit_anchor else 0.0, "ms")
                if kit_draws:
                    put(f"kit grid, {mode}, draw calls", float(kit_draws.group(1)), 0.0, "")
            _, _, _, out_stages = timed([f"{BIN}/orbanel-bench-reward-medal"], dict(base, QT_QPA_PLATFORM="xcb"))
            for label, key in (("popup crate 250 through its burst, median ms", "crate"),
                               ("medal 320 entrance, median ms", "medal")):
                found = re.search(rf"{key}_median_ms=([\d.]+) {key}_anchor_ms=([\d.]+)", out_stages)
                if found:
                    put(label, float(found.group(1)), float(found.group(2)), "ms")
            # The committed pictures' render script, into a folder of its own on a display of its own.
            pictures = tempfile.mkdtemp(prefix="orbanel-bench-render3d-")
            script_env = dict(base, RENDER_BUILD=os.path.dirname(os.path.abspath(BIN)),
                              RENDER_DISPLAY=f":{free_display()}")
            script_wall, _, _, _ = timed(["bash", "tools/assets/make_render3d.sh", pictures], script_env)
            if len(os.listdir(pictures)) > 0:
                put("render script (medal and model pictures), wall s", script_wall, 0.0, "s")
            _, _, _, out_stage = timed([f"{BIN}/orbanel-bench-stage", "--bench=30"], dict(base, QT_QPA_PLATFORM="xcb"))
            found = re.search(r"median_ms=([\d.]+) anchor_ms=([\d.]+)", out_stage)
            if found:
                put("model stage shipyard_t3 building, frame ms", float(found.group(1)), float(found.group(2)), "ms")
            swap_ms = {}
            for mode, extra in (("far", []), ("full", ["--ohne-fernmodelle"])):
                _, _, _, out_swaps = timed([f"{BIN}/orbanel-bench-stage", "--swaps", "--bench=30"] + extra,
                                           dict(base, QT_QPA_PLATFORM="xcb"))
                found = re.search(r"median_ms=([\d.]+)", out_swaps)
                if found:
                    swap_ms[mode] = float(found.group(1))
            if "far" in swap_ms:
                put("30 defence swaps from afar, frame ms", swap_ms["far"], swap_ms.get("full", 0.0), "ms")
            _, _, _, out_plan = timed([f"{BIN}/orbanel-bench-battle-plan"], base)
            plan_ms = re.search(r"median_ms=([\d.]+)", out_plan)
            plan_anchor = re.search(r"anchor_ms=([\d.]+)", out_plan)
            if plan_ms:
                put("battle plan build of \"gross\", median ms", float(plan_ms.group(1)),
                    float(plan_anchor.group(1)) if plan_anchor else 0.0, "ms")
            _, _, _, out_battle = timed([f"{BIN}/orbanel-bench-battle-world"], dict(base, QT_QPA_PLATFORM="xcb"))
            build = re.search(r"battle_build steps=\d+ median_ms=([\d.]+) max_ms=([\d.]+)", out_battle)
            if build:
                put("battle build of \"gross\", median step frame ms", float(build.group(1)), 0.0, "ms")
                put("battle build of \"gross\", slowest step frame ms", float(build.group(2)), float(build.group(1)), "ms")
            pose = re.search(r"battle_pose median_ms=([\d.]+) anchor_ms=([\d.]+)", out_battle)
            if pose:
                put("battle at its start pose, median frame ms", float(pose.group(1)), float(pose.group(2)), "ms")
            play = re.search(r"battle_play frames=\d+ mean_ms=([\d.]+) step_mean_ms=([\d.]+) anchor_ms=([\d.]+)", out_battle)
            if play:
                put("battle \"gross\" played from 8 to 16 s, mean frame ms", float(play.group(1)), float(play.group(3)), "ms")
                put("battle \"gross\" played from 8 to 16 s, mean world step ms", float(play.group(2)), 0.0, "ms")
            # The replay as the player sees it (bridge, HUD and tags, real frames) beside the same
            # target's anchor, and the bridge's HUD update and tag placement alone.
            _, _, _, out_check = timed([client[0], "--scene=res/world3d/battle_test.scene", "--3d", "--report=gross",
                                        "--bench", "--fenster=1280x720"], client_env(base, "xcb", server, False))
            check = re.search(r"BENCH \d+ Bilder, im Mittel ([\d.]+) ms je Bild", out_check)
            if check:
                put("battle check \"gross\" --bench at 1280x720, mean frame ms", float(check.group(1)),
                    float(pose.group(2)) if pose else 0.0, "ms")
            hud = re.search(r"BENCH HUD und Marken: \d+ Bilder, Median ([\d.]+) ms je Bild", out_check)
            if hud:
                put("battle check \"gross\", HUD and tags, median frame ms", float(hud.group(1)), 0.0, "ms")
            _, _, _, out_map = timed([f"{BIN}/orbanel-bench-galaxy-map"], dict(base, QT_QPA_PLATFORM="xcb"))
            for label, key in (("galaxy map frame at distance 30, ms", "30"), ("galaxy map frame fully out, ms", "max")):
                found = re.search(rf"galaxy_map dist={key} median_ms=([\d.]+) anchor_ms=([\d.]+)", out_map)
                if found:
                    put(label, float(found.group(1)), float(found.group(2)), "ms")
            for label, key in (("galaxy home system frame at its fit, ms", "galaxy_system"),
                               ("galaxy transition frame, ms", "galaxy_transition")):
                found = re.search(rf"{key} median_ms=([\d.]+) anchor_ms=([\d.]+)", out_map)
                if found:
                    put(label, float(found.group(1)), float(found.group(2)), "ms")
            bridge = re.search(r"galaxy_bridge median_ms=([\d.]+) anchor_ms=([\d.]+) place_ms=([\d.]+)", out_map)
            if bridge:
                put("galaxy tab in 3D at 1280x800, frame ms", float(bridge.group(1)), float(bridge.group(2)), "ms")
                put("galaxy tab tag placement, ms", float(bridge.group(3)), 0.0, "ms")
            rebuild = re.search(r"galaxy_rebuild median_ms=([\d.]+)", out_map)
            if rebuild:
                put("galaxy map 10,000-star rebuild, ms", float(rebuild.group(1)), 0.0, "ms")
            _, _, _, out_colony = timed([f"{BIN}/orbanel-bench-colony"], dict(base, QT_QPA_PLATFORM="xcb"))
            ground = re.search(r"colony_ground median_ms=([\d.]+) anchor_ms=([\d.]+)", out_colony)
            if ground:
                put("colony ground frame at 1280x720, ms", float(ground.group(1)), float(ground.group(2)), "ms")
            demo = re.search(r"colony_demo median_ms=([\d.]+) anchor_ms=([\d.]+)", out_colony)
            if demo:
                put("colony --demo=all frame at 1280x720, ms", float(demo.group(1)), float(demo.group(2)), "ms")
            for grafik in (3, 0):
                hosted = re.search(rf"colony_hosted grafik={grafik} median_ms=([\d.]+) viewport=\S+ standalone_ms=([\d.]+)",
                                   out_colony)
                if hosted:
                    put(f"colony hosted 1280x800 --grafik={grafik}, frame ms (anchor: standalone)",
                        float(hosted.group(1)), float(hosted.group(2)), "ms")
            for label, key in (("colony standalone frame at 1280x720, ms", "colony_standalone"),
                               ("colony with two crews at work, frame ms", "colony_crews")):
                found = re.search(rf"{key} median_ms=([\d.]+) anchor_ms=([\d.]+)", out_colony)
                if found:
                    put(label, float(found.group(1)), float(found.group(2)), "ms")
            crews = re.search(r"colony_crews .* ratio=([\d.]+)", out_colony)
            if crews:
                put("colony crews / standalone frame", float(crews.group(1)), 0.0, "x")
            advance = re.search(r"colony_advance seconds=600 ms=([\d.]+) times_real=(\d+)", out_colony)
            if advance:
                put("colony construction advance 600 s, ms", float(advance.group(1)), 0.0, "ms")
                put("colony construction advance, times real time", float(advance.group(2)), 0.0, "x")
            build = re.search(r"AUFBAU ms=(\d+)", out_colony)
            if build:
                put("colony build (AUFBAU), ms", float(build.group(1)), 0.0, "ms")
            passes = re.search(r"BENCH passes (.*)", out)
            if passes:
                print(f"run {run + 1} render passes: {passes.group(1)}", file=sys.stderr, flush=True)
            map_passes = re.search(r"BENCH galaxy_map passes (.*)", out_map)
            if map_passes:
                print(f"run {run + 1} galaxy map passes: {map_passes.group(1)}", file=sys.stderr, flush=True)
    finally:
        server.stop()
        xvfb.terminate()
        xvfb.wait()

    print(f"{'figure':<46} {'min':>9} {'median':>9} {'max':>9}   {'anchor median':>13} {'ratio':>7}")
    for name, (values, anchors, unit) in rows.items():
        a = statistics.median(anchors)
        m = statistics.median(values)
        ratio = f"{m / a:7.1f}" if a > 0 else "      -"
        print(f"{name:<46} {min(values):9.3f} {m:9.3f} {max(values):9.3f}   {a:13.3f} {ratio}")
    print(f"runs: {RUNS}; anchors: a one-window Qt program (start, RSS, idle), the idle CPU of the same "
          f"window (bursts, overviews; the message burst's window lasts until its toasts are gone), clear-resolve-readback of the demo's, the kit grid's, the stages', the battle world's, the galaxy map's and the colony's target (render, kit grid, stages, battle world and battle check, galaxy map, colony ground), the standalone colony world at the hosted colony's viewport pixels (colony hosted), writing and reading the report's JSON (battle plan); load at the end "
          f"{os.getloadavg()[0]:.1f}")


main()
