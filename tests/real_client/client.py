"""The real Claude Code client on a scratch machine: no network but loopback, no account. The Messages
API is played by mock-api.mjs, whose scenarios a prompt names as mock:NAME."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))

from machine import ROOT, Machine, eventually  # noqa: E402

PORT = 8787
KEY = "sk-ant-api03-mock-key-for-tests-00000000000000000000"


def program():
    """The client's program: $CLAUDE_CLIENT, or the one that tools/install-client put into build/."""
    named = os.environ.get("CLAUDE_CLIENT")
    path = pathlib.Path(named) if named else ROOT / "build/client/claude"
    return path if path.exists() else None


def missing():
    """What a test with the real client lacks here, in words; nothing when all is there."""
    if not program():
        return "no Claude Code client (tools/install-client gets one)"
    if subprocess.run(["unshare", *become_root(), "--net", "true"], capture_output=True, check=False).returncode:
        return "this system lets nobody have a network namespace of their own"
    return None


def become_root():
    """The options with which an ordinary user may make namespaces."""
    return [] if os.getuid() == 0 else ["--user", "--map-current-user", "--keep-caps"]


class Client:
    """One interactive client in a terminal of its own, in a network namespace without a network."""

    def __init__(self, machine, **settings):
        self.machine = machine
        self.project = machine.folder / "project"
        self.project.mkdir()
        (machine.home / ".claude.json").write_text(json.dumps({
            "hasCompletedOnboarding": True,
            "customApiKeyResponses": {"approved": [KEY[-20:]], "rejected": []},
            "projects": {str(self.project): {"hasTrustDialogAccepted": True}},
        }))
        bin_folder = machine.folder / "client"
        bin_folder.mkdir()
        (bin_folder / "claude").symlink_to(program())
        temporary = machine.folder / "tmp"
        temporary.mkdir()
        self.socket = machine.folder / "client.sock"
        environment = {
            "HOME": str(machine.home), "USER": "tester", "SHELL": "/bin/bash", "LANG": "C.UTF-8",
            "TERM": "xterm-256color", "PATH": f"{bin_folder}:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin",
            "TMPDIR": str(temporary), "ANTHROPIC_API_KEY": KEY,
            "ANTHROPIC_BASE_URL": f"http://127.0.0.1:{PORT}", "DISABLE_TELEMETRY": "1",
            "CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC": "1", "DISABLE_AUTOUPDATER": "1",
            "DISABLE_ERROR_REPORTING": "1", "IS_SANDBOX": "1", **settings,
        }
        script = (f"ip link set lo up; {shutil.which('node')} {HERE}/mock-api.mjs --port {PORT} & "
                  f"tmux -S {self.socket} -f /dev/null new-session -d -s t -x 140 -y 45 "
                  "'claude --permission-mode default'; wait")
        self.sandbox = subprocess.Popen(["unshare", *become_root(), "--net", "sh", "-c", script],
                                        cwd=self.project, env=environment, start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        eventually(lambda: self.tmux("capture-pane", "-p", "-t", "t"), 20, "the client's terminal")

    def close(self):
        self.tmux("kill-server")
        os.killpg(self.sandbox.pid, 9)
        self.sandbox.wait()

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", str(self.socket), *arguments], capture_output=True,
                              text=True, check=False).stdout.strip()

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def press(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def answer(self, key):
        """Presses a key at a dialog until it takes it: a dialog ignores keys while it opens."""
        for _ in range(10):
            self.press(key)
            start = time.monotonic()
            while time.monotonic() - start < 1.5:
                if self.file().get("status", "waiting") != "waiting":
                    return
                time.sleep(0.02)
        raise AssertionError(f"the dialog does not take {key}:\n{self.screen()}")

    def say(self, text):
        """Types a prompt. Enter in the same burst would count as part of a paste."""
        self.tmux("send-keys", "-t", "t", "-l", text)
        eventually(lambda: text.split()[-1] in self.screen(), what="the prompt is typed")
        time.sleep(0.4)
        self.press("Enter")

    def file(self):
        """The client's own session file; empty while there is none or it is being rewritten."""
        for path in self.machine.sessions.glob("*.json"):
            try:
                return json.loads(path.read_text())
            except ValueError:
                return {}
        return {}

    def says(self, status, seconds=20.0):
        """Waits until the client's own file says the status."""
        eventually(lambda: self.file().get("status") == status, seconds, f"the client is {status}")
