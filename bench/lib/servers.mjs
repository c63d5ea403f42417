// Shared by the benches that race the stream server against nginx: their options, the two
// servers started on a file tree, a stream URL issued through the development server's
// command bridge, and the figures (median, percentile).
import { spawn } from "node:child_process";
import { closeSync, mkdirSync, openSync, readFileSync, writeFileSync } from "node:fs";
import net from "node:net";
import { join } from "node:path";

export const NGINX_PORT = 48764;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The value after `--name` on the command line, or the fallback.
export function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 ? process.argv[at + 1] : fallback;
}

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
export const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
};

export function waitForPort(port, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  return new Promise((resolveWait, reject) => {
    const attempt = () => {
      const socket = net.connect(port, "127.0.0.1");
      socket.once("connect", () => {
        socket.destroy();
        resolveWait();
      });
      socket.once("error", () => {
        if (Date.now() > end) reject(new Error(`nothing listens on port ${port}`));
        else setTimeout(attempt, 50);
      });
    };
    attempt();
  });
}

// nginx with sendfile serving `root` on NGINX_PORT, its files under `dir`.
export async function startNginx(dir, root) {
  mkdirSync(dir, { recursive: true });
  const conf = join(dir, "nginx.conf");
  writeFileSync(
    conf,
    `daemon off;
worker_processes 1;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log;
events { worker_connections 256; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  types { video/mp4 mp4; }
  client_body_temp_path ${dir}/body;
  server {
    listen 127.0.0.1:${NGINX_PORT};
    root ${root};
    location / { }
  }
}
`,
  );
  const child = spawn("nginx", ["-p", dir, "-c", conf, "-e", join(dir, "error.log")], {
    stdio: "ignore",
  });
  await waitForPort(NGINX_PORT);
  return child;
}

// The development server of `build` with its folders under `home`; answers the child, its
// bridge URL and token once the stream server listens.
export async function startOurs(build, home) {
  for (const sub of ["config", "tmp", "cache"]) mkdirSync(join(home, sub), { recursive: true });
  // The log lines go to a file, so no reader of a pipe competes with the servers for the CPU.
  const logPath = join(home, "devserver.log");
  const log = openSync(logPath, "w");
  const child = spawn(join(build, "devserver/tivra-devserver"), [], {
    env: {
      ...process.env,
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
      TMPDIR: join(home, "tmp"),
    },
    stdio: ["ignore", log, "inherit"],
  });
  closeSync(log);
  let exited = null;
  child.once("exit", (code) => {
    exited = code;
  });
  for (const end = Date.now() + 10_000; Date.now() < end; await sleep(50)) {
    const out = readFileSync(logPath, "utf8");
    const m = out.match(/TIVRA_DEVSERVER_READY (\S+) token=(\S+)/);
    if (out.includes("❌ Video server"))
      throw new Error(`the stream server did not start:\n${out}`);
    if (m && out.includes("✅ Video server")) return { child, url: m[1], token: m[2] };
    if (exited !== null) throw new Error(`tivra-devserver exited with ${exited}:\n${out}`);
  }
  throw new Error("tivra-devserver did not start");
}

// A stream URL for `path`, issued by the development server `front`.
export async function issueUrl(front, path) {
  const res = await fetch(`${front.url}ipc`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Tivra-Token": front.token },
    body: JSON.stringify({ cmd: "get_video_stream_url", args: { path } }),
  });
  const body = await res.json();
  if (!body.ok) throw new Error(body.error);
  return body.value;
}
