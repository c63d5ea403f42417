// Stream server against nginx (sendfile on) on the same 1 GiB file, in one run, interleaved:
// whole-file throughput, time to first byte of random 1 MiB ranges (by curl, and to the first
// body byte on a plain socket of this process), and our peak memory over a 4 GiB transfer.
// Prints the figures and the ratios ours/nginx.
//
// Started by bench/stream/run, which puts it in a private network namespace (the stream
// server's port is fixed). Transfers are made by curl, so the client is never the bottleneck.
//   options: --build DIR (default build)  --size-mib N (1024)  --rounds N (5)  --ranges N (200)
//            --realtime  time the ranges with both servers and curl under SCHED_FIFO (root
//                        only), so that other load on the machine does not decide the figures
import { execFile } from "node:child_process";
import { randomFillSync } from "node:crypto";
import {
  chmodSync,
  closeSync,
  mkdtempSync,
  openSync,
  readFileSync,
  rmSync,
  writeSync,
} from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import {
  issueUrl,
  median,
  NGINX_PORT,
  option,
  percentile,
  sleep,
  startNginx,
  startOurs,
} from "../lib/servers.mjs";

const run = promisify(execFile);

const BUILD = resolve(option("build", "build"));
const SIZE = Number(option("size-mib", 1024)) * 1024 * 1024;
const ROUNDS = Number(option("rounds", 5));
const RANGES = Number(option("ranges", 200));
const REALTIME = process.argv.includes("--realtime");
const RANGE_LENGTH = 1024 * 1024;

// A file of random bytes, so neither server gains from zero pages.
function makeFile(path, size) {
  const fd = openSync(path, "w");
  const chunk = Buffer.alloc(16 * 1024 * 1024);
  for (let written = 0; written < size; written += chunk.length) {
    randomFillSync(chunk);
    writeSync(fd, chunk, 0, Math.min(chunk.length, size - written));
  }
  closeSync(fd);
}

// One whole-file download: bytes per second.
async function download(url) {
  const { stdout } = await run("curl", [
    ...["-s", "-f", "-o", "/dev/null", "-w", "%{size_download} %{speed_download}"],
    url,
  ]);
  const [bytes, speed] = stdout.split(" ").map(Number);
  if (bytes !== SIZE) throw new Error(`${url}: ${bytes} bytes`);
  return speed;
}

// Every thread of the processes gets the scheduling policy (chrt arguments).
async function schedule(pids, policy) {
  for (const p of pids) await run("chrt", ["-a", ...policy, String(p)]);
}

function childPids(pid) {
  return readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8")
    .trim()
    .split(/\s+/)
    .filter(Boolean);
}

// One range request on a new connection: seconds to the first byte of the answer.
async function firstByte(url, start) {
  const curl = REALTIME ? ["chrt", "-f", "10", "curl"] : ["curl"];
  const { stdout } = await run(curl[0], [
    ...curl.slice(1),
    ...["-s", "-f", "-o", "/dev/null", "-r", `${start}-${start + RANGE_LENGTH - 1}`],
    ...["-w", "%{http_code} %{size_download} %{time_starttransfer}", url],
  ]);
  const [code, bytes, seconds] = stdout.split(" ").map(Number);
  if (code !== 206 || bytes !== RANGE_LENGTH) throw new Error(`${url}: ${code}, ${bytes} bytes`);
  return seconds;
}

// The same on a plain socket opened by this process: seconds from the connect to the first
// byte of the answer's body (the head comes before it). Without curl's own start-up, which
// on a loaded machine is most of curl's figure for either server.
function firstBodyByte(url, start) {
  const { port, pathname, search } = new URL(url);
  const request =
    `GET ${pathname}${search} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n` +
    `Range: bytes=${start}-${start + RANGE_LENGTH - 1}\r\n\r\n`;
  return new Promise((resolveByte, reject) => {
    const began = process.hrtime.bigint();
    const socket = net.connect({ port: Number(port), host: "127.0.0.1", noDelay: true });
    let head = Buffer.alloc(0);
    let bodyAt = -1;
    let seconds = 0;
    let want = 0;
    let got = 0;
    socket.setTimeout(10_000, () => socket.destroy(new Error(`${url}: no answer`)));
    socket.once("connect", () => socket.write(request));
    socket.on("data", (chunk) => {
      if (bodyAt < 0) {
        head = Buffer.concat([head, chunk]);
        const end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        const text = head.subarray(0, end).toString("latin1");
        if (!text.startsWith("HTTP/1.1 206")) {
          socket.destroy(new Error(`${url}: ${text.split("\r\n")[0]}`));
          return;
        }
        want = Number(/\r\ncontent-length: *(\d+)/i.exec(text)?.[1]);
        bodyAt = end + 4;
        chunk = head.subarray(bodyAt);
      }
      if (chunk.length > 0 && got === 0) seconds = Number(process.hrtime.bigint() - began) / 1e9;
      got += chunk.length;
      if (got >= want) socket.end();
    });
    socket.once("error", reject);
    socket.once("close", () => {
      if (got === RANGE_LENGTH && want === RANGE_LENGTH) resolveByte(seconds);
      else reject(new Error(`${url}: ${got} of ${want} bytes`));
    });
  });
}

function residentKiB(pid, field) {
  const m = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`${field}:\\s+(\\d+)`));
  return Number(m[1]);
}

async function main() {
  const work = mkdtempSync(join(tmpdir(), "tivra-bench-stream-"));
  chmodSync(work, 0o755); // nginx's worker runs as an unprivileged user
  const file = join(work, "match.mp4");
  let nginx;
  let ours;
  try {
    process.stdout.write(`Making a ${SIZE / 2 ** 20} MiB file of random bytes... `);
    makeFile(file, SIZE);
    console.log("done");
    nginx = await startNginx(join(work, "nginx"), work);
    ours = await startOurs(BUILD, join(work, "home"));
    const servers = {
      ours: await issueUrl(ours, file),
      nginx: `http://127.0.0.1:${NGINX_PORT}/match.mp4`,
    };
    const pid = ours.child.pid;
    const idleKiB = residentKiB(pid, "VmRSS");

    // Both read the file once, so both serve it from the page cache.
    for (const url of Object.values(servers)) await download(url);

    // Whole-file throughput, alternating which server goes first.
    const speed = { ours: [], nginx: [] };
    for (let round = 0; round < ROUNDS; round++) {
      const order = round % 2 ? ["nginx", "ours"] : ["ours", "nginx"];
      for (const name of order) speed[name].push(await download(servers[name]));
    }

    // Random 1 MiB ranges, the same starts for both, alternating.
    const serverPids = [pid, nginx.pid, ...childPids(nginx.pid)];
    if (REALTIME) await schedule(serverPids, ["-f", "-p", "10"]);
    const ttfb = { ours: [], nginx: [] };
    for (let i = 0; i < RANGES; i++) {
      const start = Math.floor(Math.random() * (SIZE - RANGE_LENGTH));
      const order = i % 2 ? ["nginx", "ours"] : ["ours", "nginx"];
      for (const name of order) ttfb[name].push(await firstByte(servers[name], start));
    }
    if (REALTIME) await schedule([process.pid], ["-f", "-p", "10"]);
    const body = { ours: [], nginx: [] };
    for (let i = 0; i < RANGES; i++) {
      const start = Math.floor(Math.random() * (SIZE - RANGE_LENGTH));
      const order = i % 2 ? ["nginx", "ours"] : ["ours", "nginx"];
      for (const name of order) body[name].push(await firstBodyByte(servers[name], start));
    }
    if (REALTIME) await schedule([...serverPids, process.pid], ["-o", "-p", "0"]);

    // Our memory while 4 GiB go out, sampled every 20 ms.
    const samples = [];
    const sampler = setInterval(() => samples.push(residentKiB(pid, "VmRSS")), 20);
    const perGiB = [];
    const transfers = Math.max(1, Math.round((4 * 2 ** 30) / SIZE));
    for (let i = 0; i < transfers; i++) {
      const from = samples.length;
      await download(servers.ours);
      perGiB.push(Math.max(...samples.slice(from), 0));
    }
    clearInterval(sampler);
    const peakKiB = residentKiB(pid, "VmHWM");

    const version = (await run("nginx", ["-v"])).stderr.trim().replace(/^nginx version: /, "");
    const mbps = (xs) => (median(xs) / 1e6).toFixed(0);
    const ms = (x) => (x * 1000).toFixed(2);
    const ratio = (a, b) => (a / b).toFixed(2);
    console.log(`\nload average at the end: ${readFileSync("/proc/loadavg", "utf8").trim()}`);
    console.log(`Stream server vs ${version} (sendfile on), ${SIZE / 2 ** 20} MiB file`);
    console.log(`whole-file throughput, median of ${ROUNDS} (MB/s):`);
    console.log(`  ours ${mbps(speed.ours)}   nginx ${mbps(speed.nginx)}`);
    console.log(`  all ours:  ${speed.ours.map((s) => (s / 1e6).toFixed(0)).join(" ")}`);
    console.log(`  all nginx: ${speed.nginx.map((s) => (s / 1e6).toFixed(0)).join(" ")}`);
    const rt = REALTIME ? ", servers and client under SCHED_FIFO" : "";
    console.log(`time to first byte of ${RANGES} random 1 MiB ranges (ms)${rt}:`);
    console.log(`  ours  median ${ms(median(ttfb.ours))}  p99 ${ms(percentile(ttfb.ours, 99))}`);
    console.log(`  nginx median ${ms(median(ttfb.nginx))}  p99 ${ms(percentile(ttfb.nginx, 99))}`);
    console.log(
      `time to the first body byte of ${RANGES} more ranges, on a plain socket (ms)${rt}:`,
    );
    console.log(`  ours  median ${ms(median(body.ours))}  p99 ${ms(percentile(body.ours, 99))}`);
    console.log(`  nginx median ${ms(median(body.nginx))}  p99 ${ms(percentile(body.nginx, 99))}`);
    console.log(`our memory (resident, KiB): idle ${idleKiB}, peak of the whole run ${peakKiB}`);
    console.log(`  highest during each of ${transfers} whole-file transfers: ${perGiB.join(" ")}`);
    console.log("\nratios ours/nginx:");
    console.log(
      `  throughput        ${ratio(median(speed.ours), median(speed.nginx))}  (goal >= 1.0)`,
    );
    console.log(
      `  range TTFB median ${ratio(median(ttfb.ours), median(ttfb.nginx))}  (goal <= 1.0)`,
    );
    console.log(
      `  range TTFB p99    ${ratio(percentile(ttfb.ours, 99), percentile(ttfb.nginx, 99))}`,
    );
    console.log(
      `  first body byte, plain socket, median ${ratio(median(body.ours), median(body.nginx))}`,
    );
    console.log(`our peak RSS ${(peakKiB / 1024).toFixed(1)} MiB (goal < 16 MiB, flat over 4 GiB)`);
  } finally {
    for (const child of [ours?.child, nginx]) {
      if (child && child.exitCode === null) {
        const exited = new Promise((r) => child.once("exit", r));
        child.kill("SIGTERM");
        await Promise.race([exited, sleep(5000)]);
      }
    }
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e instanceof Error ? e.message : e);
  process.exitCode = 1;
});
